// What the layout engine asks of its host, for one view: fonts and text
// measuring, drawing on the view's cairo context, the page's images and
// style sheets, and the view's size. The drawing target passed through the
// layout engine's "hdc" is the cairo context.
#pragma once

#include "PageImages.h"

#include <cairo.h>
#include <litehtml/litehtml.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wbk {

class PageContainer : public litehtml::document_container {
public:
    struct StyleSheetText {
        std::string text;
        std::string baseUrl;
        std::string media;
        // The <style> or <link> element the sheet came from.
        std::weak_ptr<litehtml::element> owner;
    };

    PageContainer();
    ~PageContainer();

    // Forgets the previous page (its images, style sheets and title) and
    // takes the folder of the new one for relative addresses.
    void StartPage(const std::string& fullPath);
    void SetViewSize(int width, int height);
    // The part of the view the document shows in (the view less the
    // document's scroll bars): what fixed elements are placed in. Media
    // queries see the whole view, as in a browser.
    void SetClientSize(int width, int height);

    // Brackets the drawing of the document on cr.
    void BeginDraw(cairo_t* cr);
    void EndDraw();

    // Set while the document is built from the page's text. Only then do
    // <style>, <link> and <title> elements act by themselves: parsed again
    // for a restyle, or made by a script, they neither add style sheets nor
    // retitle. The view follows what scripts do to them afterwards
    // (StyleSheetsChanged, SetTitle).
    void SetBuilding(bool building) { m_building = building; }
    bool IsBuilding() const { return m_building; }

    // The page's own style sheets, in the order the document applies them.
    const std::vector<StyleSheetText>& PageStyleSheets() const { return m_sheets; }
    void AddPageStyleSheet(const std::string& text, const std::string& baseUrl, const std::string& media,
                           const litehtml::element::ptr& owner);
    // Set while a <link> element fetches its style sheet.
    void SetLinkSource(const std::string* media, const litehtml::element::ptr& owner);

    // Every <style> element made for the page, by its text or by a script.
    void AddStyleElement(const litehtml::element::ptr& el) { m_styleElements.push_back(el); }
    // Whether the <style> elements in the document differ from the sheets
    // recorded: one was added, removed, or given another text or media.
    bool StyleSheetsChanged();
    // Records the sheets of the <style> and <link> elements under root, in
    // document order: a <style>'s text as it is now, a <link>'s as it was
    // fetched.
    void FollowStyleElements(const litehtml::element::ptr& root);

    const std::string& Title() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    std::function<void(const std::string&)> onTitleChanged;

    // A page address as a Windows path ("" when it is not local).
    std::string ResolveAddress(const std::string& address, const std::string& baseUrl) const;

    // litehtml::document_container
    litehtml::uint_ptr create_font(const char* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr font) override;
    int text_width(const char* text, litehtml::uint_ptr font) override;
    void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr font, litehtml::web_color color,
                   const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const char* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const char* src, const char* baseurl, bool redraw_on_ready) override;
    void get_image_size(const char* src, const char* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const char* caption) override;
    void set_base_url(const char* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const char* url, const litehtml::element::ptr& el) override;
    void set_cursor(const char* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const char* tag_name, const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    cairo_surface_t* ImageAt(const char* src, const char* baseurl);

    std::string m_baseFolder;
    int m_width = 0;
    int m_height = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    cairo_t* m_cr = nullptr;
    int m_clipDepth = 0;
    bool m_building = false;
    const std::string* m_linkMedia = nullptr;
    std::weak_ptr<litehtml::element> m_linkOwner;
    std::vector<std::weak_ptr<litehtml::element>> m_styleElements;
    PageImages m_images;
    std::vector<StyleSheetText> m_sheets;
    std::string m_title;
};

} // namespace wbk
