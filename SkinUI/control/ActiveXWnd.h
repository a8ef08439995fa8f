// The child window of a windowed ActiveX object, made by its site inside
// the paint manager's window. It keeps the object's focus flags, makes the
// object UI-active when it gets the focus or a click, swallows the mouse
// wheel, and leaves painting to the object. The site owns and deletes it.
#pragma once

#include "SkinUI/window/WindowWnd.h"

namespace SkinUI {

class CActiveXCtrl;

class CActiveXWnd final : public CWindowWnd {
public:
    CActiveXWnd();
    ~CActiveXWnd() = default;

    // Creates the window, "UIActiveX", as a visible child of the parent,
    // empty at 0,0; null when it cannot be made.
    HWND Init(CActiveXCtrl* pOwner, HWND hWndParent);

    LPCWSTR GetWindowClassName() const override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

protected:
    // The site deletes this object, not the window's end.
    void OnFinalMessage(HWND hWnd) override;

private:
    // Runs a verb of the hosted object with this window as its parent.
    HRESULT DoVerb(LONG iVerb);

    CActiveXCtrl* m_pOwner;
};

} // namespace SkinUI
