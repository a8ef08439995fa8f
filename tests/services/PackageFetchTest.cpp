// ObtainPackage: the download cache and the digest check, against the real
// tools server on 127.0.0.1 and a packages.sha256 beside the test executable.
#include "support/ModuleFiles.h"
#include "ToolsFolderTest.h"

#include "services/FileDigest.h"
#include "services/PackageDigests.h"
#include "services/PackageFetch.h"

#include <layer/PathMapping.h>

#include <gtest/gtest.h>

#include <filesystem>

using kestrova::test::LogMessagesSince;
using kestrova::test::LogOffsetNow;
using kestrova::test::ModuleFolder;
using kestrova::test::ReadFileBytes;
using kestrova::test::WriteFileBytes;

namespace {

// The bytes served as the package. SetUp writes their SHA-256 to the local list so this exact
// content is trusted.
const std::string kPackage = "package 3.5: a stand-in's bytes";

// Adds to the tools-folder fixture a package on the server and a local list that trusts its exact
// bytes.
class PackageFetchTest : public kestrova::test::ToolsFolderTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, because the lines below use its m_root.
        ToolsFolderTest::SetUp();
        ASSERT_TRUE(WriteFileBytes(m_root.File("dotnetfx35.exe"), kPackage));
        ASSERT_TRUE(WriteFileBytes(ListPath(), Sha256OfBytes(kPackage.data(), kPackage.size()) + "  dotnetfx35.exe\n"));
        // Taken after the list is written, so only the lines ObtainPackage writes are read.
        m_logOffset = LogOffsetNow();
    }
    void TearDown() override
    {
        ToolsFolderTest::TearDown();
        // Removes the list so the trust it grants does not carry over to other tests.
        std::filesystem::remove(ListPath());
    }
    static std::string ListPath() { return (ModuleFolder() / kLocalDigestListName).string(); }

    size_t PackageGets()
    {
        size_t count = 0;
        for (const Json::Value& request : m_server.ReceivedJson())
            count += request["method"].asString() == "GET";
        return count;
    }
};

TEST_F(PackageFetchTest, ATrustedDownloadIsReadyAndThenServedFromTheToolsFolder)
{
    PackageFetch first = ObtainPackage("dotnetfx35.exe");
    EXPECT_EQ(first.state, PackageState::Ready);
    EXPECT_FALSE(first.fromCache);
    EXPECT_TRUE(first.download.complete);
    // The first call fetched the package from the server exactly once.
    EXPECT_EQ(PackageGets(), 1u);

    PackageFetch second = ObtainPackage("dotnetfx35.exe");
    EXPECT_EQ(second.state, PackageState::Ready);
    EXPECT_TRUE(second.fromCache);
    EXPECT_EQ(second.sha256, Sha256OfBytes(kPackage.data(), kPackage.size()));
    EXPECT_EQ(PackageGets(), 1u) << "a trusted package in the tools folder is not fetched again";
    EXPECT_EQ(ReadFileBytes(Tools("dotnetfx35.exe")), kPackage);
}

// One byte changed on the server: the download is refused, removed and
// named in the log; nothing is left that could be started.
TEST_F(PackageFetchTest, ATamperedPackageIsRefusedAndRemoved)
{
    std::string tampered = kPackage;
    // Flips the lowest bit of byte 7, so the digest no longer matches the listed one.
    tampered[7] ^= 1;
    ASSERT_TRUE(WriteFileBytes(m_root.File("dotnetfx35.exe"), tampered));
    PackageFetch fetch = ObtainPackage("dotnetfx35.exe");
    EXPECT_EQ(fetch.state, PackageState::Refused);
    EXPECT_EQ(fetch.sha256, Sha256OfBytes(tampered.data(), tampered.size()));
    EXPECT_FALSE(Exists("dotnetfx35.exe"));
    // The partial download file is removed as well.
    EXPECT_FALSE(Exists("dotnetfx35.exe.partial"));
    std::vector<std::string> lines = LogMessagesSince(m_logOffset);
    ASSERT_FALSE(lines.empty());
    // The three trusted digests are the known table's two for dotnetfx35.exe plus the one from the
    // local list.
    EXPECT_EQ(lines.back(), "verify dotnetfx35.exe: sha256 " + fetch.sha256
                                + " matches none of 3 trusted digest(s) for this name; removed");
}

// A package in the tools folder that nobody vouches for is not used: it is
// removed and the trusted one fetched in its place.
TEST_F(PackageFetchTest, AnUntrustedFileInTheToolsFolderIsReplaced)
{
    std::filesystem::create_directories(m_toolsFolder);
    ASSERT_TRUE(WriteFileBytes(Tools("dotnetfx35.exe"), "left by someone else"));
    PackageFetch fetch = ObtainPackage("dotnetfx35.exe");
    EXPECT_EQ(fetch.state, PackageState::Ready);
    // fromCache false and a single GET show the old file was not used.
    EXPECT_FALSE(fetch.fromCache);
    EXPECT_EQ(PackageGets(), 1u);
    EXPECT_EQ(ReadFileBytes(Tools("dotnetfx35.exe")), kPackage);
}

TEST_F(PackageFetchTest, AFailedDownloadIsNotDownloadedWithItsStatus)
{
    // m_root serves no dotnetfx3.exe, so the server answers 404.
    PackageFetch fetch = ObtainPackage("dotnetfx3.exe");
    EXPECT_EQ(fetch.state, PackageState::NotDownloaded);
    EXPECT_EQ(fetch.download.httpStatus, 404);
    // Nothing was downloaded, so no digest is computed.
    EXPECT_TRUE(fetch.sha256.empty());
}

} // namespace
