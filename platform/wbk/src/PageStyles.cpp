#include "PageStyles.h"

#include "ElementAccess.h"
#include "PageContainer.h"

namespace wbk {

namespace {

bool RelatesSiblings(const litehtml::css_selector& selector)
{
    for (const litehtml::css_selector* s = &selector; s; s = s->m_left.get()) {
        if (s->m_left && (s->m_combinator == litehtml::combinator_adjacent_sibling
                          || s->m_combinator == litehtml::combinator_general_sibling))
            return true;
    }
    return false;
}

// Forgets the rules every element of the subtree matched; iterative, so a
// deep tree cannot exhaust the stack.
void ForgetMatches(const litehtml::element::ptr& root)
{
    std::vector<litehtml::element::ptr> pending{root};
    while (!pending.empty()) {
        litehtml::element::ptr el = std::move(pending.back());
        pending.pop_back();
        if (auto tag = std::dynamic_pointer_cast<litehtml::html_tag>(el)) {
            ElementAccess::Style(*tag).clear();
            ElementAccess::UsedStyles(*tag).clear();
        }
        for (size_t i = 0, count = el->get_children_count(); i < count; ++i)
            pending.push_back(el->get_child(static_cast<int>(i)));
    }
}

} // namespace

void PageStyles::Build(const std::shared_ptr<litehtml::document>& doc, const PageContainer& container)
{
    Clear();
    for (const PageContainer::StyleSheetText& sheet : container.PageStyleSheets()) {
        litehtml::media_query_list::ptr media;
        if (!sheet.media.empty())
            media = litehtml::media_query_list::create_from_string(sheet.media, doc);
        m_css.parse_stylesheet(sheet.text.c_str(), sheet.baseUrl.c_str(), doc, media);
    }
    m_css.sort_selectors();
    for (const litehtml::css_selector::ptr& selector : m_css.selectors()) {
        if (selector && RelatesSiblings(*selector))
            m_hasSiblingRules = true;
    }
}

void PageStyles::Clear()
{
    m_css.clear();
    m_hasSiblingRules = false;
}

void PageStyles::Restyle(const litehtml::element::ptr& root, litehtml::context& master)
{
    if (!root)
        return;
    // The same passes, in the same order, as when the document was built:
    // the engine's sheet, the presentational attributes, the page's sheets,
    // then the computed values.
    ForgetMatches(root);
    root->apply_stylesheet(master.master_css());
    root->parse_attributes();
    root->apply_stylesheet(m_css);
    root->parse_styles();
    root->init();
}

} // namespace wbk
