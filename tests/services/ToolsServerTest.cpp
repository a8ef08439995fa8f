// The fixture every network test stands on: the local tools server.
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/ToolsServer.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A test process that dies early, with no destructor run, takes the programs
// it started along: none of them is left holding the output pipe that ctest
// reads, which would keep ctest waiting until the test's timeout.
TEST(ToolsServer, WhatATestStartedEndsWithTheTestWhenItDiesEarly)
{
    using Start = void (*)(const std::string& root);
    const struct {
        const char* what;
        Start start;
    } kStarters[] = {
        { "the tools server", [](const std::string& root) { new ToolsServer(root); } },
        { "a child process",
          [](const std::string&) { (new kestrova::test::ChildProcess)->Start({ "/bin/sleep", "600" }, {}); } },
    };
    for (const auto& starter : kStarters) {
        SCOPED_TRACE(starter.what);
        TempDir root("packages");
        int output[2];
        ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
        pid_t test = fork();
        ASSERT_GE(test, 0);
        if (test == 0) {
            // The dying test: its standard error is the pipe, as ctest's is,
            // and everything it starts inherits it.
            dup2(output[1], STDERR_FILENO);
            try {
                starter.start(root.Path());
            } catch (...) {
                _exit(1);
            }
            kill(getpid(), SIGKILL);
        }
        close(output[1]);
        int status = 0;
        waitpid(test, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the test did not get as far as its death";
        // The pipe reaches its end once no process holds it any more.
        char byte = 0;
        bool ended = kestrova::test::WaitUntil([&] {
            pollfd fd { output[0], POLLIN, 0 };
            return poll(&fd, 1, 0) > 0 && (fd.revents & POLLHUP) && read(output[0], &byte, 1) == 0;
        });
        EXPECT_TRUE(ended) << "a program the test started still holds its output";
        close(output[0]);
    }
}
