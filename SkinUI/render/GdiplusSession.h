// GDI+ for the process: started once when the framework learns its module
// instance, shut down once at exit.
#pragma once

#include <windows.h>

namespace Gdiplus {
struct GdiplusStartupInput;
}

namespace SkinUI {

class CGdiplusSession {
public:
    CGdiplusSession() = delete;

    // Version 1, no debug callback, background thread and external codecs
    // allowed. A second start while running does nothing.
    static void Startup();
    static void Shutdown();

private:
    static ULONG_PTR m_gdiplusToken;
    static Gdiplus::GdiplusStartupInput* m_pGdiplusStartupInput;
};

} // namespace SkinUI
