#include "app/InstalledMarks.h"

#include "app/MainWindowMessages.h"
#include "app/ToolState.h"

#include "services/InstalledVersions.h"
#include "services/LocalLog.h"
#include "services/TextConversion.h"

#include <windows.h>

#include <layer/WineServer.h>

#include <string>

namespace {

// The Wine server ends a few seconds after its last program; one that runs
// longer than this is read as it last saved the registry.
constexpr DWORD kWineServerMilliseconds = 30000;

DWORD WINAPI ReportThreadBody(LPVOID)
{
    ReportInstalledVersions();
    return 0;
}

} // namespace

void ReportInstalledVersions()
{
    win32::WaitForWineServer(kWineServerMilliseconds);
    std::string positions = InstalledPositionsText(ReadInstalledVersions());
    WriteLog(("installed versions: " + (positions.empty() ? std::string("none") : positions)).c_str());
    std::wstring argument = L"\"" + AnsiToWide(positions) + L"\"";
    SendToMainWindow(UM_CALL_PAGE, reinterpret_cast<WPARAM>(kShowInstalledVersionsFunction),
                     reinterpret_cast<LPARAM>(argument.c_str()));
}

bool StartInstalledVersionsReport()
{
    HANDLE thread = CreateThread(nullptr, 0, &ReportThreadBody, nullptr, 0, nullptr);
    if (!thread)
        return false;
    CloseHandle(thread);
    return true;
}
