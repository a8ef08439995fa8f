#include "CssText.h"

namespace wbk {

std::vector<std::string> CssText::Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string current;
    std::string open;
    char quote = 0;
    for (char c : text) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(' || c == '[') {
            open.push_back(c);
        } else if ((c == ')' || c == ']') && !open.empty()) {
            open.pop_back();
        } else if (c == separator && open.empty()) {
            parts.push_back(current);
            current.clear();
            continue;
        }
        current.push_back(c);
    }
    parts.push_back(current);
    return parts;
}

bool CssText::IsBalanced(const std::string& text)
{
    std::string open;
    char quote = 0;
    for (char c : text) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(' || c == '[') {
            open.push_back(c);
        } else if (c == ')' || c == ']') {
            if (open.empty() || open.back() != (c == ')' ? '(' : '['))
                return false;
            open.pop_back();
        }
    }
    return !quote && open.empty();
}

std::string CssText::Trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r\n\f");
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(" \t\r\n\f");
    return text.substr(first, last - first + 1);
}

} // namespace wbk
