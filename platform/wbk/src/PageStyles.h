// Styles elements again after a script has changed them. The layout engine
// matches style rules only when a document is built and, for :hover and
// :active, against the rules an element matched then; a new class, id or
// attribute can match rules the element never saw. So a restyle forgets
// what the elements of a subtree matched and matches them against the
// engine's sheet and the page's sheets again, in the order the document
// first did.
#pragma once

#include <litehtml/litehtml.h>

#include <vector>

namespace wbk {

class PageContainer;

class PageStyles {
public:
    // Parses the page's style sheets, as the container recorded them, the
    // first time a restyle needs them: most loads never restyle.
    void Prepare(const std::shared_ptr<litehtml::document>& doc, const PageContainer& container);
    void Clear();

    // Whether a rule relates an element to its earlier siblings (a + b,
    // a ~ b): then a change to one element can restyle the ones after it.
    bool HasSiblingRules() const { return m_hasSiblingRules; }

    // Matches the subtree of root again and recomputes its styles. Adds
    // to changed the elements whose look changed (their text included).
    void Restyle(const litehtml::element::ptr& root, litehtml::context& master,
                 std::vector<litehtml::element::ptr>& changed);

private:
    litehtml::css m_css;
    bool m_prepared = false;
    bool m_hasSiblingRules = false;
};

} // namespace wbk
