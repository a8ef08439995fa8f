// The list of objects an ActiveX site's container holds: the one hosted
// object. It deletes itself at its last release.
#pragma once

#include <objidl.h>
#include <windows.h>

namespace SkinUI {

class CActiveXEnum final : public IEnumUnknown {
public:
    // Holds a reference to the object (null for a host with no object,
    // which lists nothing). Starts with one reference of its own.
    explicit CActiveXEnum(IUnknown* pUnk);
    CActiveXEnum(const CActiveXEnum&) = delete;
    CActiveXEnum& operator=(const CActiveXEnum&) = delete;

    // IUnknown.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppvObject) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IEnumUnknown. Every Next moves on by one, whatever it is asked for,
    // and only the first after a reset finds the object.
    STDMETHODIMP Next(ULONG celt, IUnknown** rgelt, ULONG* pceltFetched) override;
    STDMETHODIMP Skip(ULONG celt) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumUnknown** ppenum) override;

private:
    // Only Release ends an enumerator.
    ~CActiveXEnum();

    ULONG m_iPos;
    ULONG m_dwRef;
    IUnknown* m_pUnk;
};

} // namespace SkinUI
