#include "app/UninstallWorkflow.h"

#include "app/ToolState.h"

#include "services/ToolLogReporter.h"

#include <windows.h>
#include <shellapi.h>

void RunUninstall()
{
    RecordEvent("2", "uninst", "");
    ShellExecuteW(MainWindowHandle.load(), L"open", L"cleanup_tool.exe", L"/Q", nullptr, SW_SHOW);
}
