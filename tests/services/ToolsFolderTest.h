// The fixture of the download tests: the real tools server on 127.0.0.1 over
// a package folder of the test's own, an empty tools folder on the test's C:
// drive, and the local log read from where the test began.
#pragma once

#include "../platform/win32/ProxyEnvironment.h"
#include "LocalLogLines.h"
#include "support/TempDir.h"
#include "support/ToolsServer.h"

#include "services/PathConfig.h"

#include <layer/PathMapping.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kestrova::test {

class ToolsFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("KESTROVA_TOOLS_SERVER", m_server.BaseUrl().c_str(), 1);
        m_toolsFolder = win32::MapWindowsPath(kToolsFolder);
        std::filesystem::remove_all(m_toolsFolder);
        m_logOffset = LogOffsetNow();
    }
    void TearDown() override { unsetenv("KESTROVA_TOOLS_SERVER"); }

    // A file of the tools folder, as a Linux path.
    std::string Tools(const std::string& name) const { return m_toolsFolder + "/" + name; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Tools(name)); }

    ProxyEnvironment m_environment;
    TempDir m_root { "packages" };
    ToolsServer m_server { m_root.Path() };
    std::string m_toolsFolder;
    size_t m_logOffset = 0;
};

} // namespace kestrova::test
