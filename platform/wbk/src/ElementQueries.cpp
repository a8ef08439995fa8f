/*
 * Finds elements for scripts. WalkInOrder performs a preorder depth-first walk with an explicit
 * stack. It skips ::before and ::after boxes together with their subtrees, and it calls visit only
 * for html_tag elements. ById stops at the first element whose id matches. Select gathers the
 * matches of each comma-separated selector into a pointer set using litehtml's select_all. A
 * second walk then emits those matches in document order, without duplicates.
 */
#include "ElementQueries.h"

#include "CssText.h"
#include "ElementContent.h"

#include <unordered_set>

namespace wbk {

namespace {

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
        // Children are pushed last to first so that the first child is popped next. Counting down
        // with i-- > 0 does nothing when there are no children.
        for (size_t i = el->get_children_count(); i-- > 0;)
            pending.push_back(el->get_child(static_cast<int>(i)));
    }
}

} // namespace

litehtml::element::ptr ElementQueries::ById(const litehtml::element::ptr& root, const std::string& id)
{
    litehtml::element::ptr found;
    // A null root or an empty id yields a null result.
    if (!root || id.empty())
        return found;
    WalkInOrder(root, [&](const litehtml::element::ptr& el) {
        // get_attr returns null when the element has no id, so the null check comes before the
        // comparison.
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
    for (const std::string& text : CssText::Split(selectors, ',')) {
        // The layout engine's own parser would take "a[" for a selector.
        if (CssText::Trimmed(text).empty() || !CssText::IsBalanced(text))
            return false;
        // Each part of the list is parsed into its own selector.
        litehtml::css_selector selector(nullptr, "");
        if (!selector.parse(text))
            return false;
        // Matches are kept by raw pointer, so an element matched by two selectors is listed once.
        for (const litehtml::element::ptr& el : scope->select_all(selector))
            matches.insert(el.get());
    }
    // Nothing matched: success with an empty result.
    if (matches.empty())
        return true;
    WalkInOrder(scope, [&](const litehtml::element::ptr& el) {
        // The scope is excluded unless includeScope is set, even when select_all returned it.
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
