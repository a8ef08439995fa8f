#include "PageStyles.h"

#include "ElementAccess.h"
#include "ElementContent.h"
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

// The style properties that decide how an element looks. An element whose
// values are all the same after a restyle needs no repaint (a move is
// found by comparing layouts).
const char* const kLookProperties[] = {
    "display", "visibility", "position", "float", "color", "background-color", "background-image",
    "background-position", "background-repeat", "background-size", "background-clip", "background-origin",
    "border-top-color", "border-right-color", "border-bottom-color", "border-left-color", "border-top-style",
    "border-right-style", "border-bottom-style", "border-left-style", "border-top-width", "border-right-width",
    "border-bottom-width", "border-left-width", "border-top-left-radius-x", "border-top-right-radius-x",
    "border-bottom-right-radius-x", "border-bottom-left-radius-x", "border-top-left-radius-y",
    "border-top-right-radius-y", "border-bottom-right-radius-y", "border-bottom-left-radius-y", "font-family",
    "font-size", "font-weight", "font-style", "text-decoration", "text-transform", "list-style-type",
    "list-style-image", "list-style-position", "overflow", "z-index",
};

std::string LookOf(const litehtml::element::ptr& el)
{
    std::string look;
    for (const char* name : kLookProperties) {
        const char* value = el->get_style_property(name, false, "");
        look += value ? value : "";
        look.push_back('\x1F');
    }
    return look;
}

// The looks of the elements (not text) under root, in tree order.
std::vector<std::pair<litehtml::element::ptr, std::string>> LooksUnder(const litehtml::element::ptr& root)
{
    std::vector<std::pair<litehtml::element::ptr, std::string>> looks;
    std::vector<litehtml::element::ptr> pending{root};
    while (!pending.empty()) {
        litehtml::element::ptr el = std::move(pending.back());
        pending.pop_back();
        if (!dynamic_cast<litehtml::html_tag*>(el.get()))
            continue;
        looks.emplace_back(el, LookOf(el));
        for (size_t i = 0, count = el->get_children_count(); i < count; ++i)
            pending.push_back(el->get_child(static_cast<int>(i)));
    }
    return looks;
}

} // namespace

void PageStyles::Prepare(const std::shared_ptr<litehtml::document>& doc, const PageContainer& container)
{
    if (m_prepared)
        return;
    m_prepared = true;
    litehtml::media_features features;
    container.get_media_features(features);
    for (const PageContainer::StyleSheetText& sheet : container.PageStyleSheets()) {
        litehtml::media_query_list::ptr media;
        if (!sheet.media.empty()) {
            media = litehtml::media_query_list::create_from_string(sheet.media, doc);
            // A list is used only once it has seen the view's features.
            if (media)
                media->apply_media_features(features);
        }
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
    m_prepared = false;
    m_hasSiblingRules = false;
}

void PageStyles::Restyle(const litehtml::element::ptr& root, litehtml::context& master,
                         std::vector<litehtml::element::ptr>& changed)
{
    if (!root)
        return;
    auto before = LooksUnder(root);
    // The same passes, in the same order, as when the document was built:
    // the engine's sheet, the presentational attributes, the page's sheets,
    // then the computed values.
    ForgetMatches(root);
    root->apply_stylesheet(master.master_css());
    root->parse_attributes();
    root->apply_stylesheet(m_css);
    root->parse_styles();
    root->init();
    // Pseudo-element boxes were made anew; the elements that hold them are
    // repainted with them.
    for (const auto& [el, look] : before) {
        bool differs = LookOf(el) != look;
        for (size_t i = 0, count = el->get_children_count(); i < count && !differs; ++i)
            differs = !ElementContent::IsPageElement(el->get_child(static_cast<int>(i)).get());
        if (differs)
            changed.push_back(el);
    }
}

} // namespace wbk
