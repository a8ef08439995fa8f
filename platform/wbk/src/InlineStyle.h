// An element's style attribute as a list of declarations, for scripts that
// read and write single properties through element.style.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace wbk {

class InlineStyle {
public:
    explicit InlineStyle(const std::string& attribute);

    // The value of a property (lower-case name), empty when not set.
    std::string Get(const std::string& name) const;
    // Sets a property; an empty value removes it. Returns whether the
    // declarations changed.
    bool Set(const std::string& name, const std::string& value);

    // The declarations as attribute text ("a: 1; b: 2").
    std::string ToString() const;

private:
    std::vector<std::pair<std::string, std::string>> m_declarations;
};

} // namespace wbk
