#include "ElementQueries.h"

#include "ElementContent.h"

#include <unordered_set>

namespace wbk {

namespace {

// Splits a selector list at the commas outside brackets, parentheses and
// quotes.
std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    char quote = 0;
    for (char c : text) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(' || c == '[') {
            ++depth;
        } else if ((c == ')' || c == ']') && depth > 0) {
            --depth;
        } else if (c == ',' && depth == 0) {
            parts.push_back(current);
            current.clear();
            continue;
        }
        current.push_back(c);
    }
    parts.push_back(current);
    return parts;
}

// Brackets, parentheses and quotes must close; the layout engine's own
// parser would take "a[" for a selector.
bool IsBalanced(const std::string& text)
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

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n\f") == std::string::npos;
}

// Visits the page elements under root in document order until visit
// returns false.
template <typename Visit>
void WalkInOrder(const litehtml::element::ptr& root, Visit visit)
{
    std::vector<litehtml::element::ptr> pending{root};
    while (!pending.empty()) {
        litehtml::element::ptr el = std::move(pending.back());
        pending.pop_back();
        if (!ElementContent::IsPageElement(el.get()))
            continue;
        if (dynamic_cast<litehtml::html_tag*>(el.get()) && !visit(el))
            return;
        for (size_t i = el->get_children_count(); i-- > 0;)
            pending.push_back(el->get_child(static_cast<int>(i)));
    }
}

} // namespace

litehtml::element::ptr ElementQueries::ById(const litehtml::element::ptr& root, const std::string& id)
{
    litehtml::element::ptr found;
    if (!root || id.empty())
        return found;
    WalkInOrder(root, [&](const litehtml::element::ptr& el) {
        const char* value = el->get_attr("id");
        if (value && id == value) {
            found = el;
            return false;
        }
        return true;
    });
    return found;
}

bool ElementQueries::Select(const litehtml::element::ptr& scope, const std::string& selectors, bool includeScope,
                            bool firstOnly, std::vector<litehtml::element::ptr>& found)
{
    found.clear();
    if (!scope)
        return true;
    std::unordered_set<const litehtml::element*> matches;
    for (const std::string& text : SplitList(selectors)) {
        if (IsBlank(text) || !IsBalanced(text))
            return false;
        litehtml::css_selector selector(nullptr, "");
        if (!selector.parse(text))
            return false;
        for (const litehtml::element::ptr& el : scope->select_all(selector))
            matches.insert(el.get());
    }
    if (matches.empty())
        return true;
    WalkInOrder(scope, [&](const litehtml::element::ptr& el) {
        if ((includeScope || el != scope) && matches.count(el.get())) {
            found.push_back(el);
            if (firstOnly)
                return false;
        }
        return true;
    });
    return true;
}

} // namespace wbk
