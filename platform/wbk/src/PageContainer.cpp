/*
 * Implements what the layout engine asks of its host for one view. Fonts come from FontCache and
 * are wrapped in heap handles, which the engine holds as integers until delete_font. Text,
 * markers, backgrounds and borders are drawn through BoxPainter on the cairo context that arrives
 * as hdc. Images and imported sheets are found by resolving page addresses against m_baseFolder.
 * StartPage resets the per-page state, and BeginDraw and EndDraw bracket drawing so set_clip and
 * del_clip keep cairo's save stack balanced. Style sheets are recorded with the elements that own
 * them, which lets StyleSheetsChanged and FollowStyleElements notice when scripts alter those
 * elements.
 */
#include "PageContainer.h"

#include "BoxPainter.h"
#include "ElementContent.h"
#include "FontCache.h"
#include "PageFiles.h"
#include "StyleSheetElements.h"
#include "WideText.h"

#include <algorithm>
#include <cwctype>
#include <unordered_set>

namespace wbk {

namespace {

// Font sizes past this are drawn at it: a page cannot make the engine
// render glyphs of unbounded size.
constexpr int kLargestFontSize = 1000;

// What create_font hands the engine as its font value: the shared face, plus the decoration bits
// that draw_text reads to add lines. The engine holds it from create_font until delete_font.
struct FontHandle {
    std::shared_ptr<FontFace> face;
    unsigned decoration;
};

// The engine's font values are FontHandle pointers that create_font cast to integers; this casts
// them back.
FontHandle* HandleOf(litehtml::uint_ptr font)
{
    return reinterpret_cast<FontHandle*>(font);
}

cairo_t* ContextOf(litehtml::uint_ptr hdc)
{
    return reinterpret_cast<cairo_t*>(hdc);
}

} // namespace

PageContainer::PageContainer() = default;

PageContainer::~PageContainer() = default;

void PageContainer::StartPage(const std::string& fullPath)
{
    m_baseFolder = FolderOfPath(fullPath);
    m_images.Clear();
    m_sheets.clear();
    m_styleElements.clear();
    m_linkOwner.reset();
    m_title.clear();
}

// Sets both the media-query size and the client rect. A later SetClientSize narrows only the
// client rect, so call that after this.
void PageContainer::SetViewSize(int width, int height)
{
    m_width = width;
    m_height = height;
    m_clientWidth = width;
    m_clientHeight = height;
}

void PageContainer::SetClientSize(int width, int height)
{
    m_clientWidth = width;
    m_clientHeight = height;
}

void PageContainer::BeginDraw(cairo_t* cr)
{
    m_cr = cr;
    // Depth restarts at zero for each drawing, so del_clip never restores a save made outside this
    // draw.
    m_clipDepth = 0;
}

void PageContainer::EndDraw()
{
    // A clip the layout engine left set is taken off here.
    for (; m_clipDepth > 0; --m_clipDepth)
        cairo_restore(m_cr);
    m_cr = nullptr;
}

void PageContainer::AddPageStyleSheet(const std::string& text, const std::string& baseUrl, const std::string& media,
                                      const litehtml::element::ptr& owner)
{
    m_sheets.push_back({text, baseUrl, media, owner});
}

void PageContainer::SetLinkSource(const std::string* media, const litehtml::element::ptr& owner)
{
    m_linkMedia = media;
    m_linkOwner = owner;
}

bool PageContainer::StyleSheetsChanged()
{
    std::unordered_set<const litehtml::element*> owners;
    for (const StyleSheetText& sheet : m_sheets) {
        litehtml::element::ptr owner = sheet.owner.lock();
        // A recorded sheet whose owner has expired or left the document means a <style> or <link>
        // was removed.
        if (!ElementContent::IsInDocument(owner))
            return true;
        // Only a <style> sheet is compared with its element's current text and media; a <link>
        // sheet stands as it was fetched.
        if (dynamic_cast<StyleElement*>(owner.get())
            && (ElementContent::Text(owner) != sheet.text || owner->get_attr("media", "") != sheet.media))
            return true;
        owners.insert(owner.get());
    }
    // Second pass over the tracked <style> elements. Expired entries are pruned, and a live one in
    // the document that owns no recorded sheet means one was added. The lambda runs for every
    // entry, so pruning continues after changed becomes true.
    bool changed = false;
    auto gone = std::remove_if(m_styleElements.begin(), m_styleElements.end(), [&](const auto& weak) {
        litehtml::element::ptr el = weak.lock();
        if (!el)
            return true;
        changed = changed || (ElementContent::IsInDocument(el) && !owners.count(el.get()));
        return false;
    });
    m_styleElements.erase(gone, m_styleElements.end());
    return changed;
}

void PageContainer::FollowStyleElements(const litehtml::element::ptr& root)
{
    std::vector<StyleSheetText> sheets;
    // Depth first, children in order: the order the document applies its
    // sheets in.
    std::vector<litehtml::element::ptr> pending{root};
    while (!pending.empty()) {
        litehtml::element::ptr el = std::move(pending.back());
        pending.pop_back();
        if (!el)
            continue;
        if (dynamic_cast<StyleElement*>(el.get())) {
            sheets.push_back({ElementContent::Text(el), "", el->get_attr("media", ""), el});
        } else if (dynamic_cast<LinkElement*>(el.get())) {
            for (const StyleSheetText& sheet : m_sheets) {
                if (sheet.owner.lock() == el)
                    sheets.push_back(sheet);
            }
        }
        // Children are pushed last to first so the first child is popped next: children A and B
        // push B then A, so A and its whole subtree come before B.
        for (size_t i = el->get_children_count(); i > 0; --i)
            pending.push_back(el->get_child(static_cast<int>(i - 1)));
    }
    m_sheets = std::move(sheets);
}

std::string PageContainer::ResolveAddress(const std::string& address, const std::string& baseUrl) const
{
    // An empty baseUrl falls back to the page folder, so addresses found in the page itself
    // resolve against its file's folder.
    return ResolvePageAddress(address, baseUrl.empty() ? m_baseFolder : baseUrl);
}

litehtml::uint_ptr PageContainer::create_font(const char* faceName, int size, int weight, litehtml::font_style italic,
                                              unsigned int decoration, litehtml::font_metrics* fm)
{
    // A size of zero or less asks for 1, and 5000 asks for kLargestFontSize.
    size = std::clamp(size, 1, kLargestFontSize);
    std::shared_ptr<FontFace> face =
        FontCache::Get(faceName ? faceName : "", size, weight, italic == litehtml::fontStyleItalic);
    if (fm) {
        const FontMetrics& metrics = face->Metrics();
        fm->ascent = metrics.ascent;
        fm->descent = metrics.descent;
        fm->height = metrics.height;
        fm->x_height = metrics.xHeight;
        fm->draw_spaces = italic == litehtml::fontStyleItalic || decoration != 0;
    }
    // The handle is heap-allocated and passed out as an integer; delete_font frees it when the
    // engine hands it back.
    return reinterpret_cast<litehtml::uint_ptr>(new FontHandle{std::move(face), decoration});
}

void PageContainer::delete_font(litehtml::uint_ptr font)
{
    delete HandleOf(font);
}

int PageContainer::text_width(const char* text, litehtml::uint_ptr font)
{
    // Null text or a null font measures as zero width.
    if (!text || !font)
        return 0;
    return HandleOf(font)->face->TextWidth(text);
}

void PageContainer::draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr font,
                              litehtml::web_color color, const litehtml::position& pos)
{
    if (!text || !font || !hdc)
        return;
    cairo_t* cr = ContextOf(hdc);
    FontHandle* handle = HandleOf(font);
    FontFace& face = *handle->face;
    const FontMetrics& metrics = face.Metrics();
    // The baseline sits descent above the box's bottom: bottom 40 with descent 4 gives 36.
    // Decoration lines are placed from it.
    double baseline = pos.bottom() - metrics.descent;
    // Save and restore keep the text colour from leaking into later drawing on the same context.
    cairo_save(cr);
    BoxPainter::SetColour(cr, color);
    face.DrawText(cr, text, pos.x, baseline);
    if (handle->decoration) {
        // One pixel of thickness per 14 pixels of font size, never below 1: 28 px gives 2, and 10
        // px gives 1.
        double thickness = std::max(1, face.PixelSize() / 14);
        auto line = [&](double y) {
            cairo_rectangle(cr, pos.x, y, pos.width, thickness);
            cairo_fill(cr);
        };
        // Underline sits a third of the descent below the baseline (at least 1 px), line-through
        // half the x-height above it, and overline at the ascent.
        if (handle->decoration & litehtml::font_decoration_underline)
            line(baseline + std::max(1.0, metrics.descent / 3.0));
        if (handle->decoration & litehtml::font_decoration_linethrough)
            line(baseline - metrics.xHeight / 2.0);
        if (handle->decoration & litehtml::font_decoration_overline)
            line(baseline - metrics.ascent);
    }
    cairo_restore(cr);
}

int PageContainer::pt_to_px(int pt) const
{
    // Integer arithmetic at 96 pixels per inch truncates: 12 pt gives 16 px, and 10 pt gives 13.
    return pt * 96 / 72;
}

int PageContainer::get_default_font_size() const
{
    return 16;
}

const char* PageContainer::get_default_font_name() const
{
    return "sans-serif";
}

cairo_surface_t* PageContainer::ImageAt(const char* src, const char* baseurl)
{
    // Null or empty sources, and addresses that resolve to no local path, give null; every caller
    // must accept a null image.
    if (!src || !*src)
        return nullptr;
    std::string path = ResolveAddress(src, baseurl ? baseurl : "");
    return path.empty() ? nullptr : m_images.Load(path);
}

void PageContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker)
{
    if (hdc)
        BoxPainter::PaintListMarker(ContextOf(hdc), marker, ImageAt(marker.image.c_str(), marker.baseurl));
}

void PageContainer::load_image(const char* src, const char* baseurl, bool)
{
    // The image is asked for at once through ImageAt; the redraw flag is unused.
    ImageAt(src, baseurl);
}

void PageContainer::get_image_size(const char* src, const char* baseurl, litehtml::size& sz)
{
    cairo_surface_t* image = ImageAt(src, baseurl);
    // A source that yields no image reports 0 by 0.
    sz.width = image ? cairo_image_surface_get_width(image) : 0;
    sz.height = image ? cairo_image_surface_get_height(image) : 0;
}

void PageContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg)
{
    if (hdc)
        BoxPainter::PaintBackground(ContextOf(hdc), bg, ImageAt(bg.image.c_str(), bg.baseurl.c_str()));
}

void PageContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                 const litehtml::position& draw_pos, bool)
{
    if (hdc)
        BoxPainter::PaintBorders(ContextOf(hdc), borders, draw_pos);
}

void PageContainer::set_caption(const char* caption)
{
    // Titles come from the page's own text only while it is built. Afterwards SetTitle changes the
    // title without firing onTitleChanged.
    if (!m_building || !caption)
        return;
    m_title = caption;
    if (onTitleChanged)
        onTitleChanged(m_title);
}

void PageContainer::set_base_url(const char* base_url)
{
    if (!base_url || !*base_url)
        return;
    // Resolved against the current folder. With base C:\site\, "sub/page.html" gives
    // C:\site\sub/page.html, whose folder C:\site\sub/ becomes the base. An address ending in a
    // separator is kept as the folder.
    std::string folder = ResolvePageAddress(base_url, m_baseFolder);
    if (folder.empty())
        return;
    if (folder.back() != '\\' && folder.back() != '/')
        folder = FolderOfPath(folder);
    m_baseFolder = folder;
}

void PageContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&)
{
}

void PageContainer::on_anchor_click(const char*, const litehtml::element::ptr&)
{
    // Pages of this engine act through their scripts; links go nowhere.
}

void PageContainer::set_cursor(const char*)
{
}

void PageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt)
{
    if (tt == litehtml::text_transform_none || text.empty())
        return;
    // Works on wide characters so towupper and towlower can change letters beyond ASCII.
    std::wstring wide = Utf8ToWide(text);
    bool wordStart = true;
    for (wchar_t& c : wide) {
        if (tt == litehtml::text_transform_uppercase)
            c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
        else if (tt == litehtml::text_transform_lowercase)
            c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
        else if (wordStart)
            c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
        // Capitalize uppercases only the first character at the start and after whitespace,
        // leaving the rest as they are: "hello world" becomes "Hello World".
        wordStart = std::iswspace(static_cast<wint_t>(c));
    }
    text = WideToUtf8(wide);
}

void PageContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl)
{
    // Cleared first so that a missing, non-local or unreadable file imports as an empty sheet.
    text.clear();
    std::string path = ResolveAddress(url, baseurl);
    std::string bytes;
    if (path.empty() || !ReadPageFile(path, bytes))
        return;
    text = DocumentText(bytes);
    // baseurl becomes the imported file's folder, so that file's own relative addresses resolve
    // from there.
    baseurl = FolderOfPath(path);
    // Only while a <link> is fetching (SetLinkSource with non-null media) is the text recorded as
    // a page sheet owned by that link.
    if (m_linkMedia)
        AddPageStyleSheet(text, baseurl, *m_linkMedia, m_linkOwner.lock());
}

void PageContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                             bool valid_y)
{
    // With no context there is nothing to clip, and no depth is counted, which keeps del_clip
    // balanced.
    if (!m_cr)
        return;
    // An axis that does not clip reaches far past any picture.
    constexpr int kFar = 1 << 24;
    litehtml::position box = pos;
    if (!valid_x) {
        box.x = -kFar;
        box.width = 2 * kFar;
    }
    if (!valid_y) {
        box.y = -kFar;
        box.height = 2 * kFar;
    }
    // Each clip costs exactly one cairo_save, so del_clip and EndDraw unwind it with one restore
    // each.
    cairo_save(m_cr);
    ++m_clipDepth;
    cairo_new_path(m_cr);
    // Rounded corners apply only when both axes clip; a clip on one axis is a plain rectangle from
    // -16777216 spanning 33554432 on the other.
    if (valid_x && valid_y)
        BoxPainter::RoundedBoxPath(m_cr, box, bdr_radius);
    else
        cairo_rectangle(m_cr, box.x, box.y, box.width, box.height);
    cairo_clip(m_cr);
}

void PageContainer::del_clip()
{
    // Calls beyond the saves made in this draw are ignored.
    if (!m_cr || m_clipDepth == 0)
        return;
    cairo_restore(m_cr);
    --m_clipDepth;
}

void PageContainer::get_client_rect(litehtml::position& client) const
{
    client = litehtml::position(0, 0, m_clientWidth, m_clientHeight);
}

std::shared_ptr<litehtml::element> PageContainer::create_element(const char* tag_name, const litehtml::string_map&,
                                                                 const std::shared_ptr<litehtml::document>& doc)
{
    if (!tag_name)
        return nullptr;
    // Scripts keep their attributes and text as plain elements that never
    // show; the engine runs them once the document is built.
    if (!litehtml::t_strcasecmp(tag_name, "script"))
        return std::make_shared<litehtml::html_tag>(doc);
    if (!litehtml::t_strcasecmp(tag_name, "style")) {
        auto style = std::make_shared<StyleElement>(doc, *this);
        // Each <style> is tracked for StyleSheetsChanged, whether it came from the page's text or
        // from a script.
        AddStyleElement(style);
        return style;
    }
    if (!litehtml::t_strcasecmp(tag_name, "link"))
        return std::make_shared<LinkElement>(doc, *this);
    // Null leaves other tags to the layout engine's own elements.
    return nullptr;
}

void PageContainer::get_media_features(litehtml::media_features& media) const
{
    media.type = litehtml::media_type_screen;
    // Media queries see the full view size, not the client size, and report a screen with 8 bits
    // per colour at 96 dpi.
    media.width = m_width;
    media.height = m_height;
    media.device_width = m_width;
    media.device_height = m_height;
    media.color = 8;
    media.color_index = 256;
    media.monochrome = 0;
    media.resolution = 96;
}

void PageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const
{
    language = "zh";
    culture = "zh-CN";
}

} // namespace wbk
