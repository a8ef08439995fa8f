// The tools server the app's tests share. The event reporter learns the
// server's address once, at its first event, so every test of the process
// talks to this one server; each test resets what it has recorded.
#pragma once

#include "support/TempDir.h"
#include "support/ToolsServer.h"

#include <json/value.h>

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
        setenv("KESTROVA_STATS_PAGE", (server.BaseUrl() + "/client/page").c_str(), 1);
        return true;
    }();
    (void)addressSet;
    return server;
}

// The state and data of every event report, in arrival order, as
// "state/data".
inline std::vector<std::string> ReportedEvents()
{
    std::vector<std::string> events;
    for (const Json::Value& request : AppServer().ReceivedJson()) {
        if (request["path"].asString() != "/Api/saveToolLog")
            continue;
        std::string state, data;
        for (const Json::Value& part : request["parts"]) {
            if (part[0].asString() == "state")
                state = part[1].asString();
            else if (part[0].asString() == "data")
                data = part[1].asString();
        }
        events.push_back(state + "/" + data);
    }
    return events;
}

// The paths of the GET requests, in arrival order, each with its
// User-Agent after a space.
inline std::vector<std::string> ReceivedGets()
{
    std::vector<std::string> gets;
    for (const Json::Value& request : AppServer().ReceivedJson()) {
        if (request["method"].asString() == "GET")
            gets.push_back(request["path"].asString() + " " + request["headers"]["User-Agent"].asString());
    }
    return gets;
}

} // namespace kestrova::test
