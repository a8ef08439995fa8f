/*
 * Checks BuildClientPageAddress, which appends pag, name, runid and macid fields to a base
 * address: the first test checks the fields taken from executable paths, the second that an
 * overlong address is cut to kClientPageAddressLimit bytes on a UTF-8 character boundary.
 */
#include "app/ClientPageAddress.h"

#include <gtest/gtest.h>

namespace {

const std::string kBase = "http://stats.test/client";

TEST(ClientPageAddress, NameAndRunComeFromTheExecutableName)
{
    struct Case {
        const char* path;
        int page;
        const char* mac;
        const char* address;
    };
    // As these cases expect, three non-empty underscore parts give name and runid from the second
    // and third (Tool_NetFx_8842 gives NetFx and 8842); other counts give only the first part as
    // name.
    const Case cases[] = {
        { "C:\\tools\\Tool_NetFx_8842.exe", 2, "00-1A-2B-3C-4D-5E",
          "?pag=2&name=NetFx&runid=8842&macid=00-1A-2B-3C-4D-5E" },
        { "C:\\tools\\Tool.exe", 2, "00-1A-2B-3C-4D-5E", "?pag=2&name=Tool&macid=00-1A-2B-3C-4D-5E" },
        { "C:\\tools\\__Tool__NetFx___8842_.exe", 1, "", "?pag=1&name=NetFx&runid=8842&macid=" },
        { "C:\\tools\\a_b.exe", -3, "", "?pag=-3&name=a&macid=" },
        { "C:\\tools\\a_b_c_d.exe", 0, "", "?pag=0&name=a&macid=" },
        { "C:\\tools\\Kestrova", 1, "", "?pag=1&name=Kestrova&macid=" },
        { "C:\\v1.2\\x_y_z.tar.exe", 1, "", "?pag=1&name=y&runid=z.tar&macid=" },
        { "C:\\tools\\___.exe", 1, "", "?pag=1&name=&macid=" },
        { "C:\\tools\\.exe", 1, "", "?pag=1&name=&macid=" },
        { "Tool_a b_&x=1.exe", 1, "", "?pag=1&name=a b&runid=&x=1&macid=" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildClientPageAddress(c.path, c.page, c.mac, kBase), kBase + c.address) << c.path;
}

TEST(ClientPageAddress, ALongAddressIsCutAtItsBufferNeverInsideACharacter)
{
    // Each "安" is three bytes; the cut must not leave part of one.
    for (size_t extra = 0; extra < 3; ++extra) {
        // Zero to two leading bytes move where the limit falls inside a three-byte character, so
        // each offset is tried.
        std::string name = std::string(extra, 'x');
        for (int i = 0; i < 120; ++i)
            name += "安";
        std::string address = BuildClientPageAddress("C:\\" + name + ".exe", 1, "00-11-22-33-44-55", kBase);
        EXPECT_LE(address.size(), kClientPageAddressLimit);
        // Dropping one partial character loses at most two bytes.
        EXPECT_GE(address.size(), kClientPageAddressLimit - 2);
        EXPECT_EQ(address.rfind(kBase + "?pag=1&name=" + std::string(extra, 'x') + "安", 0), 0u);
        // The text ends on a whole character.
        size_t i = address.size();
        // Steps back over continuation bytes (10xxxxxx) to the last character's lead byte.
        while (i > 0 && (static_cast<unsigned char>(address[i - 1]) & 0xC0) == 0x80)
            --i;
        ASSERT_GT(i, 0u);
        unsigned char lead = static_cast<unsigned char>(address[i - 1]);
        size_t length = lead < 0x80 ? 1 : lead >= 0xE0 ? 3 : 2;
        // The bytes from the lead byte to the end must match its length, so the last character is
        // whole.
        EXPECT_EQ(address.size() - (i - 1), length) << extra;
    }
}

} // namespace
