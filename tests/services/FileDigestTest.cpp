// File digests through libcrypto, against published test vectors and against
// sha256sum(1) over the same file.
#include "support/CommandOutput.h"
#include "support/TempDir.h"

#include "services/FileDigest.h"

#include <layer/PathMapping.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <random>

using kestrova::test::TempDir;
using kestrova::test::WriteFileBytes;

namespace {

// What sha256sum says of a file: its digest alone.
std::string Sha256sumOf(const std::string& path)
{
    return kestrova::test::CommandOutput("sha256sum '" + path + "'").substr(0, 64);
}

TEST(FileDigest, PublishedVectors)
{
    EXPECT_EQ(Sha256OfBytes("", 0), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256OfBytes("abc", 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    std::string million(1000000, 'a');
    EXPECT_EQ(Sha256OfBytes(million.data(), million.size()),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(FileDigest, AFileDigestsAsSha256sumDigestsIt)
{
    // Sizes round the read size: empty, small, one read, one read and a byte.
    std::mt19937 random(20);
    for (size_t size : { size_t(0), size_t(3), size_t(1) << 20, (size_t(1) << 20) + 1, size_t(3) << 20 }) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        std::string path = win32::MapWindowsPath("C:\\package.exe");
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        std::string digest;
        ASSERT_TRUE(Sha256OfFile("C:\\package.exe", digest));
        EXPECT_EQ(digest, Sha256sumOf(path));
        EXPECT_EQ(digest, Sha256OfBytes(bytes.data(), bytes.size()));
    }
}

TEST(FileDigest, AMissingFileOrAFolderGivesNoDigest)
{
    std::string digest = "stale";
    SetLastError(0);
    EXPECT_FALSE(Sha256OfFile("C:\\missing.exe", digest));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(digest.empty());
    ASSERT_TRUE(CreateDirectoryA("C:\\folder.exe", nullptr));
    EXPECT_FALSE(Sha256OfFile("C:\\folder.exe", digest));
    EXPECT_TRUE(digest.empty());
}

} // namespace
