// Plays arbitrary bytes as input to a small control tree in a real window:
// see ControlTreeDriver.h. Runs under ASan and UBSan, which catch a control
// used after it was destroyed, wherever the manager may still refer to it.
#include "fuzz/ControlTreeDriver.h"

#include "SkinUI/window/PaintManagerUI.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Windows stay off any screen.
    setenv("KESTROVA_DISPLAY", "headless", 1);
    SkinUI::CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kestrova::fuzz::RunControlTreeInput(data, size);
    return 0;
}
