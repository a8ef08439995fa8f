#include "advapi/RegistryTree.h"

#include <winreg.h>

#include <cwctype>

namespace win32 {

namespace {

constexpr std::string_view kSignature = "WINE REGISTRY Version 2";
constexpr std::string_view kRelativeTo = ";; All keys relative to ";
// Deeper paths than Windows allows are no key of a real hive.
constexpr size_t kDeepestKey = 512;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads one character of raw text as UTF-8; a byte that starts no valid
// sequence stands for itself.
char32_t DecodeUtf8(std::string_view text, size_t& pos)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 1;
    if (length == 1 || pos + length > text.size()) {
        ++pos;
        return lead;
    }
    char32_t code = lead & (0x3F >> (length - 1));
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return lead;
        }
        code = (code << 6) | (byte(pos + i) & 0x3F);
    }
    pos += length;
    return code;
}

void AppendUtf16(std::u16string& out, char32_t code)
{
    if (code >= 0x10000 && code <= 0x10FFFF) {
        code -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(code));
    }
}

// Reads an escaped text from pos up to an unescaped end character (not
// consumed), as UTF-16 units. False when the line ends first.
bool ParseEscaped(std::string_view line, size_t& pos, char end, std::u16string& out)
{
    static const char kEscapes[][2] = { { 'a', '\a' }, { 'b', '\b' }, { 'e', 0x1B }, { 'f', '\f' },
                                        { 'n', '\n' }, { 'r', '\r' }, { 't', '\t' }, { 'v', '\v' } };
    out.clear();
    while (pos < line.size()) {
        char c = line[pos];
        if (c == end)
            return true;
        if (c != '\\') {
            AppendUtf16(out, DecodeUtf8(line, pos));
            continue;
        }
        if (++pos == line.size())
            return false;
        c = line[pos++];
        if (c == 'x') {
            // Up to four hexadecimal digits make one UTF-16 unit.
            unsigned value = 0;
            int digits = 0;
            for (; digits < 4 && pos < line.size() && HexDigit(line[pos]) >= 0; ++digits)
                value = value * 16 + static_cast<unsigned>(HexDigit(line[pos++]));
            out.push_back(digits ? static_cast<char16_t>(value) : u'x');
        } else if (c >= '0' && c <= '7') {
            unsigned value = static_cast<unsigned>(c - '0');
            for (int digits = 1; digits < 3 && pos < line.size() && line[pos] >= '0' && line[pos] <= '7'; ++digits)
                value = value * 8 + static_cast<unsigned>(line[pos++] - '0');
            out.push_back(static_cast<char16_t>(value));
        } else {
            char16_t unit = static_cast<unsigned char>(c);
            for (const auto& escape : kEscapes)
                unit = escape[0] == c ? static_cast<char16_t>(escape[1]) : unit;
            out.push_back(unit);
        }
    }
    return false;
}

// UTF-16 units as the platform's wide text (pairs joined).
std::wstring WideOf(const std::u16string& units)
{
    std::wstring text;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t unit = units[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
            unit = 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00);
        text.push_back(static_cast<wchar_t>(unit));
    }
    return text;
}

// A string value's data: its UTF-16 units, little-endian, and a NUL.
std::vector<BYTE> StringData(const std::u16string& units)
{
    std::vector<BYTE> data;
    data.reserve((units.size() + 1) * 2);
    for (char16_t unit : units) {
        data.push_back(static_cast<BYTE>(unit & 0xFF));
        data.push_back(static_cast<BYTE>(unit >> 8));
    }
    data.push_back(0);
    data.push_back(0);
    return data;
}

bool StartsWith(std::string_view text, size_t pos, std::string_view prefix)
{
    return text.substr(pos, prefix.size()) == prefix;
}

// Reads hexadecimal digits (at most eight) up to a non-digit.
bool ParseHexNumber(std::string_view line, size_t& pos, DWORD& value)
{
    value = 0;
    size_t start = pos;
    while (pos < line.size() && HexDigit(line[pos]) >= 0 && pos - start < 8)
        value = value * 16 + static_cast<DWORD>(HexDigit(line[pos++]));
    return pos > start;
}

// The lines of the text, one at a time, with the continuation of hex data.
class LineReader {
public:
    explicit LineReader(std::string_view text)
        : m_text(text)
    {
    }
    bool Next(std::string_view& line)
    {
        if (m_pos >= m_text.size())
            return false;
        size_t end = m_text.find('\n', m_pos);
        if (end == std::string_view::npos)
            end = m_text.size();
        line = m_text.substr(m_pos, end - m_pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_pos = end + 1;
        ++m_number;
        return true;
    }
    size_t Number() const { return m_number; }

private:
    std::string_view m_text;
    size_t m_pos = 0;
    size_t m_number = 0;
};

// Reads "xx,xx,...": bytes separated by commas, where a line may end with a
// backslash after a comma and go on in the next line.
bool ParseHexBytes(std::string_view line, size_t pos, LineReader& lines, std::vector<BYTE>& data)
{
    for (;;) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
        if (pos == line.size())
            return true;
        if (line[pos] == '\\' && pos + 1 == line.size()) {
            if (!lines.Next(line))
                return false;
            pos = 0;
            continue;
        }
        if (pos + 1 >= line.size() || HexDigit(line[pos]) < 0 || HexDigit(line[pos + 1]) < 0)
            return false;
        data.push_back(static_cast<BYTE>(HexDigit(line[pos]) * 16 + HexDigit(line[pos + 1])));
        pos += 2;
        if (pos < line.size() && line[pos] == ',')
            ++pos;
        else if (pos < line.size() && line[pos] != '\\' && line[pos] != ' ')
            return false;
    }
}

// Reads what follows "name=": a string, str(N), dword or hex(N) value.
bool ParseData(std::string_view line, size_t pos, LineReader& lines, RegistryValue& value)
{
    std::u16string text;
    if (StartsWith(line, pos, "\"")) {
        value.type = REG_SZ;
        ++pos;
        if (!ParseEscaped(line, pos, '"', text))
            return false;
        value.data = StringData(text);
        return true;
    }
    if (StartsWith(line, pos, "str(")) {
        pos += 4;
        if (!ParseHexNumber(line, pos, value.type) || !StartsWith(line, pos, "):\""))
            return false;
        pos += 3;
        if (!ParseEscaped(line, pos, '"', text))
            return false;
        value.data = StringData(text);
        return true;
    }
    if (StartsWith(line, pos, "dword:")) {
        pos += 6;
        DWORD number = 0;
        if (!ParseHexNumber(line, pos, number))
            return false;
        value.type = REG_DWORD;
        value.data = { static_cast<BYTE>(number), static_cast<BYTE>(number >> 8), static_cast<BYTE>(number >> 16),
                       static_cast<BYTE>(number >> 24) };
        return true;
    }
    if (StartsWith(line, pos, "hex:")) {
        value.type = REG_BINARY;
        return ParseHexBytes(line, pos + 4, lines, value.data);
    }
    if (StartsWith(line, pos, "hex(")) {
        pos += 4;
        if (!ParseHexNumber(line, pos, value.type) || !StartsWith(line, pos, "):"))
            return false;
        return ParseHexBytes(line, pos + 2, lines, value.data);
    }
    return false;
}

// The key a "[path] time" line names, created with its parents.
RegistryKeyNode* ParseKeyLine(std::string_view line, RegistryKeyNode& root)
{
    size_t pos = 1;
    std::u16string path;
    if (!ParseEscaped(line, pos, ']', path))
        return nullptr;
    RegistryKeyNode* node = &root;
    size_t depth = 0;
    std::wstring whole = WideOf(path);
    size_t start = 0;
    while (start <= whole.size()) {
        size_t end = whole.find(L'\\', start);
        if (end == std::wstring::npos)
            end = whole.size();
        std::wstring name = whole.substr(start, end - start);
        // An empty part (a leading, doubled or trailing separator) names no
        // key; Wine's own files never hold one.
        if (name.empty() || ++depth > kDeepestKey)
            return nullptr;
        auto& child = node->children[name];
        if (!child) {
            child = std::make_unique<RegistryKeyNode>();
            child->name = name;
        }
        node = child.get();
        start = end + 1;
    }
    return node;
}

} // namespace

std::wstring RegistryFoldCase(std::wstring_view name)
{
    std::wstring folded(name);
    for (wchar_t& c : folded)
        c = c < 128 ? static_cast<wchar_t>(c >= L'a' && c <= L'z' ? c - 32 : c) : static_cast<wchar_t>(std::towupper(c));
    return folded;
}

bool RegistryNameLess::operator()(const std::wstring& a, const std::wstring& b) const
{
    return RegistryFoldCase(a) < RegistryFoldCase(b);
}

const RegistryKeyNode* RegistryKeyNode::Child(const std::wstring& childName) const
{
    auto it = children.find(childName);
    return it == children.end() ? nullptr : it->second.get();
}

const RegistryValue* RegistryKeyNode::Value(const std::wstring& valueName) const
{
    std::wstring folded = RegistryFoldCase(valueName);
    for (const RegistryValue& value : values) {
        if (RegistryFoldCase(value.name) == folded)
            return &value;
    }
    return nullptr;
}

bool ParseWineRegistry(std::string_view text, RegistryTree& tree, std::string* problem, size_t* skipped)
{
    tree = RegistryTree();
    if (skipped)
        *skipped = 0;
    auto skip = [&] {
        if (skipped)
            ++*skipped;
    };
    LineReader lines(text);
    std::string_view line;
    if (!lines.Next(line) || line != kSignature) {
        if (problem)
            *problem = "line 1: not a Wine registry file";
        return false;
    }

    // Pass: the lines, one key after the other. Values belong to the key
    // line above them; a key line that cannot be read leaves its values
    // without a key, and they are skipped with it.
    RegistryKeyNode* key = nullptr;
    bool keyLineSeen = false;
    while (lines.Next(line)) {
        if (line.empty())
            continue;
        if (line[0] == ';') {
            if (!keyLineSeen && StartsWith(line, 0, kRelativeTo)) {
                size_t pos = kRelativeTo.size();
                std::u16string relative;
                ParseEscaped(line, pos, '\0', relative);
                // Older files say "\Machine" for "REGISTRY\Machine".
                std::wstring place = WideOf(relative);
                while (!place.empty() && place.front() == L'\\')
                    place.erase(place.begin());
                if (RegistryFoldCase(place.substr(0, 9)) != L"REGISTRY\\")
                    place = L"REGISTRY\\" + place;
                tree.relativeTo = place;
            }
            continue;
        }
        if (line[0] == '[') {
            keyLineSeen = true;
            key = ParseKeyLine(line, tree.root);
            if (!key)
                skip();
            continue;
        }
        if (line[0] == '#') {
            if (key && line == "#link")
                key->isLink = true;
            continue;
        }
        if (!key) {
            skip();
            continue;
        }

        // A value line: "name"=data or @=data.
        RegistryValue value;
        size_t pos = 0;
        std::u16string name;
        if (line[0] == '@') {
            pos = 1;
        } else if (line[0] == '"') {
            pos = 1;
            if (!ParseEscaped(line, pos, '"', name)) {
                skip();
                continue;
            }
            ++pos;
        } else {
            skip();
            continue;
        }
        if (pos >= line.size() || line[pos] != '=' || !ParseData(line, pos + 1, lines, value)) {
            skip();
            continue;
        }
        value.name = WideOf(name);
        // A name given twice keeps its last value, as loading it would.
        bool replaced = false;
        std::wstring folded = RegistryFoldCase(value.name);
        for (RegistryValue& existing : key->values) {
            if (!replaced && RegistryFoldCase(existing.name) == folded) {
                existing = std::move(value);
                replaced = true;
            }
        }
        if (!replaced)
            key->values.push_back(std::move(value));
    }
    return true;
}

} // namespace win32
