// The native edit window of an edit box: the system "Edit" class
// superclassed as "EditWnd", laid over the control's text area while the
// control has the focus. It copies what is typed into the control, tells
// the window "textchanged" and "return", and closes itself when it loses
// the focus.
#pragma once

#include "SkinUI/window/WindowWnd.h"

namespace SkinUI {

class CEditUI;

// Final: the box deletes itself on its last message, through its own type.
class CEditWnd final : public CWindowWnd {
    // The control frees a box whose window could not be made.
    friend class CEditUI;

public:
    CEditWnd();

    // Creates the box over the owner; false when it could not.
    bool Init(CEditUI* pOwner);
    // The box's rectangle: the owner's text area, centred on the font's
    // height when taller, in the paint window's (or, for a layered window,
    // the screen's) coordinates.
    RECT CalPos();

    LPCWSTR GetWindowClassName() const override;
    LPCWSTR GetSuperClassName() const override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnFinalMessage(HWND hWnd) override;

private:
    ~CEditWnd();
    void OnEditChanged();

    CEditUI* m_pOwner;
    HBRUSH m_hBkBrush;
    bool m_bInit;
};

} // namespace SkinUI
