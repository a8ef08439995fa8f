// The object wrapper round one native window: it registers the window
// class (its own, or a superclass of an existing one), creates the window
// with the object attached, routes every message of the window to the
// object's HandleMessage, and offers a few window utilities.
#pragma once

#include <windows.h>

namespace SkinUI {

class CWindowWnd {
public:
    CWindowWnd();
    CWindowWnd(const CWindowWnd&) = delete;
    CWindowWnd& operator=(const CWindowWnd&) = delete;

    HWND GetHWND() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    bool RegisterWindowClass();
    bool RegisterSuperclass();

    HWND Create(HWND hwndParent, LPCWSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x = CW_USEDEFAULT,
                int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT, HMENU hMenu = nullptr);
    HWND Create(HWND hwndParent, LPCWSTR pstrName, DWORD dwStyle, DWORD dwExStyle, const RECT& rc,
                HMENU hMenu = nullptr);
    // At 0,0 with no size: the skin sizes the window later.
    HWND CreateSkinWindow(HWND hwndParent, LPCWSTR pstrName, DWORD dwStyle, DWORD dwExStyle);

    // Routes an existing window's messages to this object until
    // Unsubclass or the window's end.
    HWND Subclass(HWND hWnd);
    void Unsubclass();

    void ShowWindow(bool bShow = true, bool bTakeFocus = true);
    // Shows the window and runs its own message loop, with the owner
    // disabled, until the window is gone; returns the code Close gave.
    UINT ShowModal();
    // Centres the window on its owner, or on the work area, inside the
    // work area.
    void CenterWindow();
    void SetIcon(UINT nRes);
    // -1 keeps the width or height of the client area.
    void ResizeClient(int cx = -1, int cy = -1);

    LRESULT SendMessageW(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT PostMessageW(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);

    // Posts a close request carrying a result code.
    virtual void Close(UINT nRet = IDOK);
    virtual LPCWSTR GetWindowClassName() const = 0;
    // A system or registered class to superclass; null registers an own
    // class.
    virtual LPCWSTR GetSuperClassName() const;
    virtual UINT GetClassStyle() const;
    // Every message of the window; the default calls the previous window
    // procedure.
    virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);

protected:
    // The object does not own the native window, and a derived class
    // decides in OnFinalMessage what becomes of the object; it is never
    // deleted through this class.
    ~CWindowWnd() = default;

    // The window's last message has been handled; the object is free.
    virtual void OnFinalMessage(HWND hWnd);

    static LRESULT CALLBACK __WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK __ControlProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd;
    WNDPROC m_OldWndProc;
    bool m_bSubclassed;
};

} // namespace SkinUI
