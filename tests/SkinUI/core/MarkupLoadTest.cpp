// Loading skin documents from memory in every encoding, from files under
// the resource folder and from entries of the resource zip archive.
#include "MarkupSupport.h"

#include "SkinUI/window/PaintManagerUI.h"
#include "support/SkinResourceFolder.h"
#include "support/TempDir.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <string>

using markup_test::Dump;
using markup_test::ErrorLocation;
using markup_test::ErrorMessage;
using SkinUI::CMarkup;
using SkinUI::CPaintManagerUI;

namespace {

// The skin used for the encoding tests: CJK text and a character outside
// the Basic Multilingual Plane.
const wchar_t* kSkinText =
    L"<Window caption=\"\u5B89\u88C5\" size=\"400,300\">\r\n"
    L"  <Label text=\"\U0001F600 &amp; more\">body</Label>\r\n"
    L"</Window>";

// The layer's UTF-8 encoder: the reader under test decodes on its own.
std::string Utf8(const std::wstring& text)
{
    // A first call with a null buffer and size 0 returns the number of bytes needed. The length
    // passed excludes the terminator, so out holds no trailing NUL.
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                   nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// The bytes are built here by hand, mark first, so the reader's own UTF-16 decoding is checked
// against bytes the system converter did not produce.
std::string Utf16(const std::wstring& text, bool bigEndian)
{
    // FF FE marks little-endian and FE FF marks big-endian; the reader uses this mark to pick the
    // byte order.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Writes one 16-bit unit as two bytes in the chosen order; for example, 0x5B89 becomes 89 5B
    // little-endian and 5B 89 big-endian.
    auto put = [&](unsigned unit) {
        char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    for (wchar_t wc : text) {
        auto c = static_cast<unsigned>(wc);
        // This branch runs only where wchar_t holds a whole code point; for example, U+1F600 minus
        // 0x10000 is 0xF600, giving D83D then DE00. With a 16-bit wchar_t the text already holds
        // surrogates, and each one goes through put unchanged.
        if (c >= 0x10000) {
            c -= 0x10000;
            put(0xD800 + (c >> 10));
            put(0xDC00 + (c & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

// Success yields the dumped tree and failure yields "error: " plus the message, so both outcomes
// compare as one string.
std::wstring LoadMemory(const std::string& bytes, int encoding)
{
    CMarkup markup;
    if (!markup.LoadFromMem(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()),
                            encoding))
        return L"error: " + ErrorMessage(markup);
    return Dump(markup.GetRoot());
}

using MarkupFileTest = kestrova::test::SkinResourceFolderTest;
using kestrova::test::WriteZip;

// Builds exactly size bytes: three for "<A>", four for "</A>" and size minus 7 spaces between
// them. For 0x400000 that is 0x3FFFF9 spaces, so size must be at least 7.
std::string LargeDocument(size_t size)
{
    std::string text = "<A>";
    text += std::string(size - text.size() - 4, ' ');
    text += "</A>";
    return text;
}

} // namespace

TEST(MarkupEncoding, EveryEncodingReadsTheSameTree)
{
    // The parse of the wide text is the reference that every byte form must match.
    std::wstring expected = Dump(CMarkup(kSkinText).GetRoot());
    // An empty reference would match any load that yields no root, so it is ruled out first.
    ASSERT_NE(L"", expected);
    std::string utf8 = Utf8(kSkinText);
    EXPECT_EQ(expected, LoadMemory(utf8, CMarkup::XMLFILE_ENCODING_UTF8));
    EXPECT_EQ(expected, LoadMemory("\xEF\xBB\xBF" + utf8, CMarkup::XMLFILE_ENCODING_UTF8));
    EXPECT_EQ(expected, LoadMemory(utf8, CMarkup::XMLFILE_ENCODING_ANSI));  // the ANSI code page is UTF-8
    EXPECT_EQ(expected, LoadMemory(Utf16(kSkinText, false), CMarkup::XMLFILE_ENCODING_UNICODE));
    EXPECT_EQ(expected, LoadMemory(Utf16(kSkinText, true), CMarkup::XMLFILE_ENCODING_UNICODE));
    EXPECT_EQ(expected, LoadMemory(Utf16(kSkinText, true), 7));  // any other code means UTF-16
    // An odd trailing byte of UTF-16 is dropped.
    EXPECT_EQ(expected, LoadMemory(Utf16(kSkinText, false) + "x", CMarkup::XMLFILE_ENCODING_UNICODE));
}

TEST(MarkupEncoding, Utf16NeedsItsByteOrderMark)
{
    CMarkup markup;
    // Dropping the first two bytes removes the mark and leaves bare little-endian units.
    std::string noMark = Utf16(L"<A/>", false).substr(2);
    EXPECT_FALSE(markup.LoadFromMem(reinterpret_cast<const BYTE*>(noMark.data()),
                                    static_cast<DWORD>(noMark.size()), CMarkup::XMLFILE_ENCODING_UNICODE));
    EXPECT_FALSE(markup.IsValid());
    // One byte cannot hold a mark, so the load fails. The two-byte mark alone loads as a valid
    // document with no root.
    EXPECT_FALSE(markup.LoadFromMem(reinterpret_cast<const BYTE*>("\xFF"), 1, CMarkup::XMLFILE_ENCODING_UNICODE));
    EXPECT_TRUE(markup.LoadFromMem(reinterpret_cast<const BYTE*>("\xFF\xFE"), 2, CMarkup::XMLFILE_ENCODING_UNICODE));
    EXPECT_FALSE(markup.GetRoot().IsValid());
}

TEST(MarkupEncoding, ByteOrderMarkOnlyCountsAtTheStartOfUtf8)
{
    // A block of just the mark is an empty document; a mark-like prefix of
    // two bytes is text (and not a start tag).
    EXPECT_EQ(L"", LoadMemory("\xEF\xBB\xBF", CMarkup::XMLFILE_ENCODING_UTF8));
    EXPECT_EQ(L"error: Expected start tag", LoadMemory("\xEF\xBB", CMarkup::XMLFILE_ENCODING_UTF8));
    EXPECT_EQ(L"", LoadMemory("", CMarkup::XMLFILE_ENCODING_UTF8));
}

TEST_F(MarkupFileTest, ReadsFilesUnderTheResourceFolder)
{
    ASSERT_TRUE(kestrova::test::WriteFileBytes(File("main_wnd.xml"), Utf8(kSkinText)));
    ASSERT_TRUE(kestrova::test::WriteFileBytes(File("utf16.xml"), Utf16(kSkinText, true)));
    std::wstring expected = Dump(CMarkup(kSkinText).GetRoot());
    CMarkup markup;
    ASSERT_TRUE(markup.LoadFromFile(L"main_wnd.xml")) << ErrorMessage(markup);
    EXPECT_EQ(expected, Dump(markup.GetRoot()));
    // This file is big-endian; the encoding is given, and the mark supplies the byte order.
    ASSERT_TRUE(markup.LoadFromFile(L"utf16.xml", CMarkup::XMLFILE_ENCODING_UNICODE));
    EXPECT_EQ(expected, Dump(markup.GetRoot()));
}

TEST_F(MarkupFileTest, FileErrors)
{
    ASSERT_TRUE(kestrova::test::WriteFileBytes(File("empty.xml"), ""));
    // Files of up to 4 MiB are read.
    ASSERT_TRUE(kestrova::test::WriteFileBytes(File("limit.xml"), LargeDocument(0x400000)));
    // One byte over the limit is enough to be refused.
    ASSERT_TRUE(kestrova::test::WriteFileBytes(File("big.xml"), LargeDocument(0x400000 + 1)));
    ASSERT_TRUE(kestrova::test::WriteFileBytes(File("bad.xml"), "<A><B></C></A>"));
    struct Case {
        const wchar_t* file;
        const wchar_t* message;
    } cases[] = {
        {L"missing.xml", L"Error opening file"},
        {L"empty.xml", L"File is empty"},
        {L"big.xml", L"File too large"},
        {L"bad.xml", L"Unmatched closing tag"},
    };
    for (const Case& c : cases) {
        // Each case starts from a loaded document, so the validity check shows that a failed load
        // discards the old tree.
        CMarkup markup(L"<Old/>");
        EXPECT_FALSE(markup.LoadFromFile(c.file)) << c.file;
        EXPECT_EQ(c.message, ErrorMessage(markup)) << c.file;
        EXPECT_FALSE(markup.IsValid()) << c.file;
    }
    CMarkup markup;
    EXPECT_TRUE(markup.LoadFromFile(L"limit.xml")) << ErrorMessage(markup);
    // After a successful load no error location is left over.
    EXPECT_EQ(L"", ErrorLocation(markup));
}

TEST_F(MarkupFileTest, ReadsZipEntriesIgnoringCase)
{
    std::string skin = Utf8(kSkinText);
    ASSERT_TRUE(WriteZip(File("skin.zip"), {{"Main_Wnd.XML", skin},
                                            {"dialogs/About.xml", "<About/>", true},
                                            {"empty.xml", ""},
                                            {"big.xml", LargeDocument(CMarkup::kMaxFileSize + 1)},
                                            {"bad.xml", "<A><B></C></A>"}}));
    std::wstring expected = Dump(CMarkup(kSkinText).GetRoot());
    struct Case {
        const wchar_t* entry;
        const wchar_t* result;
    } cases[] = {
        {L"main_wnd.xml", expected.c_str()},
        {L"MAIN_WND.xml", expected.c_str()},
        {L"DIALOGS\\about.XML", L"About"},
        {L"dialogs/about.xml", L"About"},
        {L"missing.xml", L"error: Could not find ziped file"},
        {L"main_wnd", L"error: Could not find ziped file"},
        {L"empty.xml", L"error: File is empty"},
        {L"big.xml", L"error: File too large"},
        {L"bad.xml", L"error: Unmatched closing tag"},
    };
    // By file name for each read, kept open, and held in memory.
    std::string archive = kestrova::test::ReadFileBytes(File("skin.zip"));
    // Each mode sets the process-wide archive, so every other load in this process goes through it
    // until it is cleared.
    for (int mode = 0; mode < 3; ++mode) {
        if (mode == 0)
            CPaintManagerUI::SetResourceZip(L"skin.zip", false);
        else if (mode == 1)
            CPaintManagerUI::SetResourceZip(L"skin.zip", true);
        else
            CPaintManagerUI::SetResourceZip(archive.data(), static_cast<unsigned>(archive.size()));
        // Opening per read keeps no handle between reads, so only mode 0 expects null.
        EXPECT_EQ(mode != 0, CPaintManagerUI::GetResourceZipHandle() != nullptr) << mode;
        for (const Case& c : cases) {
            CMarkup markup;
            std::wstring result;
            // Lookups ignore case and treat a backslash like a slash, but the extension must be
            // given, so "main_wnd" is not found.
            if (markup.LoadFromFile(c.entry))
                result = Dump(markup.GetRoot());
            else
                result = L"error: " + ErrorMessage(markup);
            EXPECT_EQ(c.result, result) << c.entry << " mode " << mode;
        }
        // An empty name clears the archive, so the next mode and later tests start without one.
        CPaintManagerUI::SetResourceZip(L"", false);
    }
}

TEST_F(MarkupFileTest, ZipErrors)
{
    CMarkup markup;
    // With false nothing is opened yet; the missing file is only reported when a load tries to
    // read from it.
    CPaintManagerUI::SetResourceZip(L"absent.zip", false);
    EXPECT_FALSE(markup.LoadFromFile(L"main_wnd.xml"));
    EXPECT_EQ(L"Error opening zip file", ErrorMessage(markup));
    CPaintManagerUI::SetResourceZip(L"", false);

    ASSERT_TRUE(kestrova::test::WriteFileBytes(File("notzip.zip"), "this is not an archive"));
    CPaintManagerUI::SetResourceZip(L"notzip.zip", true);
    // With true the archive is opened at once; bytes that are no archive leave no handle, and the
    // load reports the same text as a missing file.
    EXPECT_EQ(nullptr, CPaintManagerUI::GetResourceZipHandle());
    EXPECT_FALSE(markup.LoadFromFile(L"main_wnd.xml"));
    EXPECT_EQ(L"Error opening zip file", ErrorMessage(markup));
    CPaintManagerUI::SetResourceZip(L"", false);

    // A stored entry whose bytes were changed after packing fails its CRC.
    ASSERT_TRUE(WriteZip(File("corrupt.zip"), {{"doc.xml", "<Doc marker=\"ABCDEFGH\"/>", true}}));
    std::string bytes = kestrova::test::ReadFileBytes(File("corrupt.zip"));
    // The stored text appears verbatim in the file, so the marker can be found and patched in the
    // raw bytes.
    size_t at = bytes.find("ABCDEFGH");
    ASSERT_NE(std::string::npos, at);
    bytes[at] = 'Z';
    ASSERT_TRUE(kestrova::test::WriteFileBytes(File("corrupt.zip"), bytes));
    CPaintManagerUI::SetResourceZip(L"corrupt.zip", false);
    EXPECT_FALSE(markup.LoadFromFile(L"doc.xml"));
    // This text differs from the opening errors, so the archive and the entry were found before
    // the read failed.
    EXPECT_EQ(L"Could not unzip file", ErrorMessage(markup));
}
