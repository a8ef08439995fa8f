// Declarations end at a semicolon outside parentheses and quotes (so
// url(a;b) and "a;b" stay whole); the name ends at the first colon. A
// declaration without a colon or a name is dropped, as CSS drops it.
#include "InlineStyle.h"

#include <cctype>

namespace wbk {

namespace {

std::string Trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r\n\f");
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(" \t\r\n\f");
    return text.substr(first, last - first + 1);
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A value that would end its declaration early is not a value: it could
// smuggle further declarations into the attribute.
bool EndsDeclarationEarly(const std::string& value)
{
    int depth = 0;
    char quote = 0;
    for (char c : value) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (c == ';' && depth == 0) {
            return true;
        }
    }
    return quote != 0 || depth != 0;
}

} // namespace

InlineStyle::InlineStyle(const std::string& attribute)
{
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    char quote = 0;
    for (char c : attribute) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (c == ';' && depth == 0) {
            parts.push_back(current);
            current.clear();
            continue;
        }
        current.push_back(c);
    }
    parts.push_back(current);
    for (const std::string& part : parts) {
        size_t colon = part.find(':');
        if (colon == std::string::npos)
            continue;
        std::string name = Lower(Trimmed(part.substr(0, colon)));
        std::string value = Trimmed(part.substr(colon + 1));
        if (!name.empty() && !value.empty())
            Set(name, value);
    }
}

std::string InlineStyle::Get(const std::string& name) const
{
    for (const auto& [key, value] : m_declarations) {
        if (key == name)
            return value;
    }
    return {};
}

bool InlineStyle::Set(const std::string& name, const std::string& rawValue)
{
    std::string value = Trimmed(rawValue);
    if (EndsDeclarationEarly(value) || name.find_first_of(":;") != std::string::npos)
        return false;
    for (auto it = m_declarations.begin(); it != m_declarations.end(); ++it) {
        if (it->first != name)
            continue;
        if (value.empty()) {
            m_declarations.erase(it);
            return true;
        }
        if (it->second == value)
            return false;
        it->second = value;
        return true;
    }
    if (value.empty() || name.empty())
        return false;
    m_declarations.emplace_back(name, value);
    return true;
}

std::string InlineStyle::ToString() const
{
    std::string text;
    for (const auto& [name, value] : m_declarations) {
        if (!text.empty())
            text += "; ";
        text += name + ": " + value;
    }
    return text;
}

} // namespace wbk
