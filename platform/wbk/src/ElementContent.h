// What is inside an element, as scripts read and replace it: its text, and
// its children as HTML markup.
#pragma once

#include <litehtml/litehtml.h>

#include <string>

namespace wbk {

class ElementContent {
public:
    // The text of every text node under el, in document order.
    static std::string Text(const litehtml::element::ptr& el);

    // Replaces the children of el with the text, split into words and
    // spaces as the document's own text is, and styles them. Returns true
    // when el had ::before or ::after boxes, which only a restyle of el
    // puts back.
    static bool ReplaceWithText(const litehtml::element::ptr& el, const std::string& text);

    // Replaces the children of el with the elements the markup describes.
    // The new elements still need a restyle in their new place.
    static void ReplaceWithMarkup(const litehtml::element::ptr& el, const std::string& markup);

    // The children of el written as HTML.
    static std::string Markup(const litehtml::element::ptr& el);

    // Takes every child off el; returns whether ::before or ::after boxes
    // were among them.
    static bool RemoveChildren(const litehtml::element::ptr& el);

    // Whether el is one of the elements a page made (not a box the layout
    // engine added for ::before, ::after or a table).
    static bool IsPageElement(const litehtml::element* el);

    // Whether el hangs under the document's root.
    static bool IsInDocument(const litehtml::element::ptr& el);
};

} // namespace wbk
