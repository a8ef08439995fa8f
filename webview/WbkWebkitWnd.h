// The native child window that owns one web view. The view renders off
// screen; this window makes and releases it with itself, ticks it on a
// 50 ms timer, copies its picture to the screen on paint, and hands it the
// window's mouse, wheel, keyboard, focus and input-method messages.
//
// The window object is made by its control (CWbkWebkitUI) and deletes
// itself once its native window is gone. Control and window hold pointers
// to each other; whichever goes first clears the other's, so neither ever
// reaches the other after it is gone.
#pragma once

#include "SkinUI/core/SkinString.h"
#include "SkinUI/window/WindowWnd.h"

#include <wbk.h>

#include <windows.h>

namespace SkinUI {

class CWbkWebkitUI;

class CWbkWebkitWnd final : public CWindowWnd, public _wbkBufHandler {
public:
    // The id of the timer that drives the view's updates, and its period.
    static constexpr UINT_PTR kUpdateTimerId = 1;
    static constexpr UINT kUpdatePeriodMs = 50;
    static constexpr DWORD kWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

    CWbkWebkitWnd();

    // Records the owner and, unless the native window exists, creates it at
    // the owner's rectangle inside the paint window of the owner's manager.
    // When the window cannot be made (the engine had no view for it), the
    // object clears the owner's window field and deletes itself before
    // this returns.
    void AttachToOwner(CWbkWebkitUI* pOwner);
    // Forgets the owner, which is going away before the window.
    void DetachOwner();
    CWbkWebkitUI* GetOwner() const { return m_pOwner; }

    // The view, or null once it has been released.
    wbkWebView* GetWebView() const { return m_pView; }
    // The last document path the control opened.
    LPCWSTR GetPageAddress() const { return m_sPageAddress; }
    void SetPageAddress(LPCWSTR pstrAddress) { m_sPageAddress = pstrAddress; }

    LPCWSTR GetWindowClassName() const override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    // The engine repainted an area of its picture: that area of the window
    // is invalid now, so the next paint copies it.
    void OnViewAreaChanged(HDC hdc, int x, int y, int cx, int cy) override;

protected:
    void OnFinalMessage(HWND hWnd) override;

private:
    // Only the object itself ends its life, in OnFinalMessage or when its
    // creation fails.
    ~CWbkWebkitWnd();

    // The handlers of the message table. The input handlers set bHandled
    // to the view's answer: what the view leaves goes on to the default
    // procedure. The others always handle their message.
    LRESULT OnCreate();
    LRESULT OnDestroy();
    LRESULT OnSize();
    LRESULT OnPaint();
    LRESULT OnTimer(WPARAM wParam);
    LRESULT OnMouse(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled);
    LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam, bool& bHandled);
    LRESULT OnKey(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled);
    LRESULT OnContextMenu(LPARAM lParam, bool& bHandled);
    LRESULT OnImeStartComposition();

    // The window whose input context places the input method's windows:
    // the owner's paint window, which is this window's parent.
    HWND InputContextWindow() const;

    CWbkWebkitUI* m_pOwner;
    wbkWebView* m_pView;
    CSkinString m_sPageAddress;
    // Set while AttachToOwner creates the native window: a window that
    // ends during its own creation leaves the object's deletion to
    // AttachToOwner, because CWindowWnd::Create still stores the (null)
    // handle into the object after the creation call returns.
    bool m_bCreating;
    // Whether WM_MOUSELEAVE has been asked for since the pointer entered.
    bool m_bTrackingMouse;
};

} // namespace SkinUI
