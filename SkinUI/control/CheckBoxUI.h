// A check box: an option that is checked and unchecked, usually without a
// group, so that each click toggles it.
#pragma once

#include "SkinUI/control/OptionUI.h"

namespace SkinUI {

class CCheckBoxUI : public COptionUI {
public:
    LPCWSTR GetClass() const override;
    // Answers "Option" as an option does; a check box has no interface of
    // its own.
    void SetCheck(bool bCheck) { Selected(bCheck); }
    bool GetCheck() const { return IsSelected(); }
};

} // namespace SkinUI
