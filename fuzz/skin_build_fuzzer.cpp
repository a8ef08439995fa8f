// Builds skins from arbitrary markup into a real window, lays them out and
// paints them at a few sizes, and plays input at them: see
// SkinBuildDriver.h. Runs under ASan and UBSan.
#include "fuzz/SkinBuildDriver.h"

#include "SkinUI/window/PaintManagerUI.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Windows stay off any screen, and the documents go to a drive of the
    // fuzzer's own.
    setenv("KESTROVA_DISPLAY", "headless", 1);
    if (!getenv("KESTROVA_DRIVE_C")) {
        static std::string drive = "/tmp/kestrova_fuzz_drive_c_" + std::to_string(getpid());
        mkdir(drive.c_str(), 0700);
        setenv("KESTROVA_DRIVE_C", drive.c_str(), 1);
    }
    SkinUI::CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kestrova::fuzz::RunSkinBuildInput(data, size);
    return 0;
}
