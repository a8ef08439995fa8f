// For the framework's tests: a resource folder of the test's own on the C:
// drive, and zip archives written with minizip (image files come from
// ImageSamples.h). Header-only, because only the framework's test programs
// link the framework.
#pragma once

#include "SkinUI/window/PaintManagerUI.h"
#include "support/ImageSamples.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrova::test {

// Each test gets its own resource folder C:\skin<n>\ and no zip.
class SkinResourceFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        static int s_counter = 0;
        const char* driveC = getenv("KESTROVA_DRIVE_C");
        m_name = "skin" + std::to_string(++s_counter);
        m_folder = std::string(driveC ? driveC : "") + "/" + m_name;
        std::filesystem::create_directories(m_folder);
        std::wstring windowsPath = L"C:\\" + std::wstring(m_name.begin(), m_name.end());
        SkinUI::CPaintManagerUI::SetResourcePath(windowsPath.c_str());
        SkinUI::CPaintManagerUI::SetResourceZip(L"", false);
    }
    void TearDown() override
    {
        SkinUI::CPaintManagerUI::SetResourceZip(L"", false);
        SkinUI::CPaintManagerUI::SetResourcePath(L"");
    }

    // The Linux path of a file in the folder.
    std::string File(const std::string& name) const { return m_folder + "/" + name; }

    std::string m_name;
    std::string m_folder;
};

struct ZipEntry {
    std::string name;
    std::string bytes;
    bool stored = false;
};

inline bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info{};
        int method = entry.stored ? 0 : Z_DEFLATED;
        if (zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                  Z_DEFAULT_COMPRESSION, 1) != ZIP_OK)
            return false;
        if (!entry.bytes.empty() &&
            zipWriteInFileInZip(zip, entry.bytes.data(), static_cast<unsigned>(entry.bytes.size())) != ZIP_OK)
            return false;
        zipCloseFileInZip(zip);
    }
    return zipClose(zip, nullptr) == ZIP_OK;
}

} // namespace kestrova::test
