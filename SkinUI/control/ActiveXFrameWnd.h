// The in-place frame an ActiveX object is given through its site's
// GetWindowContext: the paint manager's window, no tool space, no menus,
// no accelerators; it holds the object that says it is active. A new one is
// made for every call, and it deletes itself at its last release.
#pragma once

#include <ole2.h>
#include <oleidl.h>
#include <windows.h>

namespace SkinUI {

class CActiveXUI;

class CActiveXFrameWnd final : public IOleInPlaceFrame {
public:
    // Starts with one reference, which the caller of GetWindowContext gets.
    explicit CActiveXFrameWnd(CActiveXUI* pOwner);
    CActiveXFrameWnd(const CActiveXFrameWnd&) = delete;
    CActiveXFrameWnd& operator=(const CActiveXFrameWnd&) = delete;

    // IUnknown.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppvObject) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IOleWindow.
    STDMETHODIMP GetWindow(HWND* phwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL fEnterMode) override;

    // IOleInPlaceUIWindow.
    STDMETHODIMP GetBorder(LPRECT lprectBorder) override;
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS pborderwidths) override;
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS pborderwidths) override;
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* pActiveObject, LPCOLESTR pszObjName) override;

    // IOleInPlaceFrame.
    STDMETHODIMP InsertMenus(HMENU hmenuShared, LPOLEMENUGROUPWIDTHS lpMenuWidths) override;
    STDMETHODIMP SetMenu(HMENU hmenuShared, HOLEMENU holemenu, HWND hwndActiveObject) override;
    STDMETHODIMP RemoveMenus(HMENU hmenuShared) override;
    STDMETHODIMP SetStatusText(LPCOLESTR pszStatusText) override;
    STDMETHODIMP EnableModeless(BOOL fEnable) override;
    STDMETHODIMP TranslateAccelerator(LPMSG lpmsg, WORD wID) override;

    IOleInPlaceActiveObject* GetActiveObject() const { return m_pActiveObject; }

private:
    // Only Release ends a frame.
    ~CActiveXFrameWnd();

    ULONG m_dwRef;
    CActiveXUI* m_pOwner;
    IOleInPlaceActiveObject* m_pActiveObject;
};

} // namespace SkinUI
