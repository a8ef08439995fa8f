// For the benchmarks: the local tools server (tools/tools_server.py) on a
// free port for the whole run, and the median of a series of times.
#pragma once

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kestrova::bench {

class LocalToolsServer {
public:
    // Serves the package folder root (created when missing).
    explicit LocalToolsServer(const std::filesystem::path& root)
    {
        std::filesystem::create_directories(root);
        std::string command = "echo $$; exec python3 '" KESTROVA_SOURCE_DIR "/tools/tools_server.py' --root '"
            + root.string() + "' --port 0";
        m_pipe = popen(command.c_str(), "r");
        if (!m_pipe || std::fscanf(m_pipe, "%d PORT %d", &m_pid, &m_port) != 2) {
            std::fprintf(stderr, "bench: the tools server did not start\n");
            std::exit(1);
        }
        m_baseUrl = "http://127.0.0.1:" + std::to_string(m_port);
    }
    ~LocalToolsServer()
    {
        if (m_pid > 0)
            kill(m_pid, SIGTERM);
        if (m_pipe)
            pclose(m_pipe);
    }
    LocalToolsServer(const LocalToolsServer&) = delete;
    LocalToolsServer& operator=(const LocalToolsServer&) = delete;

    const std::string& BaseUrl() const { return m_baseUrl; }

private:
    FILE* m_pipe = nullptr;
    pid_t m_pid = -1;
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
