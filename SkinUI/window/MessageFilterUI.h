// An object that sees a window's messages before the paint manager handles
// them (message filters) or before they are dispatched at all (pre-message
// filters).
#pragma once

#include <windows.h>

namespace SkinUI {

class IMessageFilterUI {
public:
    // Setting bHandled ends the message's processing; the return value is
    // then the message's answer.
    virtual LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) = 0;

protected:
    ~IMessageFilterUI() = default;
};

} // namespace SkinUI
