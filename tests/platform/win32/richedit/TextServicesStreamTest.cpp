// Streams: plain text in its encodings, RTF read from a table of snippets,
// every format written out and read back, and truncated RTF read safely.
#include "support/TestTextHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using kestrova::test::TestTextHost;
using kestrova::test::TextServicesUnderTest;

// Byte source or sink shared by both callbacks through the cookie; read is how far In has consumed
// bytes, and piece caps each call so a stream can be cut into small, awkward chunks.
struct Buffer {
    std::string bytes;
    size_t read = 0;
    LONG piece = 1 << 30; // the most the callback moves at once
};

// Takes at most piece bytes and reports that count in done, so with a small piece the services
// must call again for the rest of each block; returning 0 reports no error.
DWORD CALLBACK Out(DWORD_PTR cookie, LPBYTE data, LONG count, LONG* done)
{
    auto* buffer = reinterpret_cast<Buffer*>(cookie);
    const LONG now = std::min(count, buffer->piece);
    buffer->bytes.append(reinterpret_cast<char*>(data), static_cast<size_t>(now));
    *done = now;
    return 0;
}

// Copies the smallest of what is left, what the services asked for and piece; once read reaches
// the end it reports 0 bytes, which ends the stream.
DWORD CALLBACK In(DWORD_PTR cookie, LPBYTE data, LONG count, LONG* done)
{
    auto* buffer = reinterpret_cast<Buffer*>(cookie);
    const size_t now = std::min<size_t>({buffer->bytes.size() - buffer->read, static_cast<size_t>(count),
                                         static_cast<size_t>(buffer->piece)});
    std::memcpy(data, buffer->bytes.data() + buffer->read, now);
    buffer->read += now;
    *done = static_cast<LONG>(now);
    return 0;
}

// Sends EM_STREAMIN over a buffer holding the given bytes and returns the message's result, which
// the tests compare with character counts.
LRESULT StreamIn(TextServicesUnderTest& services, WPARAM format, const std::string& bytes, LONG piece = 1 << 30)
{
    Buffer buffer {bytes, 0, piece};
    EDITSTREAM stream {reinterpret_cast<DWORD_PTR>(&buffer), 0, In};
    return services.Send(EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
}

// Collects everything EM_STREAMOUT writes, at most piece bytes per call, and returns those bytes;
// the message's own result is ignored.
std::string StreamOut(TextServicesUnderTest& services, WPARAM format, LONG piece = 1 << 30)
{
    Buffer buffer;
    buffer.piece = piece;
    EDITSTREAM stream {reinterpret_cast<DWORD_PTR>(&buffer), 0, Out};
    services.Send(EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&stream));
    return buffer.bytes;
}

TEST(TextServicesStream, PlainTextComesInAndGoesOutInItsEncoding)
{
    TestTextHost host;
    TextServicesUnderTest services(host);
    // The ANSI code page is UTF-8 here.
    EXPECT_EQ(StreamIn(services, SF_TEXT, "a\r\nb\nc \xE4\xB8\xAD", 3), 10);
    // Both \r\n and a lone \n become one \r in the text.
    EXPECT_EQ(services.Text(), L"a\rb\rc 中");
    // On the way out each \r is written back as \r\n, two bytes per call.
    EXPECT_EQ(StreamOut(services, SF_TEXT, 2), "a\r\nb\r\nc \xE4\xB8\xAD");
    const std::wstring wide = L"x\r\ny";
    std::string wideBytes(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(WCHAR));
    // Here the result 4 counts the four wide characters, not their 8 bytes.
    EXPECT_EQ(StreamIn(services, SF_TEXT | SF_UNICODE, wideBytes), 4);
    EXPECT_EQ(services.Text(), L"x\ry");
    const std::string out = StreamOut(services, SF_TEXT | SF_UNICODE);
    EXPECT_EQ(std::wstring(reinterpret_cast<const WCHAR*>(out.data()), out.size() / sizeof(WCHAR)), L"x\r\ny");
    // Code page 936 named in the high word.
    EXPECT_EQ(StreamIn(services, SF_TEXT | SF_USECODEPAGE | (936 << 16), "\xB0\xB2"), 2);
    EXPECT_EQ(services.Text(), L"安");
    // Into the selection, with the caret after what came in.
    services.SetText(L"ab");
    services.Select(1, 1);
    StreamIn(services, SF_TEXT | SFF_SELECTION, "--");
    EXPECT_EQ(services.Text(), L"a--b");
    // The two characters went in at cp 1, so the caret ends at 3, just after them.
    EXPECT_EQ(services.Selection().cpMin, 3);
    services.Select(1, 3);
    EXPECT_EQ(StreamOut(services, SF_TEXT | SFF_SELECTION), "--");
}

TEST(TextServicesStream, RtfSnippetsReadAsTheTableSays)
{
    struct Case {
        const char* rtf;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"{\\rtf1 plain}", L"plain"},
        {"{\\rtf1 a\\par b}", L"a\rb"},
        {"{\\rtf1 a\\line b}", L"a\rb"},
        {"{\\rtf1 a\\tab b}", L"a\tb"},
        {"{\\rtf1 \\u20013?\\u25991?}", L"中文"},
        {"{\\rtf1\\uc2 \\u20013xy!}", L"中!"},
        {"{\\rtf1\\uc0 \\u-3913}", L"\xF0B7"},
        {"{\\rtf1 a\\'e9b}", L"aéb"},
        {"{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0}", L"中"},
        {"{\\rtf1{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 \\'d6\\'d0}", L"中"},
        {"{\\rtf1 {\\*\\unknown hidden}shown}", L"shown"},
        {"{\\rtf1 {\\info {\\title T}}body}", L"body"},
        {"{\\rtf1 {\\stylesheet{\\s0 Normal;}}body}", L"body"},
        {"{\\rtf1 \\{x\\}\\\\}", L"{x}\\"},
        {"{\\rtf1 \\u-10179?\\u-8704?}", L"\U0001F600"},
        {"{\\rtf1 a\r\nb}", L"ab"},
        {"{\\rtf1 a\\~b\\emdash}", L"a\xA0" L"b\x2014"},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt shown}}}", L"shown"},
        {"   {\\rtf1 leading space}", L"leading space"},
        {"not rtf at all", L"not rtf at all"},
        {"{\\rtf1 {{{{deep}}}}}", L"deep"},
    };
    TestTextHost host;
    TextServicesUnderTest services(host);
    // One services instance reads every snippet; each read without SFF_SELECTION must leave
    // exactly that case's text, so no case sees another's.
    for (const Case& c : cases) {
        StreamIn(services, SF_RTF, c.rtf);
        EXPECT_EQ(services.Text(), c.text) << c.rtf;
    }
}

// Reads the format of every character: the properties RTF carries.
struct CharacterFormat {
    bool bold, italic, underline;
    LONG height;
    // The text colour, or 0xFF000000 when the automatic colour is on, a value no RGB colour
    // produces, so automatic and explicit colours never compare equal.
    COLORREF color;
    std::wstring face;
    // The defaulted comparison lets whole vectors of these be compared at once.
    bool operator==(const CharacterFormat&) const = default;
};

// Reads each character alone by selecting cp to cp + 1, one record per UTF-16 unit of Text(), so
// the two units of the emoji are read separately.
std::vector<CharacterFormat> FormatsOf(TextServicesUnderTest& services)
{
    std::vector<CharacterFormat> formats;
    const LONG length = static_cast<LONG>(services.Text().size());
    for (LONG cp = 0; cp < length; ++cp) {
        services.Select(cp, cp + 1);
        const CHARFORMAT2W f = services.SelectionFormat();
        formats.push_back({(f.dwEffects & CFE_BOLD) != 0, (f.dwEffects & CFE_ITALIC) != 0,
                           (f.dwEffects & CFE_UNDERLINE) != 0, f.yHeight,
                           (f.dwEffects & CFE_AUTOCOLOR) ? 0xFF000000u : f.crTextColor, f.szFaceName});
    }
    return formats;
}

TEST(TextServicesStream, EveryFormatRtfCarriesSurvivesARoundTrip)
{
    TestTextHost host;
    TextServicesUnderTest services(host);
    // "bold" is cp 0 to 4, "italic" 5 to 11, "under" 12 to 17, "big" 18 to 21, "red" 22 to 25,
    // "serif" 26 to 31, then the paragraph mark at 31 and "centred" from 32; each format call
    // below covers one word.
    services.SetText(L"bold italic under big red serif\r\ncentred\tTab 中文 \U0001F600 {brace}\\");
    auto format = [&](LONG from, LONG to, DWORD mask, DWORD effects, void (*extra)(CHARFORMAT2W&) = nullptr) {
        services.Select(from, to);
        services.SetSelectionFormat(mask, effects, extra);
    };
    format(0, 4, CFM_BOLD, CFE_BOLD);
    format(5, 11, CFM_ITALIC, CFE_ITALIC);
    format(12, 17, CFM_UNDERLINE, CFE_UNDERLINE);
    // yHeight is in twips: 480 is 24 points, which RTF writes as \fs48 in half-points.
    format(18, 21, CFM_SIZE, 0, [](CHARFORMAT2W& f) { f.yHeight = 480; });
    format(22, 25, CFM_COLOR, 0, [](CHARFORMAT2W& f) { f.crTextColor = RGB(220, 20, 60); });
    format(26, 31, CFM_FACE, 0, [](CHARFORMAT2W& f) { wcscpy(f.szFaceName, L"DejaVu Serif"); });
    // Cp 33 is inside "centred", so only the second paragraph is centred.
    services.Select(33, 33);
    PARAFORMAT2 centre {};
    centre.cbSize = sizeof centre;
    centre.dwMask = PFM_ALIGNMENT;
    centre.wAlignment = PFA_CENTER;
    services.Send(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&centre));

    const std::wstring text = services.Text();
    const std::vector<CharacterFormat> formats = FormatsOf(services);
    // Written in pieces of 7 bytes and read back below in pieces of 5, so control words are cut
    // across callback calls in both directions.
    const std::string rtf = StreamOut(services, SF_RTF, 7);
    // Besides the control words, the braces and backslash of the text must come out escaped as \{,
    // \} and \\.
    for (const char* word : {"\\b", "\\i", "\\ul", "\\fs48", "\\cf1", "\\f1", "\\par", "\\tab", "\\u20013", "\\qc",
                             "\\fonttbl", "\\colortbl", "\\red220\\green20\\blue60", "\\{brace\\}\\\\"})
        EXPECT_NE(rtf.find(word), std::string::npos) << word << " in " << rtf;

    TestTextHost otherHost;
    TextServicesUnderTest other(otherHost);
    // Reading into a fresh instance must report as many characters as the text holds, counting
    // UTF-16 units.
    EXPECT_EQ(StreamIn(other, SF_RTF, rtf, 5), static_cast<LRESULT>(text.size()));
    EXPECT_EQ(other.Text(), text);
    EXPECT_EQ(FormatsOf(other), formats);
    // Cp 34 is in the centred paragraph, and cp 0 in the first, which must stay left.
    other.Select(34, 34);
    PARAFORMAT2 read {};
    read.cbSize = sizeof read;
    other.Send(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(read.wAlignment, PFA_CENTER);
    other.Select(0, 0);
    other.Send(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(read.wAlignment, PFA_LEFT);

    // The selection alone goes out as RTF too.
    services.Select(0, 4);
    // SFF_SELECTION writes only cp 0 to 4, "bold", yet as a whole RTF document that a fresh
    // instance reads with its bold intact.
    const std::string part = StreamOut(services, SF_RTF | SFF_SELECTION);
    TestTextHost partHost;
    TextServicesUnderTest partServices(partHost);
    StreamIn(partServices, SF_RTF, part);
    EXPECT_EQ(partServices.Text(), L"bold");
    partServices.Select(0, 4);
    EXPECT_TRUE(partServices.SelectionFormat().dwEffects & CFE_BOLD);
}

TEST(TextServicesStream, EveryTruncatedPrefixOfRtfIsReadWithoutHarm)
{
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1 Courier;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\qc\\li720\\fi-360\\tx1440 "
        "{\\b\\i\\ul\\fs30\\cf1\\f1 rich}\\par\\'e9\\u20013?\\tab end\\\\\\{\\}}";
    TestTextHost host;
    TextServicesUnderTest services(host);
    StreamIn(services, SF_RTF, rtf);
    const std::wstring whole = services.Text();
    EXPECT_EQ(whole, L"rich\ré中\tend\\{}");
    for (size_t length = 0; length < rtf.size(); ++length) {
        StreamIn(services, SF_RTF, rtf.substr(0, length));
        // Each prefix, from length 0 to one short of the whole, must be read without failing the
        // test process and leave no more than the whole text plus one character.
        EXPECT_LE(services.Text().size(), whole.size() + 1) << length;
    }
}

TEST(TextServicesStream, AStreamThatFailsStopsWithItsError)
{
    TestTextHost host;
    TextServicesUnderTest services(host);
    services.SetText(L"kept");
    // A captureless lambda converts to the callback pointer; it moves nothing and returns 77,
    // which the services must pass back in dwError.
    EDITSTREAM failing {0, 0, [](DWORD_PTR, LPBYTE, LONG, LONG* done) -> DWORD {
                            *done = 0;
                            return 77;
                        }};
    services.Send(EM_STREAMOUT, SF_TEXT, reinterpret_cast<LPARAM>(&failing));
    EXPECT_EQ(failing.dwError, 77u);
    // The failed read was aimed at the selection, and the text must stay "kept".
    services.Send(EM_STREAMIN, SF_TEXT | SFF_SELECTION, reinterpret_cast<LPARAM>(&failing));
    EXPECT_EQ(failing.dwError, 77u);
    EXPECT_EQ(services.Text(), L"kept");
    // A null EDITSTREAM pointer yields 0.
    EXPECT_EQ(services.Send(EM_STREAMIN, SF_TEXT, 0), 0);
}

} // namespace
