// The RTF writer: the font and colour tables of the formats in the range,
// then the text with each change of format written where it happens.
#include "richedit/Rtf.h"

#include "text/TextCodec.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace win32::richedit {

namespace {

// Returns the position of value in table, appending it first when absent, so entries keep the
// order they were first seen and duplicates share one index: looking up red, blue, red in an empty
// table gives 0, 1, 0.
template <class T>
int IndexOf(std::vector<T>& table, const T& value)
{
    auto it = std::find(table.begin(), table.end(), value);
    if (it != table.end())
        return static_cast<int>(it - table.begin());
    table.push_back(value);
    return static_cast<int>(table.size() - 1);
}

// Writes a control word followed by its signed decimal argument, e.g. ("fs", 24) gives \fs24; no
// delimiter follows, so callers end a group of words with a space or another backslash.
void AppendNumber(std::string& out, const char* word, long value)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "\\%s%ld", word, value);
    out += buffer;
}

void AppendUnit(std::string& out, long unit)
{
    // \u takes a signed 16-bit number, followed by one fallback character.
    AppendNumber(out, "u", unit > 32767 ? unit - 65536 : unit);
    out += '?';
}

} // namespace

std::string WriteRtf(const TextDocument& document, int cpMin, int cpMax)
{
    const Fragment fragment = document.Copy(cpMin, cpMax);

    // Pass 1: the tables. Colour 0 is the automatic colour.
    std::vector<std::wstring> fonts;
    // Parallel to fonts: each face keeps the character set of the first format seen with it, and
    // later formats sharing that face reuse it.
    std::vector<BYTE> charSets;
    std::vector<COLORREF> colors;
    auto fontIndex = [&](const CharFormat& cf) {
        const int index = IndexOf(fonts, cf.face);
        // An index at the end means the face was just appended, so this keeps charSets exactly as
        // long as fonts.
        if (static_cast<size_t>(index) >= charSets.size())
            charSets.push_back(cf.charSet);
        return index;
    };
    // The document's first character format is registered before any run, so its face becomes f0,
    // the font \deff0 names as default.
    fontIndex(document.CharFormats()[0]);
    for (const Run& run : fragment.runs) {
        const CharFormat& cf = document.CharFormats()[run.format];
        fontIndex(cf);
        // Text and background colours share one table; automatic colours are left out of it.
        if (!(cf.effects & CFE_AUTOCOLOR))
            IndexOf(colors, cf.color);
        if (!(cf.effects & CFE_AUTOBACKCOLOR))
            IndexOf(colors, cf.backColor);
    }

    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (size_t i = 0; i < fonts.size(); ++i) {
        AppendNumber(out, "f", static_cast<long>(i));
        out += "\\fnil";
        // DEFAULT_CHARSET is written as charset 0; other character sets pass through as numbers.
        AppendNumber(out, "fcharset", charSets[i] == DEFAULT_CHARSET ? 0 : charSets[i]);
        out += ' ';
        for (wchar_t c : fonts[i]) {
            if (c < 0x80 && c != L'\\' && c != L'{' && c != L'}' && c != L';')
                out += static_cast<char>(c);
            else
                AppendUnit(out, c <= 0xFFFF ? c : 0xFFFD);
        }
        out += ';';
    }
    out += '}';
    if (!colors.empty()) {
        // The empty first entry is the automatic colour, so each colour sits one past its index in
        // colors, hence the +1 on \cf and \highlight.
        out += "{\\colortbl ;";
        for (COLORREF color : colors) {
            AppendNumber(out, "red", GetRValue(color));
            AppendNumber(out, "green", GetGValue(color));
            AppendNumber(out, "blue", GetBValue(color));
            out += ';';
        }
        out += '}';
    }
    out += "\\uc1";

    // Pass 2: paragraphs and runs. Each paragraph states its format after
    // \pard; each run states the character format in full after \plain
    // when it differs from the one before.
    auto writeParagraphFormat = [&](int paraFormat) {
        const ParaFormat& pf = document.ParaFormats()[paraFormat];
        out += "\\pard";
        switch (pf.alignment) {
        case PFA_CENTER: out += "\\qc"; break;
        case PFA_RIGHT: out += "\\qr"; break;
        case PFA_JUSTIFY: out += "\\qj"; break;
        default: break;
        }
        // \li is the edge of the lines after the first and \fi moves the first line from it:
        // startIndent 720 with offset 360 gives \li1080\fi-360, so the first line starts at 720
        // and the rest at 1080.
        const long left = pf.startIndent + pf.offset;
        if (left)
            AppendNumber(out, "li", left);
        if (pf.offset)
            AppendNumber(out, "fi", -pf.offset);
        if (pf.rightIndent)
            AppendNumber(out, "ri", pf.rightIndent);
        for (LONG tab : pf.tabs)
            AppendNumber(out, "tx", tab);
        if (pf.effects & PFE_RTLPARA)
            out += "\\rtlpar";
        out += ' ';
    };
    auto writeCharFormat = [&](const CharFormat& cf) {
        out += "\\plain";
        // Pass 1 registered every run's face, so this lookup finds it and never grows the table.
        AppendNumber(out, "f", IndexOf(fonts, cf.face));
        // Height is in twips and \fs in half points: 240 twips gives 245 / 10 = 24, and 235 rounds
        // up to 24 as well.
        AppendNumber(out, "fs", (cf.height + 5) / 10);
        if (cf.Bold())
            out += "\\b";
        if (cf.effects & CFE_ITALIC)
            out += "\\i";
        if (cf.effects & CFE_UNDERLINE)
            out += cf.underlineType == CFU_UNDERLINEDOUBLE ? "\\uldb" : "\\ul";
        if (cf.effects & CFE_STRIKEOUT)
            out += "\\strike";
        if (cf.effects & CFE_SUPERSCRIPT)
            out += "\\super";
        if (cf.effects & CFE_SUBSCRIPT)
            out += "\\sub";
        if (cf.offset > 0)
            AppendNumber(out, "up", cf.offset / 10);
        else if (cf.offset < 0)
            AppendNumber(out, "dn", -cf.offset / 10);
        if (!(cf.effects & CFE_AUTOCOLOR))
            AppendNumber(out, "cf", IndexOf(colors, cf.color) + 1);
        if (!(cf.effects & CFE_AUTOBACKCOLOR))
            AppendNumber(out, "highlight", IndexOf(colors, cf.backColor) + 1);
        out += ' ';
    };

    // The paragraph format of the text before each mark; the text after the
    // last mark takes the format of the paragraph it lies in.
    size_t mark = 0;
    // -1 matches no format, so the first character always writes its character format.
    int lastFormat = -1;
    bool paragraphStart = true;
    size_t runIndex = 0;
    int runLeft = fragment.runs.empty() ? 0 : fragment.runs[0].length;
    // For "ab\rcd" the first paragraph takes paraFormats[0] and "cd" takes the format of the
    // paragraph holding cpMax - 1; a cpMax of 0 reads position 0.
    const int trailingParagraph = document.ParagraphAt(document.ParagraphOf(std::max(cpMax - 1, 0))).paraFormat;
    for (size_t i = 0; i < fragment.text.size(); ++i) {
        // Skips spent or empty runs but never moves past the last one, so text longer than its
        // runs keeps the last run's format; with no runs the format is 0.
        while (runLeft == 0 && runIndex + 1 < fragment.runs.size())
            runLeft = fragment.runs[++runIndex].length;
        const int format = runIndex < fragment.runs.size() ? fragment.runs[runIndex].format : 0;
        --runLeft;
        // \pard is written at the first character of each paragraph, so a fragment ending in '\r'
        // ends with \par and opens no new paragraph.
        if (paragraphStart) {
            writeParagraphFormat(mark < fragment.paraFormats.size() ? fragment.paraFormats[mark] : trailingParagraph);
            paragraphStart = false;
        }
        // The check comes before the character, marks included, so a change of format at a mark is
        // stated before its \par.
        if (format != lastFormat) {
            writeCharFormat(document.CharFormats()[format]);
            lastFormat = format;
        }
        const wchar_t c = fragment.text[i];
        if (c == L'\r') {
            out += "\\par\r\n";
            ++mark;
            paragraphStart = true;
        } else if (c == L'\t') {
            out += "\\tab ";
        } else if (c == L'\\' || c == L'{' || c == L'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x80) {
            out += static_cast<char>(c);
        } else if (static_cast<uint32_t>(ValidCharacter(c)) > 0xFFFF) {
            const uint32_t v = static_cast<uint32_t>(c) - 0x10000;
            AppendUnit(out, 0xD800 + (v >> 10));
            AppendUnit(out, 0xDC00 + (v & 0x3FF));
        } else if (c != 0) {
            // Control characters too: what the text holds comes back.
            AppendUnit(out, ValidCharacter(c));
        }
    }
    out += "}";
    return out;
}

} // namespace win32::richedit
