// Finding elements: by id and by CSS selector, in document order.
#pragma once

#include <litehtml/litehtml.h>

#include <string>
#include <vector>

namespace wbk {

class ElementQueries {
public:
    // The first page element under root (root included) whose id is id.
    static litehtml::element::ptr ById(const litehtml::element::ptr& root, const std::string& id);

    // The page elements under scope that match a selector list ("a, b"),
    // in document order; scope itself only when includeScope is set.
    // Returns false, with no elements, for a selector that does not parse.
    static bool Select(const litehtml::element::ptr& scope, const std::string& selectors, bool includeScope,
                       bool firstOnly, std::vector<litehtml::element::ptr>& found);
};

} // namespace wbk
