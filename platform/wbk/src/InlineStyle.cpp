// Declarations end at a semicolon at the top level of the text (CssText);
// the name ends at the first colon. A declaration without a colon or a
// name is dropped, as CSS drops it.
#include "InlineStyle.h"

#include "CssText.h"
#include "WideText.h"

namespace wbk {

namespace {

// A value that would end its declaration early is not a value: it could
// smuggle further declarations into the attribute.
bool EndsDeclarationEarly(const std::string& value)
{
    return !CssText::IsBalanced(value) || CssText::Split(value, ';').size() > 1;
}

} // namespace

InlineStyle::InlineStyle(const std::string& attribute)
{
    for (const std::string& part : CssText::Split(attribute, ';')) {
        size_t colon = part.find(':');
        if (colon == std::string::npos)
            continue;
        std::string name = LowerAscii(CssText::Trimmed(part.substr(0, colon)));
        std::string value = CssText::Trimmed(part.substr(colon + 1));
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
    std::string value = CssText::Trimmed(rawValue);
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
