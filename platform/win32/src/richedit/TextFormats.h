// Character and paragraph formats as the text services keep them: whole
// values (every property set), interned in a table per document so that a
// run of text names its format by a small index.
//
// Character format 0 is always the host's default format: runs that were
// never given a format of their own follow the default when the host changes
// it.
#pragma once

#include <richedit.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace win32::richedit {

struct CharFormat {
    std::wstring face;
    LONG height = 200;           // twips
    LONG offset = 0;             // twips, positive raises
    DWORD effects = CFE_AUTOBACKCOLOR; // CFE_ITALIC ... CFE_LINK, CFE_AUTOCOLOR, CFE_SUBSCRIPT, CFE_SUPERSCRIPT
    COLORREF color = 0;
    COLORREF backColor = 0;      // used unless CFE_AUTOBACKCOLOR
    WORD weight = FW_NORMAL;
    BYTE charSet = DEFAULT_CHARSET;
    BYTE pitchAndFamily = 0;
    BYTE underlineType = CFU_UNDERLINE;

    bool operator==(const CharFormat& other) const = default;
    bool Bold() const { return weight >= FW_BOLD; }
};

struct ParaFormat {
    WORD alignment = PFA_LEFT;
    LONG startIndent = 0;        // twips, first line
    LONG rightIndent = 0;
    LONG offset = 0;             // twips, later lines relative to the first
    std::vector<LONG> tabs;      // twips; empty = every 720
    WORD effects = 0;            // PFE_RTLPARA

    bool operator==(const ParaFormat& other) const = default;
};

// Reads a CHARFORMATW or CHARFORMAT2W (told apart by cbSize) into a format,
// taking only the properties its mask names. False for a bad size.
bool ApplyCharFormat(const CHARFORMATW* source, CharFormat& target);
// Fills a CHARFORMAT2W (or the CHARFORMATW part of one, by cbSize) from a
// format; dwMask is left for the caller.
void FillCharFormat(const CharFormat& source, CHARFORMATW* target);
// The CFM_ bits under which two formats agree.
DWORD AgreeingCharMask(const CharFormat& a, const CharFormat& b);
// Every CFM_ bit the services keep.
constexpr DWORD kCharMaskKept = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK |
                                CFM_SIZE | CFM_FACE | CFM_OFFSET | CFM_CHARSET | CFM_COLOR | CFM_BACKCOLOR |
                                CFM_WEIGHT | CFM_UNDERLINETYPE | CFM_SUBSCRIPT;

bool ApplyParaFormat(const PARAFORMAT* source, ParaFormat& target);
void FillParaFormat(const ParaFormat& source, PARAFORMAT* target);
DWORD AgreeingParaMask(const ParaFormat& a, const ParaFormat& b);
constexpr DWORD kParaMaskKept =
    PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS | PFM_RTLPARA;

// A character as the document keeps it: a value that is not a character
// (a surrogate alone, past U+10FFFF, negative) becomes U+FFFD.
inline wchar_t ValidCharacter(wchar_t c)
{
    return (c < 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) ? static_cast<wchar_t>(0xFFFD) : c;
}

size_t HashOf(const CharFormat& format);
size_t HashOf(const ParaFormat& format);

// Interned formats of one kind. Index 0 exists from the start.
template <class Format>
class FormatTable {
public:
    FormatTable() : m_formats(1) {}

    const Format& operator[](int index) const { return m_formats[static_cast<size_t>(index)]; }
    int Count() const { return static_cast<int>(m_formats.size()); }

    // Index 0 is replaced in place (the default changed).
    void SetDefault(const Format& format) { m_formats[0] = format; }

    // The index of an equal format (0 when it equals the default), adding it
    // when there is none.
    int Intern(const Format& format)
    {
        if (format == m_formats[0])
            return 0;
        auto& bucket = m_byHash[HashOf(format)];
        for (int index : bucket)
            if (m_formats[static_cast<size_t>(index)] == format)
                return index;
        m_formats.push_back(format);
        bucket.push_back(static_cast<int>(m_formats.size() - 1));
        return bucket.back();
    }

private:
    std::vector<Format> m_formats;
    // Indices 1.. by hash; the default is compared directly, as it changes.
    std::unordered_map<size_t, std::vector<int>> m_byHash;
};

} // namespace win32::richedit
