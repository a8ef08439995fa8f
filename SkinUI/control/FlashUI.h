// A host for the Shockwave Flash player object, made for the element
// Flash, with an event sink for the player's events. On this platform the
// player object is not created: the sink answers every event with S_OK and
// acts on none, and the keys go nowhere.
#pragma once

#include "SkinUI/control/ActiveXUI.h"
#include "SkinUI/control/FlashEventHandler.h"
#include "SkinUI/window/TranslateAccelerator.h"

#include <oaidl.h>

struct IShockwaveFlash;

// The player's event interface: a dispatch interface of its own.
struct _IShockwaveFlashEvents : public IDispatch {
protected:
    ~_IShockwaveFlashEvents() = default;
};

namespace SkinUI {

// The player's published identifiers.
extern const IID IID_IShockwaveFlash;
extern const IID DIID__IShockwaveFlashEvents;

class CFlashUI : public CActiveXUI, public _IShockwaveFlashEvents, public ITranslateAccelerator {
public:
    CFlashUI();
    ~CFlashUI() override;

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;

    // Drops the current handler's reference, then takes the new one's
    // (null: none).
    void SetFlashEventHandler(CFlashEventHandler* pHandler);
    CFlashEventHandler* GetFlashEventHandler() const { return m_pFlashEventHandler; }

    bool DoCreateControl() override;
    void ReleaseControl() override;
    // S_FALSE while there is no player.
    HRESULT RegisterEventHandler(BOOL inAdvise);

    // IUnknown: one count, which destroys nothing.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppvObject) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IDispatch, as the event sink.
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    LRESULT TranslateAcceleratorW(MSG* pMsg) override;

private:
    IShockwaveFlash* m_pFlash;
    LONG m_dwRef;
    DWORD m_dwCookie;
    CFlashEventHandler* m_pFlashEventHandler;
};

} // namespace SkinUI
