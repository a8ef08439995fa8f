// The elements that bring style sheets into a page, <style> and <link>,
// made by the engine so that it learns each sheet's text and element in the
// order the document applies them; it needs them again to restyle elements
// a script changes, and to follow the <style> elements scripts add, remove
// and rewrite.
#pragma once

#include <litehtml/litehtml.h>
#include <litehtml/el_link.h>

namespace wbk {

class PageContainer;

// A <style> is an ordinary element holding its text as children, so that
// scripts can read and replace that text; it adds its sheet to the
// document while the document is built.
class StyleElement final : public litehtml::html_tag {
public:
    StyleElement(const std::shared_ptr<litehtml::document>& doc, PageContainer& container);
    void parse_attributes() override;

private:
    PageContainer& m_container;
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
