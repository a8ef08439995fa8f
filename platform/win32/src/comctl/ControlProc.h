// The window procedure of a common control whose state is an object of
// class T behind the first pointer of its window bytes: made at
// WM_NCCREATE (from the window and its creation record), deleted at
// WM_NCDESTROY, and handed every message between.
#pragma once

#include <windows.h>

namespace win32::comctl {

template <class T>
LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* control = new T(hwnd, reinterpret_cast<const CREATESTRUCTW*>(lParam));
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(control));
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    auto* control = reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, 0));
    if (!control)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, 0, 0);
        delete control;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return control->Handle(message, wParam, lParam);
}

} // namespace win32::comctl
