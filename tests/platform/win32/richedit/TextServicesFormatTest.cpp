// Character and paragraph formats: each property applied to a selection and
// read back, with what the other text keeps and what a mixed selection
// reports; the format typing takes; paragraph alignment as positions show it.
#include "support/TestTextHost.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <vector>

namespace {

using kestrova::test::TestTextHost;
using kestrova::test::TextServicesUnderTest;

// One row of the property table: mask names the property, set writes only the fields that mask
// covers into a zeroed record, and isSet reads a returned record and answers whether that one
// property is on; name labels each failure.
struct FormatCase {
    const char* name;
    DWORD mask;
    std::function<void(CHARFORMAT2W&)> set;
    std::function<bool(const CHARFORMAT2W&)> isSet;
};

TEST(TextServicesFormat, EachPropertyAppliedToASelectionReadsBackThereAndOnlyThere)
{
    // Some checks go beyond the effect bit where the service also reports a companion field: bold
    // must come back with weight FW_BOLD, underline with type CFU_UNDERLINE, and each colour
    // without the automatic-colour effect that would hide its value.
    const std::vector<FormatCase> cases = {
        {"bold", CFM_BOLD, [](CHARFORMAT2W& f) { f.dwEffects = CFE_BOLD; },
         [](const CHARFORMAT2W& f) { return (f.dwEffects & CFE_BOLD) && f.wWeight == FW_BOLD; }},
        {"italic", CFM_ITALIC, [](CHARFORMAT2W& f) { f.dwEffects = CFE_ITALIC; },
         [](const CHARFORMAT2W& f) { return (f.dwEffects & CFE_ITALIC) != 0; }},
        {"underline", CFM_UNDERLINE, [](CHARFORMAT2W& f) { f.dwEffects = CFE_UNDERLINE; },
         [](const CHARFORMAT2W& f) { return (f.dwEffects & CFE_UNDERLINE) && f.bUnderlineType == CFU_UNDERLINE; }},
        {"strike-out", CFM_STRIKEOUT, [](CHARFORMAT2W& f) { f.dwEffects = CFE_STRIKEOUT; },
         [](const CHARFORMAT2W& f) { return (f.dwEffects & CFE_STRIKEOUT) != 0; }},
        {"size", CFM_SIZE, [](CHARFORMAT2W& f) { f.yHeight = 360; },
         [](const CHARFORMAT2W& f) { return f.yHeight == 360; }},
        {"colour", CFM_COLOR, [](CHARFORMAT2W& f) { f.crTextColor = RGB(200, 10, 20); },
         [](const CHARFORMAT2W& f) { return f.crTextColor == RGB(200, 10, 20) && !(f.dwEffects & CFE_AUTOCOLOR); }},
        {"face", CFM_FACE, [](CHARFORMAT2W& f) { wcscpy(f.szFaceName, L"DejaVu Serif"); },
         [](const CHARFORMAT2W& f) { return std::wcscmp(f.szFaceName, L"DejaVu Serif") == 0; }},
        {"offset", CFM_OFFSET, [](CHARFORMAT2W& f) { f.yOffset = 60; },
         [](const CHARFORMAT2W& f) { return f.yOffset == 60; }},
        {"character set", CFM_CHARSET, [](CHARFORMAT2W& f) { f.bCharSet = 134; },
         [](const CHARFORMAT2W& f) { return f.bCharSet == 134; }},
        {"superscript", CFM_SUPERSCRIPT, [](CHARFORMAT2W& f) { f.dwEffects = CFE_SUPERSCRIPT; },
         [](const CHARFORMAT2W& f) { return (f.dwEffects & CFE_SUPERSCRIPT) != 0; }},
        {"background", CFM_BACKCOLOR, [](CHARFORMAT2W& f) { f.crBackColor = RGB(255, 255, 0); },
         [](const CHARFORMAT2W& f) { return f.crBackColor == RGB(255, 255, 0) && !(f.dwEffects & CFE_AUTOBACKCOLOR); }},
        {"weight", CFM_WEIGHT, [](CHARFORMAT2W& f) { f.wWeight = 600; },
         [](const CHARFORMAT2W& f) { return f.wWeight == 600; }},
    };
    TestTextHost host;
    TextServicesUnderTest services(host);
    // Every row starts again from the same text so no earlier row's format leaks in; in "one two
    // three" cp 4 to 7 is "two", 0 to 3 is "one" and 8 to 13 is "three".
    for (const FormatCase& c : cases) {
        services.SetText(L"one two three");
        services.Select(4, 7);
        CHARFORMAT2W format {};
        format.cbSize = sizeof format;
        format.dwMask = c.mask;
        c.set(format);
        // ASSERT rather than EXPECT: if the set is refused, every read below would fail for the
        // wrong reason.
        ASSERT_EQ(services.Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)), 1) << c.name;

        // Selected again so the read-back goes through a fresh selection rather than whatever
        // state the set left behind.
        services.Select(4, 7);
        CHARFORMAT2W inside = services.SelectionFormat();
        EXPECT_TRUE(c.isSet(inside)) << c.name;
        // The returned mask keeps the property's bit only when the whole selection shares that
        // property.
        EXPECT_EQ(inside.dwMask & c.mask, c.mask) << c.name << ": one format throughout";
        services.Select(0, 3);
        EXPECT_FALSE(c.isSet(services.SelectionFormat())) << c.name << ": the text before keeps its format";
        services.Select(8, 13);
        EXPECT_FALSE(c.isSet(services.SelectionFormat())) << c.name << ": the text after keeps its format";
        // Cp 2 to 6 covers "e t", the end of "one", the space and the first letter of "two", so
        // part has the format and part does not, and the bit must be cleared from the mask.
        services.Select(2, 6);
        EXPECT_EQ(services.SelectionFormat().dwMask & c.mask, 0u) << c.name << ": a mixed selection";
        // The caret just after the word types in its format.
        services.Select(7, 7);
        // An empty selection reports the format of the character before it, here the last letter
        // of "two" at cp 6.
        EXPECT_TRUE(c.isSet(services.SelectionFormat())) << c.name;
    }
}

TEST(TextServicesFormat, AFormatSetOnTheCaretIsWhatTypingTakes)
{
    TestTextHost host;
    TextServicesUnderTest services(host);
    services.SetText(L"ab");
    // The caret sits between "a" and "b"; bold set on it is held for insertion and applies to no
    // existing character.
    services.Select(1, 1);
    ASSERT_TRUE(services.SetSelectionFormat(CFM_BOLD, CFE_BOLD));
    EXPECT_EQ(services.Text(), L"ab") << "nothing changes until something is typed";
    // Typing 'X' gives "aXb": cp 1 to 2 is the new character and cp 0 to 1 the untouched "a".
    services.Send(WM_CHAR, 'X');
    services.Select(1, 2);
    EXPECT_TRUE(services.SelectionFormat().dwEffects & CFE_BOLD);
    services.Select(0, 1);
    EXPECT_FALSE(services.SelectionFormat().dwEffects & CFE_BOLD);

    // SCF_WORD with an empty selection takes the word around the caret.
    services.SetText(L"one two");
    // Cp 5 lies inside "two", which spans cp 4 to 7, so SCF_WORD must widen the empty selection to
    // those three characters and leave "one" alone.
    services.Select(5, 5);
    CHARFORMAT2W italic {};
    italic.cbSize = sizeof italic;
    italic.dwMask = CFM_ITALIC;
    italic.dwEffects = CFE_ITALIC;
    services.Send(EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, reinterpret_cast<LPARAM>(&italic));
    services.Select(4, 7);
    EXPECT_TRUE(services.SelectionFormat().dwEffects & CFE_ITALIC);
    services.Select(0, 3);
    EXPECT_FALSE(services.SelectionFormat().dwEffects & CFE_ITALIC);

    // SCF_ALL formats everything, and what is typed at the end too.
    services.Send(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&italic));
    // -1, -1 puts the caret at the end of the text, where 'z' is typed after the SCF_ALL change.
    services.Select(-1, -1);
    services.Send(WM_CHAR, 'z');
    // 0 to -1 selects everything including the typed 'z', so both checks hold only if the new
    // character took the italic too.
    services.Select(0, -1);
    EXPECT_EQ(services.SelectionFormat().dwMask & CFM_ITALIC, static_cast<DWORD>(CFM_ITALIC));
    EXPECT_TRUE(services.SelectionFormat().dwEffects & CFE_ITALIC);
}

TEST(TextServicesFormat, TheDefaultFormatFollowsTheHostAndPlainTextHasOneFormat)
{
    TestTextHost host;
    TextServicesUnderTest services(host);
    services.SetText(L"text");
    // The default character format changes only in the host object; the notification below is what
    // makes the services read it again.
    host.charFormat.yHeight = 400;
    services->OnTxPropertyBitsChange(TXTBIT_CHARFORMATCHANGE, TXTBIT_CHARFORMATCHANGE);
    services.Select(0, 4);
    EXPECT_EQ(services.SelectionFormat().yHeight, 400) << "text that never had a format of its own follows";

    CHARFORMAT2W bold {};
    bold.cbSize = sizeof bold;
    bold.dwMask = CFM_BOLD;
    bold.dwEffects = CFE_BOLD;
    // SCF_DEFAULT changes the default format itself and answers 1; reading it back with
    // SCF_DEFAULT shows the bold was kept.
    EXPECT_EQ(services.Send(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&bold)), 1);
    CHARFORMAT2W back {};
    back.cbSize = sizeof back;
    services.Send(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&back));
    EXPECT_TRUE(back.dwEffects & CFE_BOLD);

    // Plain text: a format given to part of the text is the whole text's.
    TestTextHost plainHost;
    // Clearing TXTBIT_RICHTEXT before constructing the services makes this instance start in
    // plain-text mode, which EM_GETTEXTMODE confirms at the end.
    plainHost.bits &= ~TXTBIT_RICHTEXT;
    TextServicesUnderTest plain(plainHost);
    plain.SetText(L"one two");
    plain.Select(0, 3);
    // Italic is set on "one" only, yet "two" at cp 4 to 7 reads it back.
    plain.SetSelectionFormat(CFM_ITALIC, CFE_ITALIC);
    plain.Select(4, 7);
    EXPECT_TRUE(plain.SelectionFormat().dwEffects & CFE_ITALIC);
    EXPECT_EQ(plain.Send(EM_GETTEXTMODE) & TM_PLAINTEXT, TM_PLAINTEXT);
}

TEST(TextServicesFormat, BadRecordsAreRefused)
{
    TestTextHost host;
    TextServicesUnderTest services(host);
    services.SetText(L"abc");
    services.Select(0, 3);
    CHARFORMAT2W format {};
    // A size of 7 matches neither record size, so both the set and the get must answer 0.
    format.cbSize = 7;
    format.dwMask = CFM_BOLD;
    EXPECT_EQ(services.Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)), 0);
    EXPECT_EQ(services.Send(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)), 0);
    // A null record pointer is refused with 0 as well.
    EXPECT_EQ(services.Send(EM_SETCHARFORMAT, SCF_SELECTION, 0), 0);
    PARAFORMAT2 para {};
    // The paragraph record is held to the same rule: a size of 5 is refused.
    para.cbSize = 5;
    EXPECT_EQ(services.Send(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&para)), 0);
    // A record of CHARFORMATW size is read and answered in that size.
    CHARFORMATW small {};
    small.cbSize = sizeof small;
    EXPECT_NE(services.Send(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&small)), 0);
    // The answer for the smaller record may set no mask bit beyond CFM_ALL, the bits a CHARFORMATW
    // can carry.
    EXPECT_EQ(small.dwMask & ~static_cast<DWORD>(CFM_ALL), 0u);
}

TEST(TextServicesFormat, ParagraphAlignmentAndIndentsPlaceEachParagraph)
{
    TestTextHost host;
    // A client 400 wide, so the centre falls at x 200 and the right edge at x 400.
    host.client = {0, 0, 400, 300};
    TextServicesUnderTest services(host);
    services.SetText(L"left\r\ncentre\r\nright\r\njustified and long enough to wrap across the width of the edit "
                     L"so that its lines spread");
    struct Case {
        LONG cp;
        WORD alignment;
    };
    // With each \r\n held as one \r, the paragraphs start at cp 0 ("left"), 5 ("centre", up to
    // 11), 12 ("right", up to 17) and 18 (the long one); an empty selection at each start formats
    // that paragraph alone.
    const Case cases[] = {{0, PFA_LEFT}, {5, PFA_CENTER}, {12, PFA_RIGHT}, {18, PFA_JUSTIFY}};
    for (const Case& c : cases) {
        services.Select(c.cp, c.cp);
        PARAFORMAT2 format {};
        format.cbSize = sizeof format;
        format.dwMask = PFM_ALIGNMENT;
        format.wAlignment = c.alignment;
        EXPECT_EQ(services.Send(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format)), 1);
    }
    // Pixel x of a character, using the POINTL form of EM_POSFROMCHAR: the point in wParam and the
    // cp in lParam.
    auto xOf = [&](LONG cp) {
        POINTL point {};
        services.Send(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), cp);
        return point.x;
    };
    for (const Case& c : cases) {
        services.Select(c.cp, c.cp);
        PARAFORMAT2 back {};
        back.cbSize = sizeof back;
        services.Send(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&back));
        EXPECT_EQ(back.wAlignment, c.alignment) << c.cp;
    }
    EXPECT_EQ(xOf(0), 0);
    // The midpoint between the start of "centre" at cp 5 and its end at cp 11 should land at 200,
    // half the width, within 2 pixels.
    EXPECT_NEAR(xOf(5) + (xOf(11) - xOf(5)) / 2, 200, 2) << "centred";
    // Cp 17 is the paragraph mark after "right", so its position is where that line's text ends.
    EXPECT_NEAR(xOf(17), 400, 2) << "the end of the right-aligned line meets the right edge";
    EXPECT_EQ(xOf(18), 0) << "a justified first line starts at the left";

    // Two paragraphs selected: what they share is reported.
    services.Select(0, 8);
    PARAFORMAT2 mixed {};
    mixed.cbSize = sizeof mixed;
    services.Send(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&mixed));
    // The left and centre paragraphs disagree, so the alignment bit is dropped from the mask.
    EXPECT_EQ(mixed.dwMask & PFM_ALIGNMENT, 0u);

    // Indents in twips: 1440 is an inch, 96 pixels.
    services.Select(0, 0);
    PARAFORMAT2 indent {};
    indent.cbSize = sizeof indent;
    indent.dwMask = PFM_STARTINDENT;
    indent.dxStartIndent = 1440;
    services.Send(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&indent));
    // Only the first paragraph gets the indent, and its first character moves from x 0 to x 96.
    EXPECT_EQ(xOf(0), 96);
}

} // namespace
