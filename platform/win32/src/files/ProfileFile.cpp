/*
 * Holds an INI file as a vector of lines, each keeping its own ending, plus a flag for a UTF-8
 * BOM, so Serialize gives back the input byte for byte until something changes. Every query and
 * edit first asks FindSection for the range from a header to the next header, then scans that
 * range for entry lines. Section and key names are trimmed of blanks and tabs and compared
 * ignoring case, and only the first section and first key that match are ever read or changed.
 * Edits insert CRLF-ended lines, placed before a section's trailing blank lines.
 */
#include "files/ProfileFile.h"

#include "text/TextCodec.h"

namespace win32 {

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";
constexpr char kCrLf[] = "\r\n";

std::string Trim(const std::string& text)
{
    // Only spaces and tabs count as blanks here, and an all-blank line comes back empty.
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool IsBlank(const std::string& text)
{
    return Trim(text).empty();
}

// A section header is a line whose first non-blank character is "["; the
// name runs to the "]" (or to the end when there is none).
std::optional<std::string> HeaderName(const std::string& text)
{
    std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed[0] != '[')
        return std::nullopt;
    size_t close = trimmed.find(']');
    // "[ name ] x" gives "name", "[abc" gives "abc", and "[]" is a header whose name is empty.
    return Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

bool IsComment(const std::string& text)
{
    std::string trimmed = Trim(text);
    // Only ";" starts a comment, so a line starting with "#" is an entry.
    return !trimmed.empty() && trimmed[0] == ';';
}

// The key of an entry line: the text before "=", or the whole line when it
// has no "=".
std::string KeyOf(const std::string& text)
{
    size_t equals = text.find('=');
    // The first "=" splits, so "a = b = c" has key "a".
    return Trim(equals == std::string::npos ? text : text.substr(0, equals));
}

bool IsEntry(const std::string& text)
{
    // Any line that is not blank, a comment or a header is an entry, with or without "=".
    return !IsBlank(text) && !IsComment(text) && !HeaderName(text);
}

// Only an entry with "=" is a key that has a value: a line without one is
// listed with the section's entries, but neither among its keys nor as a
// value.
bool HasValue(const std::string& text)
{
    return text.find('=') != std::string::npos;
}

std::string Unquote(std::string value)
{
    // Quotes go only when both ends carry the same one: "\"x\"" gives x, while "'x\"" and a lone
    // "\"" stay unchanged.
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

ProfileFile::ProfileFile(const std::string& bytes)
{
    size_t start = 0;
    if (bytes.rfind(kBom, 0) == 0) {
        m_hasBom = true;
        start = 3;
    }
    // A line ends at LF, at CR LF, or at a CR on its own: Windows splits
    // the lines of a file saved by an old Mac editor too.
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        Line line;
        if (end == std::string::npos) {
            line.text = bytes.substr(start);
            start = bytes.size();
        } else {
            size_t next = end + 1;
            // "a\r\r\nb" splits into "a" ending "\r", "" ending "\r\n" and "b" with no ending;
            // bytes ending in a newline add no empty last line.
            if (bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n')
                ++next;
            line.text = bytes.substr(start, end - start);
            line.ending = bytes.substr(end, next - end);
            start = next;
        }
        m_lines.push_back(std::move(line));
    }
}

std::string ProfileFile::Serialize() const
{
    std::string bytes = m_hasBom ? kBom : "";
    for (const Line& line : m_lines)
        bytes += line.text + line.ending;
    return bytes;
}

std::vector<std::string> ProfileFile::SectionNames() const
{
    std::vector<std::string> names;
    for (const Line& line : m_lines) {
        auto name = HeaderName(line.text);
        if (!name)
            continue;
        // Headers repeated with different case are listed once, with the first spelling.
        bool seen = false;
        for (const auto& known : names)
            seen = seen || EqualIgnoringCase(known, *name);
        if (!seen)
            names.push_back(*name);
    }
    return names;
}

std::optional<ProfileFile::Range> ProfileFile::FindSection(const std::string& section) const
{
    std::string wanted = Trim(section);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        auto name = HeaderName(m_lines[i].text);
        if (!name || !EqualIgnoringCase(*name, wanted))
            continue;
        // The range runs to the next header or the end of the file, so comments and blank lines
        // belong to the section above them.
        size_t end = i + 1;
        while (end < m_lines.size() && !HeaderName(m_lines[end].text))
            ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> ProfileFile::FindKey(const Range& range, const std::string& key) const
{
    std::string wanted = Trim(key);
    // A line without "=" whose whole text matches is found as well; Value then answers nothing for
    // it, and DeleteKey removes it.
    for (size_t i = range.header + 1; i < range.end; ++i)
        if (IsEntry(m_lines[i].text) && EqualIgnoringCase(KeyOf(m_lines[i].text), wanted))
            return i;
    return std::nullopt;
}

std::optional<std::vector<std::string>> ProfileFile::KeyNames(const std::string& section) const
{
    auto range = FindSection(section);
    if (!range)
        return std::nullopt;
    std::vector<std::string> keys;
    for (size_t i = range->header + 1; i < range->end; ++i)
        if (IsEntry(m_lines[i].text) && HasValue(m_lines[i].text))
            keys.push_back(KeyOf(m_lines[i].text));
    return keys;
}

std::optional<std::vector<std::string>> ProfileFile::SectionEntries(const std::string& section) const
{
    auto range = FindSection(section);
    if (!range)
        return std::nullopt;
    std::vector<std::string> entries;
    for (size_t i = range->header + 1; i < range->end; ++i) {
        const std::string& text = m_lines[i].text;
        if (!IsEntry(text))
            continue;
        size_t equals = text.find('=');
        // Entries are rebuilt, so "k = v " is listed as "k=v"; quotes are kept here, unlike Value.
        entries.push_back(equals == std::string::npos ? Trim(text)
                                                      : KeyOf(text) + "=" + Trim(text.substr(equals + 1)));
    }
    return entries;
}

std::optional<std::string> ProfileFile::Value(const std::string& section, const std::string& key) const
{
    auto range = FindSection(section);
    if (!range)
        return std::nullopt;
    auto index = FindKey(*range, key);
    if (!index)
        return std::nullopt;
    const std::string& text = m_lines[*index].text;
    size_t equals = text.find('=');
    if (equals == std::string::npos)
        return std::nullopt;
    // "k = \"a b\" " answers a b.
    return Unquote(Trim(text.substr(equals + 1)));
}

size_t ProfileFile::InsertionPoint(const Range& range) const
{
    size_t point = range.end;
    // With "[S]", "a=1", "" and then the next header, the range is 0 to 3 and the point is 2, so a
    // new key lands after "a=1" and the blank line stays between sections; the point never rises
    // above the header.
    while (point > range.header + 1 && IsBlank(m_lines[point - 1].text))
        --point;
    return point;
}

void ProfileFile::Insert(size_t index, const std::string& text)
{
    // The line before a new one must end, or the two would run together.
    if (index > 0 && m_lines[index - 1].ending.empty())
        m_lines[index - 1].ending = kCrLf;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(index), Line{text, kCrLf});
}

void ProfileFile::SetValue(const std::string& section, const std::string& key, const std::string& value)
{
    auto range = FindSection(section);
    if (!range) {
        // A new section goes at the very end of the file with no blank line before it, and its
        // names are written as given, untrimmed.
        Insert(m_lines.size(), "[" + section + "]");
        Insert(m_lines.size(), key + "=" + value);
        return;
    }
    if (auto index = FindKey(*range, key)) {
        // The key keeps its spelling in the file; only the value changes.
        m_lines[*index].text = KeyOf(m_lines[*index].text) + "=" + value;
        return;
    }
    Insert(InsertionPoint(*range), key + "=" + value);
}

void ProfileFile::DeleteKey(const std::string& section, const std::string& key)
{
    auto range = FindSection(section);
    if (!range)
        return;
    // Only the first matching line goes; a duplicate key later in the section survives.
    if (auto index = FindKey(*range, key))
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*index));
}

void ProfileFile::DeleteSection(const std::string& section)
{
    auto range = FindSection(section);
    if (!range)
        return;
    // This removes the header and everything down to the next header, comments and trailing blank
    // lines included; a later section of the same name is left.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(range->end));
}

void ProfileFile::ReplaceSection(const std::string& section, const std::vector<std::string>& lines)
{
    auto range = FindSection(section);
    if (!range) {
        Insert(m_lines.size(), "[" + section + "]");
        for (const auto& line : lines)
            Insert(m_lines.size(), line);
        return;
    }
    // With "[S]", "a=1", ";c", "" and then "[T]", the body end is 3, so "a=1" and ";c" are erased,
    // the new lines go in from index 1, and the blank line and "[T]" stay.
    size_t bodyEnd = InsertionPoint(*range);
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(range->header + 1),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(bodyEnd));
    size_t at = range->header + 1;
    // Inserting right after the header also gives a header that had no line ending a CRLF.
    for (const auto& line : lines)
        Insert(at++, line);
}

} // namespace win32
