#include "CssText.h"

namespace wbk {

namespace {

// Walks text keeping track of quotes, parentheses and brackets: visit gets
// each character and whether it stands at the top level. Returns whether
// everything that opened closed, in order.
template <typename Visit>
bool Walk(const std::string& text, Visit visit)
{
    std::string open;
    char quote = 0;
    bool matched = true;
    for (char c : text) {
        bool topLevel = false;
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(' || c == '[') {
            open.push_back(c);
        } else if (c == ')' || c == ']') {
            if (open.empty() || open.back() != (c == ')' ? '(' : '['))
                matched = false;
            if (!open.empty())
                open.pop_back();
        } else {
            topLevel = open.empty();
        }
        visit(c, topLevel);
    }
    return matched && !quote && open.empty();
}

} // namespace

std::vector<std::string> CssText::Split(const std::string& text, char separator)
{
    std::vector<std::string> parts(1);
    Walk(text, [&](char c, bool topLevel) {
        if (topLevel && c == separator)
            parts.emplace_back();
        else
            parts.back().push_back(c);
    });
    return parts;
}

bool CssText::IsBalanced(const std::string& text)
{
    return Walk(text, [](char, bool) {});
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
