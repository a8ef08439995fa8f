// Reaches the parts of an element that the layout engine keeps to itself
// but a restyle and the DOM need: its collected style properties, the style
// rules it matched, and its attribute map; and the list of its children,
// which a cull of the drawing shortens for one call. Never constructed; a derived
// class may name the protected members of its base for any object.
#pragma once

#include <litehtml/litehtml.h>

namespace wbk {

class ElementAccess final : litehtml::html_tag {
public:
    ElementAccess() = delete;

    static litehtml::style& Style(litehtml::html_tag& tag) { return tag.*(&ElementAccess::m_style); }
    static litehtml::used_selector::vector& UsedStyles(litehtml::html_tag& tag)
    {
        return tag.*(&ElementAccess::m_used_styles);
    }
    static litehtml::string_map& Attributes(litehtml::html_tag& tag) { return tag.*(&ElementAccess::m_attrs); }
    static litehtml::string_vector& ClassValues(litehtml::html_tag& tag)
    {
        return tag.*(&ElementAccess::m_class_values);
    }
    // The children of an element of any kind, as the layout engine walks
    // them to draw and to find what is under a point.
    static litehtml::elements_vector& Children(litehtml::element& el) { return el.*(&ElementAccess::m_children); }
    // The document an element (of any kind) belongs to.
    static std::weak_ptr<litehtml::document>& Document(litehtml::element& el) { return el.*(&ElementAccess::m_doc); }
};

} // namespace wbk
