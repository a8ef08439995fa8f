// The tools server the app's tests share. The event reporter learns the
// server's address once, at its first event, so every test of the process
// talks to this one server; each test resets what it has recorded.
#pragma once

#include "services/ToolLogReporter.h"

#include "support/TempDir.h"
#include "support/ToolRequests.h"
#include "support/ToolsServer.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace kestrova::test {

// The package folder the server serves.
inline TempDir& AppServerRoot()
{
    static TempDir root("app-packages");
    return root;
}

inline ToolsServer& AppServer()
{
    static ToolsServer server(AppServerRoot().Path());
    static bool addressSet = [] {
        setenv("KESTROVA_TOOLS_SERVER", server.BaseUrl().c_str(), 1);
        setenv("KESTROVA_STATS_PAGE", (server.BaseUrl() + "/client").c_str(), 1);
        return true;
    }();
    (void)addressSet;
    return server;
}

// The state and data of every event report the server has taken, in arrival
// order, as "state/data".
inline std::vector<std::string> ReportedEvents()
{
    return ReportedEvents(AppServer().ReceivedJson());
}

// The GET requests the server has taken, as "<path> <User-Agent>".
inline std::vector<std::string> ReceivedGets()
{
    return ReceivedGets(AppServer().ReceivedJson());
}

// For the life of the object, downloads go to a port on which nothing
// listens, so that each fails at once, while the events still reach
// AppServer(): the reporter has learnt its address before.
class DownloadsUnreachable {
public:
    DownloadsUnreachable()
    {
        AppServer();
        ToolLogReporter::GetInstance();
        setenv("KESTROVA_TOOLS_SERVER", ("http://127.0.0.1:" + std::to_string(UnusedLocalPort())).c_str(), 1);
    }
    ~DownloadsUnreachable() { setenv("KESTROVA_TOOLS_SERVER", AppServer().BaseUrl().c_str(), 1); }
    DownloadsUnreachable(const DownloadsUnreachable&) = delete;
    DownloadsUnreachable& operator=(const DownloadsUnreachable&) = delete;
};

} // namespace kestrova::test
