// The elements that bring style sheets into a page, <style> and <link>,
// made by the engine so that it learns each sheet's text in the order the
// document applies them; it needs them again to restyle elements a script
// changes.
#pragma once

#include <litehtml/litehtml.h>
#include <litehtml/el_link.h>
#include <litehtml/el_style.h>

namespace wbk {

class PageContainer;

class StyleElement final : public litehtml::el_style {
public:
    StyleElement(const std::shared_ptr<litehtml::document>& doc, PageContainer& container);
    void parse_attributes() override;
    bool appendChild(const ptr& el) override;

private:
    PageContainer& m_container;
    std::string m_text;
};

class LinkElement final : public litehtml::el_link {
public:
    LinkElement(const std::shared_ptr<litehtml::document>& doc, PageContainer& container);

protected:
    void parse_attributes() override;

private:
    PageContainer& m_container;
};

} // namespace wbk
