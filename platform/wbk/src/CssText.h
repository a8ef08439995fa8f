// Reading the structure of small pieces of CSS text that scripts hand in:
// style declarations and selector lists. Separators count only outside
// quotes, parentheses and brackets, so url(a;b), "a,b" and [x="a,b"] stay
// whole.
#pragma once

#include <string>
#include <vector>

namespace wbk {

class CssText {
public:
    // The parts of text between the separators at its top level.
    static std::vector<std::string> Split(const std::string& text, char separator);

    // Whether every quote, parenthesis and bracket closes, in order.
    static bool IsBalanced(const std::string& text);

    // The text without the white space at its ends.
    static std::string Trimmed(const std::string& text);
};

} // namespace wbk
