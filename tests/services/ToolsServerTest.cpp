// The fixture every network test stands on: the local tools server.
#include "support/TempDir.h"
#include "support/ToolsServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using kestrova::test::TempDir;
using kestrova::test::ToolsServer;

TEST(ToolsServer, RecordsRequestsAndForgetsThemOnReset)
{
    TempDir root("packages");
    ToolsServer server(root.Path());
    EXPECT_EQ(server.ReceivedJson().size(), 0u);
    server.Control(R"({"path": "/Api/saveToolLog", "status": 500})");
    EXPECT_EQ(server.ReceivedJson().size(), 0u); // Control requests are not recorded.
    server.Reset();
    EXPECT_EQ(server.Received(), "[]");
}

// The stand-in for the statistics server's client page, which the tool's
// feedback link opens: a small page that shows what the tool asked for.
TEST(ToolsServer, TheClientPageIsASmallPage)
{
    TempDir root("packages");
    ToolsServer server(root.Path());
    std::string page;
    FILE* curl = popen(("curl -s '" + server.BaseUrl() + "/client?pag=1&name=NetFx&macid=00-1A-2B-3C-4D-5E'").c_str(),
                       "r");
    ASSERT_NE(curl, nullptr);
    char chunk[512];
    for (size_t got; (got = fread(chunk, 1, sizeof chunk, curl)) > 0;)
        page.append(chunk, got);
    pclose(curl);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u) << page;
    EXPECT_NE(page.find("<th>name</th><td>NetFx</td>"), std::string::npos) << page;
    EXPECT_NE(page.find("<th>macid</th><td>00-1A-2B-3C-4D-5E</td>"), std::string::npos) << page;
}
