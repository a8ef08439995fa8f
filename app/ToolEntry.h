// The tool's start-up and shutdown around the framework's message loop.
#pragma once

#include <windows.h>

// The title the main window shows once it is created.
constexpr wchar_t kMainWindowTitle[] = L".Net Framework安装和卸载";

// Runs the tool on the calling thread, which becomes the UI thread, in this
// order: the framework learns its instance and its skin folder ("skin"
// beside the executable); OLE and the web view engine start; the main window
// is created (which builds its skin, records the start event and loads the
// page), centred and titled; the message loop runs until the window is
// closed; the window and its view go, then the engine and OLE shut down;
// last, the events still on their way are reported (or kept in the event
// file). Returns the process exit code: 0, or 1 when the main window could
// not be created.
int RunTool(HINSTANCE instance);
