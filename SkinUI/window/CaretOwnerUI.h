// What the paint manager asks of a rich edit, the control that owns the
// caret and may take Tab characters itself. The rich edit implements it.
#pragma once

#include <windows.h>

namespace SkinUI {

class ICaretOwnerUI {
public:
    // The caret's colour; 0 means the manager's default text colour.
    virtual DWORD GetTextColor() = 0;
    // True when Tab types a character instead of moving the focus.
    virtual bool IsWantTab() = 0;

protected:
    ~ICaretOwnerUI() = default;
};

} // namespace SkinUI
