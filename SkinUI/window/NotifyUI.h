// A notification from a control to its window, and the interface of the
// objects that receive them.
#pragma once

#include "SkinUI/core/SkinString.h"

#include <windows.h>

namespace SkinUI {

class CControlUI;

struct TNotifyUI {
    // "click", "windowinit", "setfocus", "killfocus", "timer", ...
    CSkinString type;
    // The sender's virtual window, filled only when the paint manager has
    // virtual windows in use.
    CSkinString virtualWindow;
    // Null only for a queued notification whose sender was destroyed before
    // it was delivered.
    CControlUI* sender = nullptr;
    DWORD timestamp = 0;
    // The paint manager's last mouse position, client coordinates.
    POINT mousePos = {0, 0};
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class INotifyUI {
public:
    virtual void Notify(TNotifyUI& msg) = 0;

protected:
    ~INotifyUI() = default;
};

} // namespace SkinUI
