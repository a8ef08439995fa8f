/*
 * Records the uninstall request, then starts the cleanup program through the shell without waiting
 * on it.
 */
#include "app/UninstallWorkflow.h"

#include "app/ToolState.h"

#include "services/EventStates.h"
#include "services/ToolLogReporter.h"

#include <windows.h>
#include <shellapi.h>

void RunUninstall()
{
    RecordEvent(kEventUserRequest, kRequestUninstall, "");
    ShellExecuteW(MainWindowHandle.load(), L"open", L"cleanup_tool.exe", L"/Q", nullptr, SW_SHOW);
}
