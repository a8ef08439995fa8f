// The tool's executable. On Windows the process enters at wWinMain; here the
// C++ entry hands over to it with the module handle, as the system's start-up
// code would.
#include "app/ToolEntry.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    return RunTool(instance);
}

int main()
{
    int exitCode = wWinMain(::GetModuleHandleW(nullptr), nullptr, ::GetCommandLineW(), SW_SHOWDEFAULT);
    // Install workers and installer tasks are detached and may still be
    // downloading or waiting when the window closes. The process ends with
    // them still running, so the program's statics must not be torn down
    // under them: ExitProcess flushes the streams and leaves at once.
    ::ExitProcess(static_cast<UINT>(exitCode));
}
