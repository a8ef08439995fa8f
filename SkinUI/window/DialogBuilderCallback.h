// What the dialog builder asks for a tag that neither its own table nor a
// plug-in knows: the application makes the control, or answers null.
#pragma once

#include <windows.h>

namespace SkinUI {

class CControlUI;

class IDialogBuilderCallback {
public:
    virtual CControlUI* CreateControl(LPCWSTR pstrClass) = 0;

protected:
    ~IDialogBuilderCallback() = default;
};

} // namespace SkinUI
