/*
 * Subclasses the layout engine's <style> and <link> elements. While PageContainer reports that the
 * document is being built, each one registers its sheet with the container, together with its
 * element and media, in parse order.
 */
#include "StyleSheetElements.h"

#include "ElementContent.h"
#include "PageContainer.h"

namespace wbk {

StyleElement::StyleElement(const std::shared_ptr<litehtml::document>& doc, PageContainer& container)
    : html_tag(doc), m_container(container)
{
}

void StyleElement::parse_attributes()
{
    if (m_container.IsBuilding()) {
        litehtml::element::ptr self = shared_from_this();
        std::string text = ElementContent::Text(self);
        const char* media = get_attr("media");
        m_container.AddPageStyleSheet(text, "", media ? media : "", self);
        get_document()->add_stylesheet(text.c_str(), nullptr, media);
    }
    html_tag::parse_attributes();
}

LinkElement::LinkElement(const std::shared_ptr<litehtml::document>& doc, PageContainer& container)
    : el_link(doc), m_container(container)
{
}

void LinkElement::parse_attributes()
{
    if (!m_container.IsBuilding())
        return;
    std::string media = get_attr("media", "");
    m_container.SetLinkSource(&media, shared_from_this());
    el_link::parse_attributes();
    // The container is given a pointer to the local media string, so the source is cleared before
    // that string goes out of scope.
    m_container.SetLinkSource(nullptr, nullptr);
}

} // namespace wbk
