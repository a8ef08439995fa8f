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
    return wWinMain(::GetModuleHandleW(nullptr), nullptr, ::GetCommandLineW(), SW_SHOWDEFAULT);
}
