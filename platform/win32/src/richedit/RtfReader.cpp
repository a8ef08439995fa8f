// The RTF reader: one pass over the bytes, a stack of group states, and the
// text gathered into a fragment run by run.
#include "richedit/Rtf.h"

#include <stringapiset.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <vector>

namespace win32::richedit {

namespace {

// What the text of the current group feeds: the document, the font or colour table, or nothing.
// FieldInstruction and Skip both drop characters.
enum class Destination { Text, FontTable, ColorTable, Skip, FieldInstruction };

// One entry per open group; '{' pushes a copy of the enclosing state, so a format or destination
// set inside a group ends at its '}'.
struct GroupState {
    CharFormat cf;
    ParaFormat pf;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
    int fontNumber = -1; // the font table entry being read
};

struct FontEntry {
    std::wstring name;
    BYTE charSet = DEFAULT_CHARSET;
};

// The code page of a font's character set, for \'hh bytes.
UINT CodePageOfCharSet(BYTE charSet, UINT fallback)
{
    // Character sets not listed use the fallback, which is the document's \ansicpg code page.
    switch (charSet) {
    case 0: return 1252;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return fallback;
    }
}

class Reader {
public:
    // The base group comes from the document formats at the given indices. m_lastTextPf starts
    // there too, so input without text still yields a trailing paragraph format.
    Reader(std::string_view rtf, TextDocument& document, int charFormat, int paraFormat)
        : m_in(rtf)
        , m_document(document)
    {
        GroupState base;
        base.cf = document.CharFormats()[charFormat];
        base.pf = document.ParaFormats()[paraFormat];
        m_baseCf = base.cf;
        m_basePf = base.pf;
        m_lastTextPf = base.pf;
        m_stack.push_back(base);
    }

    void Read(Fragment& out);

private:
    GroupState& State() { return m_stack.back(); }
    void ControlWord(const std::string& word, bool hasParameter, long parameter);
    void Character(wchar_t c);
    void FlushBytes();
    void Text(wchar_t c);
    void Mark();
    void EndTableEntry();

    std::string_view m_in;
    size_t m_at = 0;
    TextDocument& m_document;
    std::vector<GroupState> m_stack;
    CharFormat m_baseCf;
    ParaFormat m_basePf;
    std::map<int, FontEntry> m_fonts;
    // Indexed by \cf and \cb numbers, in table order; m_colorAuto runs in parallel.
    std::vector<COLORREF> m_colors;   // table entries; kAutoColor for an empty one
    std::vector<bool> m_colorAuto;
    // Components of the colour entry being read; -1 means not yet given.
    int m_red = -1, m_green = -1, m_blue = -1;
    int m_defaultFont = 0;
    UINT m_codePage = 1252;
    std::string m_bytes;              // \'hh bytes waiting to be decoded together
    std::wstring m_tableText;
    int m_skipCharacters = 0;         // after \uN
    wchar_t m_highSurrogate = 0;
    bool m_ignorableNext = false;     // after \*
    Fragment* m_out = nullptr;
    // The paragraph format in force at the last character read: the last
    // paragraph's, which no mark carries.
    ParaFormat m_lastTextPf;
};

// One pass: braces push and pop group states, backslashes start control words or symbols, bytes of
// 0x80 and above wait in m_bytes for decoding, and other printable bytes are characters.
void Reader::Read(Fragment& out)
{
    m_out = &out;
    constexpr size_t kMaxDepth = 256;
    size_t skippedDepth = 0; // groups deeper than the limit are read as plain text of the group above
    while (m_at < m_in.size()) {
        const char c = m_in[m_at++];
        if (c == '{') {
            FlushBytes();
            // Beyond 256 open groups no state is pushed; skippedDepth counts these braces so their
            // closing braces pop nothing.
            if (m_stack.size() >= kMaxDepth) {
                ++skippedDepth;
                continue;
            }
            m_stack.push_back(State());
            continue;
        }
        if (c == '}') {
            FlushBytes();
            if (skippedDepth) {
                --skippedDepth;
                continue;
            }
            // An unfinished font or colour entry is dropped when its group closes.
            if (State().destination == Destination::FontTable || State().destination == Destination::ColorTable)
                m_tableText.clear();
            // The base state is never popped, so a stray '}' cannot empty the stack.
            if (m_stack.size() > 1)
                m_stack.pop_back();
            m_ignorableNext = false;
            continue;
        }
        if (c == '\\') {
            if (m_at >= m_in.size())
                break;
            const char next = m_in[m_at];
            if (std::isalpha(static_cast<unsigned char>(next))) {
                std::string word;
                // A control word is up to 32 letters; longer ones are split, and the rest is read
                // as text.
                while (m_at < m_in.size() && std::isalpha(static_cast<unsigned char>(m_in[m_at])) && word.size() < 32)
                    word.push_back(m_in[m_at++]);
                bool negative = false;
                bool hasParameter = false;
                long parameter = 0;
                if (m_at < m_in.size() && m_in[m_at] == '-') {
                    negative = true;
                    ++m_at;
                }
                // Only the first nine digits are kept, so the value cannot overflow; later digits
                // are consumed but ignored. "\fs24 " gives word "fs", parameter 24, and the space
                // is eaten.
                int digits = 0;
                while (m_at < m_in.size() && std::isdigit(static_cast<unsigned char>(m_in[m_at]))) {
                    if (digits++ < 9)
                        parameter = parameter * 10 + (m_in[m_at] - '0');
                    hasParameter = true;
                    ++m_at;
                }
                if (negative)
                    parameter = -parameter;
                if (m_at < m_in.size() && m_in[m_at] == ' ')
                    ++m_at; // the delimiter belongs to the word
                if (word != "'")
                    FlushBytes();
                // Bytes waiting from \'hh or high bytes are decoded before the word runs, under
                // the font that was in force when they were read.
                ControlWord(word, hasParameter, parameter);
                continue;
            }
            ++m_at;
            switch (next) {
            case '\'': {
                // A byte in the current code page, as two hexadecimal digits.
                int value = 0, digits = 0;
                // Reads at most two hex digits; "\'e9" gives 14 * 16 + 9 = 233.
                while (digits < 2 && m_at < m_in.size() && std::isxdigit(static_cast<unsigned char>(m_in[m_at]))) {
                    const char h = m_in[m_at++];
                    value = value * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
                    ++digits;
                }
                if (m_skipCharacters > 0) {
                    --m_skipCharacters;
                    break;
                }
                m_bytes.push_back(static_cast<char>(value));
                break;
            }
            case '*':
                m_ignorableNext = true;
                break;
            case '~':
                FlushBytes();
                Character(0xA0);
                break;
            case '_':
                FlushBytes();
                Character(0x2011);
                break;
            case '-':
                break; // optional hyphen
            case '\r':
            case '\n':
                FlushBytes();
                Mark(); // "\" before a line end is \par
                break;
            default:
                FlushBytes();
                Character(static_cast<unsigned char>(next));
                break;
            }
            continue;
        }
        // Raw control bytes are not text (a raw tab is a tab).
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            continue;
        if (static_cast<unsigned char>(c) >= 0x80) {
            if (m_skipCharacters > 0) {
                --m_skipCharacters;
                continue;
            }
            m_bytes.push_back(c);
            continue;
        }
        FlushBytes();
        Character(static_cast<unsigned char>(c));
    }
    FlushBytes();
    // The last paragraph has no mark, so its format is stored apart from the fragment's
    // paraFormats.
    out.trailingParaFormat = m_document.ParaFormats().Intern(m_lastTextPf);
}

void Reader::FlushBytes()
{
    if (m_bytes.empty())
        return;
    UINT codePage = m_codePage;
    // The code page follows the character set of the group's font, or of the \deff font when the
    // group names none, and falls back to \ansicpg.
    auto font = m_fonts.find(State().fontNumber >= 0 ? State().fontNumber : m_defaultFont);
    if (font != m_fonts.end())
        codePage = CodePageOfCharSet(font->second.charSet, m_codePage);
    // Only text and font names are decoded; bytes in other destinations are dropped.
    if (State().destination == Destination::Text || State().destination == Destination::FontTable) {
        std::wstring wide;
        // The first call measures the UTF-16 length, the second fills a buffer of that size; a
        // count of zero means the conversion failed.
        const int count = MultiByteToWideChar(codePage, 0, m_bytes.data(), static_cast<int>(m_bytes.size()), nullptr, 0);
        if (count > 0) {
            wide.resize(static_cast<size_t>(count));
            MultiByteToWideChar(codePage, 0, m_bytes.data(), static_cast<int>(m_bytes.size()), wide.data(), count);
        } else {
            // Bytes the code page does not know are taken as Latin-1.
            for (char b : m_bytes)
                wide.push_back(static_cast<unsigned char>(b));
        }
        m_bytes.clear();
        for (wchar_t w : wide)
            Character(w);
    }
    m_bytes.clear();
}

void Reader::Character(wchar_t c)
{
    if (m_skipCharacters > 0) {
        --m_skipCharacters;
        return;
    }
    switch (State().destination) {
    case Destination::Text:
        Text(c);
        break;
    case Destination::FontTable:
        // ';' ends a font entry; other characters build up its name.
        if (c == L';')
            EndTableEntry();
        else
            m_tableText.push_back(c);
        break;
    case Destination::ColorTable:
        // A colour entry's components come as control words, so only its ';' matters here.
        if (c == L';')
            EndTableEntry();
        break;
    default:
        break;
    }
}

void Reader::EndTableEntry()
{
    if (State().destination == Destination::FontTable) {
        if (State().fontNumber >= 0) {
            std::wstring name = m_tableText;
            // Leading spaces are dropped, and the name is cut to LF_FACESIZE - 1 characters so it
            // fits the face array with its NUL.
            while (!name.empty() && name.front() == L' ')
                name.erase(name.begin());
            m_fonts[State().fontNumber].name = name.substr(0, LF_FACESIZE - 1);
        }
        m_tableText.clear();
    } else {
        // An entry with no component, such as the empty first entry of ";\red255;", is automatic;
        // a missing component counts as 0, so "\red255;" gives RGB(255, 0, 0).
        const bool automatic = m_red < 0 && m_green < 0 && m_blue < 0;
        m_colors.push_back(RGB(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)));
        m_colorAuto.push_back(automatic);
        m_red = m_green = m_blue = -1;
    }
}

void Reader::Text(wchar_t c)
{
    // Line ends are marks only through \par; NUL is no character.
    if (c == 0 || c == L'\r' || c == L'\n')
        return;
    // \u values are UTF-16 units: a pair makes one character here.
    if (c >= 0xD800 && c <= 0xDBFF) {
        m_highSurrogate = c;
        return;
    }
    // A low surrogate with no high surrogate pending is dropped.
    if (c >= 0xDC00 && c <= 0xDFFF) {
        if (!m_highSurrogate)
            return;
        c = static_cast<wchar_t>(0x10000 + ((m_highSurrogate - 0xD800) << 10) + (c - 0xDC00));
    }
    // Any character other than a high surrogate ends a pending pair.
    m_highSurrogate = 0;
    m_lastTextPf = State().pf;
    const int format = m_document.CharFormats().Intern(State().cf);
    m_out->text.push_back(c);
    // A character whose interned format index matches the last run's lengthens that run instead of
    // starting a new one.
    if (!m_out->runs.empty() && m_out->runs.back().format == format)
        ++m_out->runs.back().length;
    else
        m_out->runs.push_back({1, format});
}

void Reader::Mark()
{
    if (State().destination != Destination::Text)
        return;
    const int format = m_document.CharFormats().Intern(State().cf);
    // The paragraph mark is stored as '\r' in the text with the current character format, and its
    // paragraph format goes to paraFormats, one for each mark.
    m_out->text.push_back(L'\r');
    if (!m_out->runs.empty() && m_out->runs.back().format == format)
        ++m_out->runs.back().length;
    else
        m_out->runs.push_back({1, format});
    m_out->paraFormats.push_back(m_document.ParaFormats().Intern(State().pf));
    m_lastTextPf = State().pf;
}

void Reader::ControlWord(const std::string& word, bool hasParameter, long parameter)
{
    GroupState& state = State();
    // The \* flag applies only to the control word right after it, so it is read and cleared here.
    const bool ignorable = m_ignorableNext;
    m_ignorableNext = false;
    // A word with no parameter or a nonzero one switches on: "\b" and "\b1" set bold, "\b0" clears
    // it.
    const bool on = !hasParameter || parameter != 0;
    const long p = parameter;
    // Limits twips to ±316800, ten times 31680.
    auto clampTwips = [](long value) { return static_cast<LONG>(std::clamp<long>(value, -31680 * 10, 31680 * 10)); };

    // Destinations.
    if (word == "fonttbl") {
        // These destination words change only the current group, which normally opened just before
        // them; the destination ends with its '}'.
        state.destination = Destination::FontTable;
        return;
    }
    if (word == "colortbl") {
        state.destination = Destination::ColorTable;
        return;
    }
    static const char* const kSkipped[] = {
        "info", "stylesheet", "pict", "object", "header", "footer", "headerl", "headerr", "headerf", "footerl",
        "footerr", "footerf", "footnote", "annotation", "xe", "tc", "bkmkstart", "bkmkend", "listtable",
        "listoverridetable", "rsidtbl", "generator", "themedata", "colorschememapping", "latentstyles",
        "datastore", "filetbl", "revtbl", "author", "operator", "title", "subject", "keywords", "comment",
    };
    for (const char* skipped : kSkipped) {
        if (word == skipped) {
            state.destination = Destination::Skip;
            return;
        }
    }
    if (word == "fldinst") {
        state.destination = Destination::FieldInstruction;
        return;
    }
    // Field groups stay in the text, so a field's result is read as ordinary text while its
    // instruction is skipped.
    if (word == "fldrslt" || word == "field")
        return;

    // Document settings and tables.
    if (word == "ansicpg" && hasParameter && p > 0) {
        m_codePage = static_cast<UINT>(p);
        return;
    }
    if (word == "deff" && hasParameter) {
        m_defaultFont = static_cast<int>(p);
        return;
    }
    if (state.destination == Destination::FontTable) {
        if (word == "f" && hasParameter) {
            state.fontNumber = static_cast<int>(p);
            // A new font number gets an empty entry, and any name text gathered so far is dropped.
            m_fonts[state.fontNumber];
            m_tableText.clear();
        } else if (word == "fcharset" && state.fontNumber >= 0) {
            m_fonts[state.fontNumber].charSet = static_cast<BYTE>(p);
        }
        return;
    }
    if (state.destination == Destination::ColorTable) {
        if (word == "red")
            m_red = static_cast<int>(std::clamp<long>(p, 0, 255));
        else if (word == "green")
            m_green = static_cast<int>(std::clamp<long>(p, 0, 255));
        else if (word == "blue")
            m_blue = static_cast<int>(std::clamp<long>(p, 0, 255));
        return;
    }
    if (state.destination != Destination::Text) {
        if (word == "u" || word == "uc")
            ; // fall through to keep the skip count right
        else
            return;
    }

    // Characters.
    if (word == "par" || word == "line" || word == "sect" || word == "page") {
        Mark();
        return;
    }
    if (word == "tab") {
        Character(L'\t');
        return;
    }
    if (word == "u" && hasParameter) {
        long value = p < 0 ? p + 65536 : p;
        Character(static_cast<wchar_t>(std::clamp<long>(value, 0, 0xFFFF)));
        // Set after the character is handled, so the character itself is not counted as a
        // fallback.
        m_skipCharacters = state.unicodeSkip;
        return;
    }
    if (word == "uc") {
        state.unicodeSkip = static_cast<int>(std::clamp<long>(p, 0, 8));
        return;
    }
    static const std::pair<const char*, wchar_t> kSymbols[] = {
        {"emdash", 0x2014}, {"endash", 0x2013}, {"bullet", 0x2022}, {"lquote", 0x2018}, {"rquote", 0x2019},
        {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002},
    };
    for (const auto& [name, symbol] : kSymbols) {
        if (word == name) {
            Character(symbol);
            return;
        }
    }

    // Character formats.
    CharFormat& cf = state.cf;
    auto setEffect = [&](DWORD effect, bool value) { cf.effects = value ? (cf.effects | effect) : (cf.effects & ~effect); };
    if (word == "plain") {
        // \plain goes back to the base character format, with the face of the \deff font when the
        // table names it.
        cf = m_baseCf;
        auto font = m_fonts.find(m_defaultFont);
        if (font != m_fonts.end() && !font->second.name.empty())
            cf.face = font->second.name;
    } else if (word == "b") {
        cf.weight = on ? FW_BOLD : FW_NORMAL;
    } else if (word == "i") {
        setEffect(CFE_ITALIC, on);
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw") {
        setEffect(CFE_UNDERLINE, on);
        cf.underlineType = word == "uldb" ? CFU_UNDERLINEDOUBLE : CFU_UNDERLINE;
    } else if (word == "ulnone") {
        setEffect(CFE_UNDERLINE, false);
    } else if (word == "strike") {
        setEffect(CFE_STRIKEOUT, on);
    } else if (word == "fs" && hasParameter && p > 0) {
        // \fs is in half points and height in twips: "\fs24" gives 240 twips. Values are kept
        // between 20 twips and the services' largest size.
        cf.height = static_cast<LONG>(std::clamp<long>(p * 10, 20, yHeightCharPtsMost * 20));
    } else if (word == "f" && hasParameter) {
        state.fontNumber = static_cast<int>(p);
        auto font = m_fonts.find(state.fontNumber);
        if (font != m_fonts.end()) {
            cf.face = font->second.name;
            cf.charSet = font->second.charSet;
        }
    } else if (word == "cf") {
        // Index 0, an index past the table or an automatic entry gives automatic colour.
        const size_t index = static_cast<size_t>(std::max<long>(p, 0));
        if (index < m_colors.size() && !m_colorAuto[index]) {
            cf.color = m_colors[index];
            cf.effects &= ~CFE_AUTOCOLOR;
        } else {
            cf.effects |= CFE_AUTOCOLOR;
        }
    } else if (word == "cb" || word == "highlight") {
        const size_t index = static_cast<size_t>(std::max<long>(p, 0));
        // For the background colour, index 0 is always automatic.
        if (index > 0 && index < m_colors.size() && !m_colorAuto[index]) {
            cf.backColor = m_colors[index];
            cf.effects &= ~CFE_AUTOBACKCOLOR;
        } else {
            cf.effects |= CFE_AUTOBACKCOLOR;
        }
    } else if (word == "super") {
        setEffect(CFE_SUPERSCRIPT, on);
        setEffect(CFE_SUBSCRIPT, false);
    } else if (word == "sub") {
        setEffect(CFE_SUBSCRIPT, on);
        setEffect(CFE_SUPERSCRIPT, false);
    } else if (word == "nosupersub") {
        setEffect(CFE_SUBSCRIPT | CFE_SUPERSCRIPT, false);
    } else if (word == "up") {
        cf.offset = clampTwips(hasParameter ? p * 10 : 60);
    } else if (word == "dn") {
        cf.offset = clampTwips(-(hasParameter ? p * 10 : 60));
    }
    // Paragraph formats.
    else if (word == "pard") {
        state.pf = m_basePf;
    } else if (word == "ql") {
        state.pf.alignment = PFA_LEFT;
    } else if (word == "qc") {
        state.pf.alignment = PFA_CENTER;
    } else if (word == "qr") {
        state.pf.alignment = PFA_RIGHT;
    } else if (word == "qj") {
        state.pf.alignment = PFA_JUSTIFY;
    } else if (word == "li") {
        // \li indents every line; \fi moves the first line from there.
        const LONG firstOffset = -state.pf.offset;
        // startIndent holds the first line and offset the other lines relative to it; the \fi
        // value is -offset. With "\fi-360\li720" in either order, startIndent ends at 360 and
        // offset at 360, so later lines sit at 720.
        state.pf.startIndent = clampTwips(p + firstOffset);
        state.pf.offset = -firstOffset;
    } else if (word == "fi") {
        const LONG left = state.pf.startIndent + state.pf.offset;
        state.pf.startIndent = clampTwips(left + p);
        state.pf.offset = clampTwips(-p);
    } else if (word == "ri") {
        state.pf.rightIndent = clampTwips(p);
    } else if (word == "tx" && hasParameter) {
        // Tab stops past MAX_TAB_STOPS are ignored, and each stop is at least 1 twip.
        if (state.pf.tabs.size() < MAX_TAB_STOPS)
            state.pf.tabs.push_back(std::clamp<LONG>(clampTwips(p), 1, 31680 * 10));
    } else if (word == "rtlpar") {
        state.pf.effects |= PFE_RTLPARA;
    } else if (word == "ltrpar") {
        state.pf.effects &= ~PFE_RTLPARA;
    } else if (ignorable) {
        // An unknown destination marked ignorable is skipped whole.
        state.destination = Destination::Skip;
    }
}

} // namespace

bool ReadRtf(std::string_view rtf, TextDocument& document, int charFormat, int paraFormat, Fragment& out)
{
    size_t start = 0;
    // Leading whitespace is skipped before the "{\rtf" check; the reader starts at that brace, so
    // the document's outer group is pushed on top of the base state.
    while (start < rtf.size() && (rtf[start] == ' ' || rtf[start] == '\r' || rtf[start] == '\n' || rtf[start] == '\t'))
        ++start;
    if (rtf.substr(start, 5) != "{\\rtf")
        return false;
    Reader reader(rtf.substr(start), document, charFormat, paraFormat);
    reader.Read(out);
    return true;
}

} // namespace win32::richedit
