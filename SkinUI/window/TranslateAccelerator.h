// An object that turns queued key messages into commands before they are
// dispatched.
#pragma once

#include <windows.h>

namespace SkinUI {

class ITranslateAccelerator {
public:
    // Returns 0 when the message was translated (and so consumed).
    virtual LRESULT TranslateAcceleratorW(MSG* pMsg) = 0;

protected:
    ~ITranslateAccelerator() = default;
};

} // namespace SkinUI
