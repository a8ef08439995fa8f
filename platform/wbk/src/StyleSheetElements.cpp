#include "StyleSheetElements.h"

#include "PageContainer.h"

namespace wbk {

StyleElement::StyleElement(const std::shared_ptr<litehtml::document>& doc, PageContainer& container)
    : el_style(doc), m_container(container)
{
}

bool StyleElement::appendChild(const ptr& el)
{
    if (el)
        el->get_text(m_text);
    return el_style::appendChild(el);
}

void StyleElement::parse_attributes()
{
    if (!m_container.IsBuilding())
        return;
    m_container.AddPageStyleSheet(m_text, "", "");
    el_style::parse_attributes();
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
    m_container.SetLinkMedia(&media);
    el_link::parse_attributes();
    m_container.SetLinkMedia(nullptr);
}

} // namespace wbk
