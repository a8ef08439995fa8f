// For the benchmarks: the local tools server (tools/tools_server.py) on a
// free port for the whole run, and the median of a series of times.
#pragma once

#include "BenchChildren.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace kestrova::bench {

class LocalToolsServer {
public:
    // Serves the package folder root (created when missing).
    explicit LocalToolsServer(const std::filesystem::path& root)
    {
        std::filesystem::create_directories(root);
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) == 0) {
            ChildStart how;
            how.output = fds[1];
            m_pid = StartChild({ "python3", KESTROVA_SOURCE_DIR "/tools/tools_server.py", "--root", root.string(),
                                 "--port", "0" },
                               how);
            close(fds[1]);
            // The first line is "PORT <n>" once the server listens.
            if (m_pid > 0)
                std::sscanf(ReadFirstLine(fds[0], 20000).c_str(), "PORT %d", &m_port);
            close(fds[0]);
        }
        if (m_port <= 0) {
            std::fprintf(stderr, "bench: the tools server did not start\n");
            StopChild(m_pid);
            std::exit(1);
        }
        m_baseUrl = "http://127.0.0.1:" + std::to_string(m_port);
    }
    ~LocalToolsServer() { StopChild(m_pid); }
    LocalToolsServer(const LocalToolsServer&) = delete;
    LocalToolsServer& operator=(const LocalToolsServer&) = delete;

    const std::string& BaseUrl() const { return m_baseUrl; }

private:
    pid_t m_pid = 0;
    int m_port = 0;
    std::string m_baseUrl;
};

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace kestrova::bench
