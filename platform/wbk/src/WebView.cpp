/*
 * Shows one page in an off-screen 32-bit DIB section drawn with cairo. A page file is read, built
 * into a litehtml document and its scripts run. Each Update then runs due timers, follows changed
 * style sheets, restyles, lays out, applies scrolls, repaints only damaged areas and tells the
 * buffer handler which rectangles of the DC changed. Mouse, wheel, key and focus input becomes
 * page events sent through EventTargets, after the engine's own scroll bars take what lands on
 * them. Changes reported through ElementChanged are only queued and applied at the next Update.
 * CallScope counts nested calls so that Release, and a load asked for during a call, wait until
 * none runs.
 */
#include "WebView.h"

#include "DocumentBindings.h"
#include "ElementBindings.h"
#include "ElementContent.h"
#include "ElementQueries.h"
#include "EngineClock.h"
#include "EventTargets.h"
#include "MasterStyleSheet.h"
#include "NodeWrappers.h"
#include "PageFiles.h"
#include "ScriptContext.h"
#include "StyleBindings.h"
#include "TimerQueue.h"
#include "WideText.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_set>

namespace wbk {

namespace {

// The picture is never larger than this on either side.
constexpr int kLargestSide = 16384;

// More separate damaged areas than this are painted as their union.
constexpr size_t kMostAreas = 16;

// How far a person's scrolls go: a wheel notch scrolls the lines the system
// asks for, of this height; an arrow key two of them.
constexpr int kScrollLine = 20;
// Forty pixels, the step of an arrow key and of a line step in ScrollForKey.
constexpr int kArrowStep = 2 * kScrollLine;

// A page step: most of what the box shows, keeping a little of it.
int PageStep(int shown)
{
    // Keeps an eighth of the box for boxes up to 320 pixels and 40 pixels above that: 200 gives
    // max(175, 160) = 175, and 600 gives max(525, 560) = 560.
    return std::max(shown * 7 / 8, shown - kArrowStep);
}

// If the system call does not fill in the setting, the default of 3 lines stands; the cap of 100
// bounds one notch to 100 × 20 = 2000 pixels.
int WheelLines()
{
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    return static_cast<int>(std::min<UINT>(lines, 100));
}

// Escapes the three characters that could open markup or an entity in element text, so the path
// shows as typed.
std::string EscapedHtml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out.push_back(c);
    }
    return out;
}

// Shown when the page file cannot be read; OpenPage runs no scripts on it and reports failure even
// though it is displayed.
std::string ErrorPage(const std::string& path)
{
    return "<html><head><title>Page not found</title></head>"
           "<body style=\"font-family: sans-serif; margin: 16px; color: #333333\">"
           "<h3>The page could not be opened</h3><p>"
           + EscapedHtml(path) + "</p></body></html>";
}

// Scripts of these types (or of no type) run; others are data.
bool IsScriptType(const char* type)
{
    // A missing or empty type counts as script; any other is lowered and compared whole against
    // the four names.
    if (!type || !*type)
        return true;
    std::string lower = type;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "text/javascript" || lower == "application/javascript" || lower == "text/ecmascript"
           || lower == "application/ecmascript";
}

// The line of text at which the text `part` starts, searching from `from`
// (which moves past it); 1 when it is not found.
int LineOf(const std::string& text, const std::string& part, size_t& from)
{
    if (part.empty())
        return 1;
    size_t at = text.find(part, from);
    if (at == std::string::npos)
        return 1;
    from = at + part.size();
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(at), '\n'));
}

// Both "\r\n" and a lone "\r" become "\n", so "a\r\nb\rc" gives "a\nb\nc", matching the text the
// parser hands scripts.
std::string WithUnixLineEnds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The nearest element at or above el that scripts see.
litehtml::element::ptr PageElementAtOrAbove(litehtml::element::ptr el)
{
    // Climbs past anything that is not both a page element and an html_tag; null when no ancestor
    // qualifies.
    while (el && (!ElementContent::IsPageElement(el.get()) || !dynamic_cast<litehtml::html_tag*>(el.get())))
        el = el->parent();
    return el;
}

// True when ancestor is el itself or on its parent chain.
bool IsAncestorOrSelf(const litehtml::element::ptr& ancestor, litehtml::element::ptr el)
{
    for (; el; el = el->parent()) {
        if (el == ancestor)
            return true;
    }
    return false;
}

// Tries each ancestor of a, nearest first, so a itself is the answer when it contains b; null when
// the two share no tree.
litehtml::element::ptr CommonAncestor(const litehtml::element::ptr& a, const litehtml::element::ptr& b)
{
    for (litehtml::element::ptr el = a; el; el = el->parent()) {
        if (IsAncestorOrSelf(el, b))
            return el;
    }
    return nullptr;
}

// The DOM's buttons bits (left 1, right 2, middle 4) of mouse flags.
int ButtonsOf(UINT flags)
{
    // Example: left and middle held give 1 | 4 = 5.
    return ((flags & WBK_LBUTTON) ? 1 : 0) | ((flags & WBK_RBUTTON) ? 2 : 0) | ((flags & WBK_MBUTTON) ? 4 : 0);
}

// Null both for an expired element and for one still alive but removed from the document, so
// stored hover, press and focus targets never point outside the page.
litehtml::element::ptr Live(const std::weak_ptr<litehtml::element>& weak)
{
    litehtml::element::ptr el = weak.lock();
    return ElementContent::IsInDocument(el) ? el : nullptr;
}

} // namespace

// Testing switches: the first repaints the whole port on any document scroll instead of moving
// pixels, the second stops painting and hit tests from being culled by the paint index.
bool WebView::s_repaintWholeOnScroll = false;
bool WebView::s_drawEveryElement = false;

WebView::CallScope::CallScope(WebView& view) : m_view(view)
{
    // Every public entry that can run scripts takes a scope, so m_calls above zero means some call
    // is still on the stack.
    ++m_view.m_calls;
}

WebView::CallScope::~CallScope()
{
    // The outermost scope to leave deletes a view released during the call; nothing touches the
    // view after this.
    if (--m_view.m_calls == 0 && m_view.m_releasePending)
        delete &m_view;
}

WebView* WebView::Create()
{
    // m_wrappers is made before StartScripts, which installs the element prototype through it;
    // MakeBitmap(0, 0) gives the DC a one-pixel bitmap.
    auto* view = new WebView();
    view->m_dc = CreateCompatibleDC(nullptr);
    view->m_wrappers = std::make_unique<NodeWrappers>();
    if (!view->m_dc || !view->MakeBitmap(0, 0) || !view->StartScripts()) {
        // The destructor copes with the partly made view, since ClosePage and FreeBitmap check
        // each member.
        delete view;
        return nullptr;
    }
    return view;
}

WebView::~WebView()
{
    // The bitmap is freed before the DC is deleted because FreeBitmap selects the old bitmap back
    // into that DC.
    ClosePage();
    FreeBitmap();
    if (m_dc)
        DeleteDC(m_dc);
}

void WebView::Release()
{
    // Deleting now would pull the view from under a running call; the outermost CallScope deletes
    // it instead.
    if (m_calls > 0)
        m_releasePending = true;
    else
        delete this;
}

// The new bitmap and surface are made before the old ones are freed, so a failure keeps the old
// picture and size.
bool WebView::MakeBitmap(int width, int height)
{
    // A zero-sized view still has a DC to copy from: one pixel.
    int bitmapWidth = std::max(width, 1);
    int bitmapHeight = std::max(height, 1);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // A negative height makes the DIB top-down, the row order cairo uses; 32-bit rows are exactly
    // width × 4 bytes, the stride cairo is given, and on little-endian Windows both store a pixel
    // as blue, green, red, alpha bytes.
    info.bmiHeader.biWidth = bitmapWidth;
    info.bmiHeader.biHeight = -bitmapHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits)
        return false;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(bits),
                                                                   CAIRO_FORMAT_ARGB32, bitmapWidth, bitmapHeight,
                                                                   bitmapWidth * 4);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        DeleteObject(bitmap);
        return false;
    }
    FreeBitmap();
    m_bitmap = bitmap;
    m_oldBitmap = SelectObject(m_dc, m_bitmap);
    m_surface = surface;
    m_cr = cairo_create(m_surface);
    // m_width and m_height keep the asked size, which may be 0, while the bitmap has at least one
    // pixel.
    m_width = width;
    m_height = height;
    // Until the page paints, the picture is white.
    cairo_set_source_rgb(m_cr, 1, 1, 1);
    cairo_paint(m_cr);
    cairo_surface_flush(m_surface);
    return true;
}

void WebView::FreeBitmap()
{
    // The cairo context and surface go before DeleteObject frees the DIB memory the surface draws
    // into.
    if (m_cr)
        cairo_destroy(m_cr);
    if (m_surface)
        cairo_surface_destroy(m_surface);
    if (m_bitmap) {
        // GDI will not delete a bitmap still selected into a DC, so the original one is selected
        // back first.
        SelectObject(m_dc, m_oldBitmap);
        DeleteObject(m_bitmap);
    }
    m_cr = nullptr;
    m_surface = nullptr;
    m_bitmap = nullptr;
    m_oldBitmap = nullptr;
}

bool WebView::StartScripts()
{
    // The first call makes the script context and points the global exec state at it; later calls
    // start a fresh page in the same context.
    if (!m_script) {
        m_script = std::make_unique<ScriptContext>();
        m_script->SetHost(this);
        m_globalState.context = m_script.get();
    } else {
        m_script->StartPage();
    }
    if (!m_script->IsReady())
        return false;
    duk_context* ctx = m_script->Context();
    m_wrappers->StartPage(ctx);
    // Element and event bindings are installed on the element prototype, which is then popped; the
    // TimerQueue replaces any earlier one and installs the timer globals anew.
    m_wrappers->PushPrototype();
    ElementBindings::Install(ctx, -1);
    EventTargets::Install(ctx, -1);
    duk_pop(ctx);
    DocumentBindings::Install(ctx);
    m_timers = std::make_unique<TimerQueue>(ctx);
    return true;
}

void WebView::InstallBinding(int index)
{
    if (m_script)
        m_script->InstallBinding(index);
}

void WebView::ClosePage()
{
    // The page's script environment goes first: its wrappers hold
    // elements of the document.
    m_timers.reset();
    // Wrappers end before the script context and the document are dropped; every hover, press,
    // focus and bar state is reset so nothing from the old page is reused.
    if (m_wrappers)
        m_wrappers->EndPage();
    if (m_script)
        m_script->EndPage();
    m_doc.reset();
    m_styles.Clear();
    m_snapshot.Clear();
    m_paintIndex.Clear();
    m_damage.clear();
    m_restyle.clear();
    m_touched.clear();
    m_hover.reset();
    m_pressed.reset();
    m_focus.reset();
    m_scrolling.Clear();
    m_viewDamage.clear();
    m_drag = BarDrag();
    m_hot = HotBar();
    m_barX = false;
    m_barY = false;
    m_sheetsCheck = false;
    m_titleCheck = false;
}

bool WebView::LoadFile(const wchar_t* path)
{
    // A null path is read as an empty one.
    std::wstring wide = path ? path : L"";
    if (m_calls > 0) {
        // A page cannot be replaced while one of its scripts runs: the
        // load waits for the next update.
        m_loadPending = true;
        // The true returned here means only that the load is queued; its result is not known until
        // Update opens it.
        m_pendingPath = wide;
        return true;
    }
    // The scope defers a Release made by a callback during the load.
    CallScope scope(*this);
    return OpenPage(wide);
}

bool WebView::OpenPage(const std::wstring& path)
{
    ClosePage();
    m_path = path;
    std::string windowsPath = WideToUtf8(path);
    std::string fullPath = FullPagePath(windowsPath);
    // The container learns the page's path and size before the document is built, for its address
    // resolution and media.
    m_container.StartPage(fullPath);
    m_container.SetViewSize(m_width, m_height);

    std::string bytes;
    bool found = ReadPageFile(fullPath, bytes);
    std::string source;
    if (found) {
        source = DocumentText(bytes);
    } else {
        ScriptContext::WriteDebugLine("wbk: cannot open the page " + windowsPath);
        source = ErrorPage(windowsPath);
    }

    // Scripts are started before the document is built; a failure here only stops the page's
    // scripts from running.
    bool scripts = StartScripts();
    m_titlePending = false;
    // A title found while the document is built only sets a flag; the callback fires once, after
    // building ends.
    m_container.onTitleChanged = [this](const std::string&) { m_titlePending = true; };
    // Building is on only for the parse, so StyleElement and LinkElement register sheets just for
    // the initial markup.
    m_container.SetBuilding(true);
    m_doc = litehtml::document::createFromUTF8(source.c_str(), &m_container, &MasterContext());
    m_container.SetBuilding(false);
    m_container.onTitleChanged = nullptr;
    // Cached style data from an earlier document must not be matched against the new one.
    m_styles.Clear();

    if (m_titlePending && m_callbacks && m_callbacks->titleChanged) {
        std::wstring title = Utf8ToWide(m_container.Title());
        m_callbacks->titleChanged(m_callbacks, title.c_str());
    }
    // DOMContentLoaded and load are sent in turn after every script has run, and only for a page
    // file that was found.
    if (m_doc && scripts && found) {
        RunPageScripts(source, FileNameOfPath(fullPath));
        PageEvent ready;
        ready.type = "DOMContentLoaded";
        EventTargets::DispatchToDocument(*m_script, ready, true);
        PageEvent load;
        load.type = "load";
        EventTargets::DispatchToDocument(*m_script, load, false);
    }
    m_layoutNeeded = true;
    m_fullRepaint = true;
    m_readyPending = true;
    // The error page is shown but reported as a failure.
    return found && m_doc != nullptr;
}

void WebView::RunPageScripts(const std::string& source, const std::string& fileName)
{
    std::vector<litehtml::element::ptr> scripts;
    // All scripts are gathered before any runs, so each is checked again before it runs.
    if (!ElementQueries::Select(m_doc->root(), "script", true, false, scripts))
        return;
    // Inline scripts are placed in the file by finding their text; the
    // parser has made every line end a line feed.
    std::string text = WithUnixLineEnds(source);
    size_t searchFrom = 0;
    for (const litehtml::element::ptr& el : scripts) {
        // A script may remove later ones before they run.
        if (!ElementContent::IsInDocument(el) || !m_script)
            continue;
        if (!IsScriptType(el->get_attr("type")))
            continue;
        const char* src = el->get_attr("src");
        if (src) {
            // src is resolved against the page; an external script counts its lines from 1 in its
            // own file's name.
            std::string path = m_container.ResolveAddress(src, "");
            std::string bytes;
            if (path.empty() || !ReadPageFile(path, bytes)) {
                ScriptContext::WriteDebugLine("wbk: cannot load the script " + std::string(src));
                continue;
            }
            m_script->RunProgram(DocumentText(bytes), FileNameOfPath(path), 1);
            continue;
        }
        std::string code = ElementContent::Text(el);
        // Inline scripts take the page's file name and the line where their text was found.
        int line = LineOf(text, code, searchFrom);
        m_script->RunProgram(code, fileName, line);
    }
}

void WebView::Resize(int width, int height)
{
    // Each side is clamped to 0..16384; an unchanged size or a failed bitmap leaves everything as
    // it was.
    width = std::clamp(width, 0, kLargestSide);
    height = std::clamp(height, 0, kLargestSide);
    if (width == m_width && height == m_height)
        return;
    if (!MakeBitmap(width, height))
        return;
    m_container.SetViewSize(width, height);
    // Sheets for some media may apply at the new size, or stop applying.
    m_styles.Clear();
    if (m_doc)
        m_doc->media_changed();
    m_layoutNeeded = true;
    m_fullRepaint = true;
}

// Text: layout, sheet and title checks and repaint of el, no restyle. Children: the same plus a
// restyle of el. Attributes: a restyle, with a sheet check. Style: layout and restyle only.
void WebView::ElementChanged(const litehtml::element::ptr& el, ElementChange change)
{
    if (!el)
        return;
    m_layoutNeeded = true;
    // New content or attributes may add, remove or rewrite a <style>.
    if (change != ElementChange::Style)
        m_sheetsCheck = true;
    // New content is repainted whole; a restyle finds what it changed.
    if (change == ElementChange::Text || change == ElementChange::Children) {
        m_touched.push_back(el);
        // The title lives in a <title> under the head.
        const char* tag = el->get_tagName();
        m_titleCheck = m_titleCheck
                       || (tag && (!std::strcmp(tag, "title") || !std::strcmp(tag, "head") || !std::strcmp(tag, "html")));
    }
    if (change == ElementChange::Text)
        return;
    m_restyle.push_back(el);
    // Rules such as a.on + b can restyle the elements after el.
    if (m_doc)
        m_styles.Prepare(m_doc, m_container);
    if (change == ElementChange::Attributes && m_styles.HasSiblingRules()) {
        if (litehtml::element::ptr parent = el->parent()) {
            bool after = false;
            // Example: the parent's children [a, el, text, b] queue b only, since a comes before
            // el and the text piece is not an html_tag.
            for (size_t i = 0, count = parent->get_children_count(); i < count; ++i) {
                litehtml::element::ptr sibling = parent->get_child(static_cast<int>(i));
                if (after && dynamic_cast<litehtml::html_tag*>(sibling.get()))
                    m_restyle.push_back(sibling);
                after = after || sibling == el;
            }
        }
    }
}

void WebView::FollowStyleSheets()
{
    if (!m_sheetsCheck)
        return;
    // The flag is cleared first, so a change found here is handled once.
    m_sheetsCheck = false;
    if (!m_doc || !m_doc->root() || !m_container.StyleSheetsChanged())
        return;
    // Any rule of any element may have come or gone: the whole document is
    // matched again against the sheets as they are now.
    m_container.FollowStyleElements(m_doc->root());
    // The cached style data is dropped and the root queued, so ApplyRestyles matches the whole
    // tree.
    m_styles.Clear();
    m_restyle.push_back(m_doc->root());
    m_layoutNeeded = true;
}

void WebView::FollowTitle()
{
    if (!m_titleCheck)
        return;
    // The first <title> in the document wins; with none the title is empty, and the callback runs
    // only when the text differs from the container's.
    m_titleCheck = false;
    std::string title;
    std::vector<litehtml::element::ptr> found;
    if (m_doc && ElementQueries::Select(m_doc->root(), "title", true, true, found) && !found.empty())
        title = ElementContent::Text(found.front());
    if (title == m_container.Title())
        return;
    m_container.SetTitle(title);
    if (m_callbacks && m_callbacks->titleChanged) {
        std::wstring wide = Utf8ToWide(title);
        m_callbacks->titleChanged(m_callbacks, wide.c_str());
    }
}

void WebView::ApplyRestyles()
{
    if (m_restyle.empty())
        return;
    // Dead and removed elements are dropped and duplicates kept once, by pointer.
    std::vector<litehtml::element::ptr> queued;
    std::unordered_set<const litehtml::element*> members;
    for (const auto& weak : m_restyle) {
        if (litehtml::element::ptr el = Live(weak)) {
            if (members.insert(el.get()).second)
                queued.push_back(el);
        }
    }
    // The queue is cleared before restyling, so it starts empty for the next changes.
    m_restyle.clear();
    if (m_doc)
        m_styles.Prepare(m_doc, m_container);
    for (const litehtml::element::ptr& el : queued) {
        // A restyle covers the whole subtree: skip elements under another.
        bool covered = false;
        // Example: a queue of [div, a span inside div, div] becomes [div, span], and only div is
        // restyled, its pass covering the span.
        for (litehtml::element::ptr up = el->parent(); up && !covered; up = up->parent())
            covered = members.count(up.get()) != 0;
        if (covered)
            continue;
        std::vector<litehtml::element::ptr> changed;
        m_styles.Restyle(el, MasterContext(), changed);
        // What a restyle changed is repainted whole by LayOut.
        m_touched.insert(m_touched.end(), changed.begin(), changed.end());
    }
}

void WebView::RenderWithBars()
{
    ScrollMode mode = PageScrolling::DocumentMode(m_doc);
    const int bar = PageScrolling::kBarSize;
    // The bars of the last layout are the best guess; a page whose size
    // crosses the view's is laid out again with the other room.
    bool barX = mode == ScrollMode::Always || (mode == ScrollMode::Auto && m_barX);
    bool barY = mode == ScrollMode::Always || (mode == ScrollMode::Auto && m_barY);
    // Example, Auto mode, no bars before, 800×600 view: pass 0 lays out 800 wide; a page 1000 high
    // needs a vertical bar, so pass 1 lays out at 800 less the bar; if it still fits across, the
    // bars match and the loop ends with only the vertical bar.
    for (int pass = 0;; ++pass) {
        int width = std::max(0, m_width - (barY ? bar : 0));
        int height = std::max(0, m_height - (barX ? bar : 0));
        m_container.SetClientSize(width, height);
        m_doc->render(width);
        bool needX = mode == ScrollMode::Always || (mode == ScrollMode::Auto && m_doc->width() > width);
        bool needY = mode == ScrollMode::Always || (mode == ScrollMode::Auto && m_doc->height() > height);
        // Three layouts settle any page but one whose height depends on its
        // width past a bar's room back and forth; that one keeps its bars.
        if ((needX == barX && needY == barY) || pass == 2) {
            // On the third pass the bars kept are those either guess wanted, so the room used
            // never flips again.
            m_barX = barX || needX;
            m_barY = barY || needY;
            return;
        }
        barX = needX;
        barY = needY;
    }
}

void WebView::LayOut()
{
    // A view of zero width lays out nothing and m_layoutNeeded stays set until it has a width.
    if (!m_doc || m_width <= 0)
        return;
    // The old snapshot is moved aside so Compare can find boxes that moved, appeared or vanished.
    LayoutSnapshot before = std::move(m_snapshot);
    RenderWithBars();
    m_scrolling.AfterLayout(m_doc, m_width, m_height, m_barX, m_barY);
    const ScrollBox& document = m_scrolling.Document();
    m_snapshot.Take(m_doc->root(), document.x, document.y);
    m_paintIndex.Build(m_doc->root(), m_snapshot);
    m_layoutNeeded = false;
    // A full repaint covers everything, so damage is not worked out; m_touched is cleared by
    // Update instead.
    if (m_fullRepaint)
        return;
    LayoutSnapshot::Compare(before, m_snapshot, m_damage);
    for (const auto& weak : m_touched) {
        if (litehtml::element::ptr el = Live(weak))
            m_snapshot.AddSubtree(el, m_damage);
    }
    m_touched.clear();
}

bool WebView::ApplyDocumentScroll(std::vector<ViewRect>& moved)
{
    ScrollBox& document = m_scrolling.Document();
    // The offsets the page has against those of the last painted picture; nothing moved means no
    // work.
    int dx = document.x - document.paintedX;
    int dy = document.y - document.paintedY;
    if (!dx && !dy)
        return false;
    document.paintedX = document.x;
    document.paintedY = document.y;
    // Fixed elements stay in the view as the document moves under them:
    // their places in the document are found anew.
    if (m_snapshot.HasFixed() && m_doc)
        m_snapshot.Take(m_doc->root(), document.x, document.y);
    if (m_fullRepaint)
        return true;
    // Both bars of the document are damaged, as their thumbs move.
    m_viewDamage.push_back(m_scrolling.VerticalBar(document));
    m_viewDamage.push_back(m_scrolling.HorizontalBar(document));
    const ViewRect& port = document.port;
    // Fixed elements do not move with the content, and a scroll of a whole port or more leaves
    // nothing to reuse, so the whole port is repainted.
    if (m_snapshot.HasFixed() || std::abs(dx) >= port.w || std::abs(dy) >= port.h || s_repaintWholeOnScroll) {
        m_viewDamage.push_back(port);
        return true;
    }
    // Example: scrolling down dy = 30 in a port 500 high moves the picture up 30 rows and repaints
    // the 30-row strip at its bottom.
    MovePixels(port, dx, dy);
    moved.push_back(port);
    if (dy > 0)
        m_viewDamage.push_back({port.x, port.Bottom() - dy, port.w, dy});
    else if (dy < 0)
        m_viewDamage.push_back({port.x, port.y, port.w, -dy});
    if (dx > 0)
        m_viewDamage.push_back({port.Right() - dx, port.y, dx, port.h});
    else if (dx < 0)
        m_viewDamage.push_back({port.x, port.y, -dx, port.h});
    return true;
}

void WebView::DispatchScrollEvents(const std::vector<litehtml::element::ptr>& elements, bool document)
{
    if (!m_script)
        return;
    PageEvent event;
    event.type = "scroll";
    // Scroll events do not bubble; each scrolled element still in the document hears its own.
    event.bubbles = false;
    for (const litehtml::element::ptr& el : elements) {
        if (ElementContent::IsInDocument(el))
            EventTargets::Dispatch(*m_script, el, event);
    }
    // The document's scroll goes to the document and the window.
    if (document)
        EventTargets::DispatchToDocument(*m_script, event, true);
}

void WebView::MovePixels(const ViewRect& rect, int dx, int dy)
{
    int width = rect.w - std::abs(dx);
    int height = rect.h - std::abs(dy);
    // A shift as large as the rect leaves nothing to copy.
    if (width <= 0 || height <= 0)
        return;
    // Cairo needs a flush before its pixels are read directly and mark_dirty after they are
    // written.
    cairo_surface_flush(m_surface);
    unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    // Source and destination corners: for dy = 10 in a rect at y = 0 and 100 high, 90 rows go from
    // y = 10 to y = 0.
    const int fromX = rect.x + std::max(dx, 0);
    const int toX = rect.x + std::max(-dx, 0);
    const int fromY = rect.y + std::max(dy, 0);
    const int toY = rect.y + std::max(-dy, 0);
    assert(toX >= 0 && fromX + width <= m_width && toY >= 0 && fromY + height <= m_height);
    auto row = [&](int y, int x) { return data + static_cast<ptrdiff_t>(y) * stride + x * 4; };
    // Rows move in the order that never overwrites a row still to move.
    const size_t bytes = static_cast<size_t>(width) * 4;
    // For dy > 0 sources lie below destinations, so rows go top-down; otherwise bottom-up. memmove
    // handles the overlap within a row.
    if (dy > 0) {
        for (int i = 0; i < height; ++i)
            std::memmove(row(toY + i, toX), row(fromY + i, fromX), bytes);
    } else {
        for (int i = height - 1; i >= 0; --i)
            std::memmove(row(toY + i, toX), row(fromY + i, fromX), bytes);
    }
    cairo_surface_mark_dirty(m_surface);
}

std::vector<ViewRect> WebView::AreasToPaint()
{
    ViewRect view{0, 0, m_width, m_height};
    std::vector<ViewRect> areas;
    // A full repaint is one area, the view, or none when the view is empty.
    if (m_fullRepaint) {
        if (!view.Empty())
            areas.push_back(view);
        return areas;
    }
    // Damage in the document shows where the document is in the view.
    const ScrollBox& document = m_scrolling.Document();
    for (const ViewRect& rect : m_damage) {
        // Document damage is shifted by the scroll offset into the view's coordinates and clipped
        // to it.
        ViewRect clipped = ViewRect{rect.x - document.x, rect.y - document.y, rect.w, rect.h}.Intersection(view);
        if (!clipped.Empty())
            areas.push_back(clipped);
    }
    for (const ViewRect& rect : m_viewDamage) {
        ViewRect clipped = rect.Intersection(view);
        if (!clipped.Empty())
            areas.push_back(clipped);
    }
    // Overlapping areas become one, until none overlap.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < areas.size() && !merged; ++i) {
            for (size_t j = i + 1; j < areas.size(); ++j) {
                if (areas[i].Intersects(areas[j]) || areas[i] == areas[j]) {
                    areas[i] = areas[i].Union(areas[j]);
                    areas.erase(areas.begin() + static_cast<ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    // Past 16 areas, one bounding rectangle is painted instead.
    if (areas.size() > kMostAreas) {
        ViewRect all;
        for (const ViewRect& rect : areas)
            all = all.Union(rect);
        areas.assign(1, all);
    }
    return areas;
}

void WebView::Paint(const ViewRect& area)
{
    // The clip keeps the engine's drawing inside the area; save and restore drop the clip
    // afterwards.
    cairo_save(m_cr);
    cairo_rectangle(m_cr, area.x, area.y, area.w, area.h);
    cairo_clip(m_cr);
    // The canvas under the page is white.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(m_cr, 1, 1, 1);
    cairo_paint(m_cr);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_OVER);
    if (m_doc) {
        const ScrollBox& document = m_scrolling.Document();
        // The layout engine walks whatever it is given, whatever the clip:
        // it is given the elements that reach the area, and an area of the
        // document's bars alone skips it.
        if (!area.Intersection(document.port).Empty()) {
            litehtml::position clip(area.x, area.y, area.w, area.h);
            std::optional<PaintIndex::Cull> cull;
            if (PaintIndexCurrent())
                cull.emplace(m_paintIndex, area.y + document.y, area.Bottom() + document.y);
            m_container.BeginDraw(m_cr);
            // The document is drawn at minus the scroll offsets, so its scrolled point meets the
            // view's corner.
            m_doc->draw(reinterpret_cast<litehtml::uint_ptr>(m_cr), -document.x, -document.y, &clip);
            m_container.EndDraw();
        }
        // The bars are painted for every area, even one outside the document's port.
        m_scrolling.PaintBars(m_cr, area, HotBox(), m_hot.vertical);
    }
    // The flush lets GDI copies from the DC see the pixels.
    cairo_restore(m_cr);
    cairo_surface_flush(m_surface);
}

bool WebView::PaintIndexCurrent() const
{
    // The index is built by the last LayOut and is stale while a layout is pending.
    return m_doc && !m_layoutNeeded && !s_drawEveryElement;
}

void WebView::Update()
{
    CallScope scope(*this);
    // A load asked for during a script waits for an update that no script
    // is under.
    if (m_loadPending && m_calls == 1) {
        m_loadPending = false;
        OpenPage(m_pendingPath);
    }
    if (m_timers && m_script)
        m_timers->RunDue(*m_script, EngineClock::Now());
    // A view released by a callback is deleted when the scope ends; it must do nothing more.
    if (m_releasePending)
        return;
    FollowStyleSheets();
    ApplyRestyles();
    if (m_layoutNeeded)
        LayOut();
    // Scrolls: elements' contents move with their offsets, the document's
    // picture moves with its own.
    std::vector<litehtml::element::ptr> scrolled;
    m_scrolling.ApplyOffsets(m_snapshot, m_damage, scrolled);
    std::vector<ViewRect> moved;
    bool documentScrolled = ApplyDocumentScroll(moved);
    std::vector<ViewRect> areas = AreasToPaint();
    // Damage is cleared before painting, so whatever the painting or later events report lands in
    // the next update.
    m_damage.clear();
    m_viewDamage.clear();
    m_touched.clear();
    // An empty view paints nothing; its first size brings a full picture.
    if (m_width > 0 && m_height > 0)
        m_fullRepaint = false;
    for (const ViewRect& area : areas)
        Paint(area);
    // The window copies what was painted and what moved.
    for (const ViewRect& area : moved) {
        // A moved port wholly inside a painted area is already covered by that area's copy.
        if (std::none_of(areas.begin(), areas.end(), [&](const ViewRect& a) { return a.Intersection(area) == area; }))
            areas.push_back(area);
    }
    for (const ViewRect& area : areas) {
        if (m_bufHandler)
            m_bufHandler->OnViewAreaChanged(m_dc, area.x, area.y, area.w, area.h);
    }
    // The page hears of its scrolls once they show; what its listeners
    // change shows at the next update.
    if (!scrolled.empty() || documentScrolled)
        DispatchScrollEvents(scrolled, documentScrolled);
    FollowTitle();
    if (m_releasePending)
        return;
    // documentReady fires once per page, at the first update after it opened.
    if (m_readyPending) {
        m_readyPending = false;
        if (m_callbacks && m_callbacks->documentReady)
            m_callbacks->documentReady(m_callbacks, m_path.c_str());
    }
}

litehtml::element::ptr WebView::TargetAt(int x, int y)
{
    if (!m_doc || !m_doc->root())
        return nullptr;
    // Outside the view the target is the pressed element, or null when none is pressed.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        // Outside the view only a pressed button (the window's capture)
        // brings events; they go where the press went.
        return Live(m_pressed);
    }
    // The bars are the engine's, not the page's.
    const ScrollBox& document = m_scrolling.Document();
    // Points on the document's bars have no target.
    if (x >= document.port.Right() || y >= document.port.Bottom())
        return nullptr;
    const int pageX = x + document.x;
    const int pageY = y + document.y;
    std::optional<PaintIndex::Cull> cull;
    // The cull covers just the one row under the point while it is tested.
    if (PaintIndexCurrent())
        cull.emplace(m_paintIndex, pageY, pageY + 1);
    litehtml::element::ptr hit = m_scrolling.WithHiddenOutside(
        pageX, pageY, [&] { return m_doc->root()->get_element_by_point(pageX, pageY, x, y); });
    // The cull is ended right after the hit test.
    cull.reset();
    hit = PageElementAtOrAbove(hit);
    // A hit on no element falls back to the root.
    return hit ? hit : m_doc->root();
}

litehtml::element::ptr WebView::KeyTarget()
{
    // The focused element if still in the document, else the first <body>, else the root.
    if (litehtml::element::ptr focus = Live(m_focus))
        return focus;
    if (!m_doc || !m_doc->root())
        return nullptr;
    std::vector<litehtml::element::ptr> body;
    if (ElementQueries::Select(m_doc->root(), "body", true, true, body) && !body.empty())
        return body.front();
    return m_doc->root();
}

void WebView::AddRedrawBoxes(const litehtml::position::vector& boxes)
{
    if (boxes.empty())
        return;
    // The boxes are in document coordinates, like the rest of m_damage; layout is flagged because
    // a hover or active style can change sizes.
    for (const litehtml::position& box : boxes)
        m_damage.push_back({box.x, box.y, box.width, box.height});
    m_layoutNeeded = true;
}

bool WebView::Deliver(const litehtml::element::ptr& target, const PageEvent& event)
{
    if (!m_script || !target)
        return false;
    // False when there is no script context, no target or no delivery.
    return EventTargets::Dispatch(*m_script, target, event).delivered;
}

void WebView::HoverTo(int x, int y, const litehtml::element::ptr& target, const PageEvent& base)
{
    litehtml::position::vector boxes;
    const ScrollBox& document = m_scrolling.Document();
    // Inside the document's port the engine's own hover state follows the point; anywhere else,
    // bars included, the pointer has left.
    if (x >= 0 && y >= 0 && x < document.port.Right() && y < document.port.Bottom()) {
        const int pageX = x + document.x;
        const int pageY = y + document.y;
        m_scrolling.WithHiddenOutside(pageX, pageY,
                                      [&] { return m_doc->on_mouse_over(pageX, pageY, x, y, boxes); });
    } else {
        m_doc->on_mouse_leave(boxes);
    }
    AddRedrawBoxes(boxes);
    litehtml::element::ptr previous = Live(m_hover);
    // The same target as before sends no events.
    if (previous == target)
        return;
    m_hover = target;
    if (previous) {
        // mouseout goes to the old element with the new one as relatedTarget, and mouseover the
        // other way round.
        PageEvent out = base;
        out.type = "mouseout";
        out.relatedTarget = target;
        Deliver(previous, out);
    }
    if (target) {
        PageEvent over = base;
        over.type = "mouseover";
        over.relatedTarget = previous;
        Deliver(target, over);
    }
}

bool WebView::MouseEvent(UINT message, int x, int y, UINT flags)
{
    CallScope scope(*this);
    if (!m_doc || !m_doc->root())
        return false;
    PageEvent event;
    event.isMouse = true;
    event.clientX = x;
    event.clientY = y;
    event.ctrlKey = (flags & WBK_CONTROL) != 0;
    event.shiftKey = (flags & WBK_SHIFT) != 0;
    event.buttons = ButtonsOf(flags);

    // Bar hits come first, so a bar press or a thumb drag never reaches the page.
    if (ScrollBarMouse(message, x, y))
        return true;

    if (message == WM_MOUSELEAVE) {
        litehtml::position::vector boxes;
        m_doc->on_mouse_leave(boxes);
        AddRedrawBoxes(boxes);
        litehtml::element::ptr previous = Live(m_hover);
        m_hover.reset();
        // A pointer leaving the window sends mouseout without relatedTarget, and only when
        // something was hovered.
        if (!previous)
            return true;
        event.type = "mouseout";
        Deliver(previous, event);
        return true;
    }

    litehtml::element::ptr target = TargetAt(x, y);
    // inside covers the whole view, bars included; outside it the pointer reports only under
    // capture.
    bool inside = x >= 0 && y >= 0 && x < m_width && y < m_height;
    const int pageX = x + m_scrolling.Document().x;
    const int pageY = y + m_scrolling.Document().y;
    litehtml::position::vector boxes;
    switch (message) {
    case WM_MOUSEMOVE:
        HoverTo(x, y, inside ? target : nullptr, event);
        event.type = "mousemove";
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The engine hears a press only inside the view, but press and focus are stored for any
        // target.
        if (inside)
            m_scrolling.WithHiddenOutside(pageX, pageY,
                                          [&] { return m_doc->on_lbutton_down(pageX, pageY, x, y, boxes); });
        AddRedrawBoxes(boxes);
        m_pressed = target;
        m_focus = target;
        event.type = "mousedown";
        event.button = 0;
        break;
    case WM_LBUTTONUP: {
        // The engine hears every release, outside the view too, so its pressed state always ends.
        m_scrolling.WithHiddenOutside(pageX, pageY,
                                      [&] { return m_doc->on_lbutton_up(pageX, pageY, x, y, boxes); });
        AddRedrawBoxes(boxes);
        event.type = "mouseup";
        event.button = 0;
        litehtml::element::ptr pressed = Live(m_pressed);
        m_pressed.reset();
        bool delivered = Deliver(target, event);
        // A click goes to the nearest element that holds both the press
        // and the release, when the release is on the page.
        if (pressed && target && inside) {
            if (litehtml::element::ptr common = PageElementAtOrAbove(CommonAncestor(pressed, target))) {
                PageEvent click = event;
                click.type = "click";
                delivered = Deliver(common, click) || delivered;
            }
        }
        // Any target counts as handled, listener or not.
        return delivered || target != nullptr;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        m_pressed = target;
        m_focus = target;
        event.type = "mousedown";
        // Right and middle buttons are numbered 2 and 1, as in the DOM; the engine hears nothing
        // of them.
        event.button = (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK) ? 2 : 1;
        break;
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        m_pressed.reset();
        event.type = "mouseup";
        event.button = message == WM_RBUTTONUP ? 2 : 1;
        break;
    default:
        return false;
    }
    bool delivered = Deliver(target, event);
    return delivered || target != nullptr;
}

bool WebView::ContextMenuEvent(int x, int y, UINT flags)
{
    CallScope scope(*this);
    if (!m_doc)
        return false;
    // A menu asked for from the keyboard (-1, -1) belongs to the focus.
    bool keyboard = x == -1 && y == -1;
    litehtml::element::ptr target = keyboard ? KeyTarget() : TargetAt(x, y);
    PageEvent event;
    event.type = "contextmenu";
    event.isMouse = true;
    event.clientX = x;
    event.clientY = y;
    event.button = 2;
    event.ctrlKey = (flags & WBK_CONTROL) != 0;
    event.shiftKey = (flags & WBK_SHIFT) != 0;
    return Deliver(target, event);
}

bool WebView::MouseWheel(int x, int y, int delta, UINT flags)
{
    CallScope scope(*this);
    if (!m_doc)
        return false;
    PageEvent event;
    event.type = "wheel";
    event.isWheel = true;
    event.clientX = x;
    event.clientY = y;
    event.wheelDelta = delta;
    event.buttons = ButtonsOf(flags);
    event.ctrlKey = (flags & WBK_CONTROL) != 0;
    event.shiftKey = (flags & WBK_SHIFT) != 0;
    // The target is found before the script check, so TargetAt's hover-free hit test runs either
    // way.
    litehtml::element::ptr target = TargetAt(x, y);
    if (!m_script)
        return false;
    DispatchResult result = EventTargets::Dispatch(*m_script, target, event);
    // A page that takes the wheel (preventDefault) or a zoom (the control
    // key) scrolls nothing; otherwise the box under the pointer scrolls,
    // or the nearest around it that still can. The shift key turns the
    // wheel sideways.
    if (result.prevented || (flags & WBK_CONTROL) || m_releasePending)
        return result.delivered;
    // Example: one notch away from the user (delta 120, the WHEEL_DELTA) at 3 lines gives -120 × 3
    // × 20 / 120 = -60, scrolling 60 pixels up.
    const int step = -delta * WheelLines() * kScrollLine / WHEEL_DELTA;
    const bool sideways = (flags & WBK_SHIFT) != 0;
    bool scrolled = ScrollFrom(target, sideways ? step : 0, sideways ? 0 : step);
    return result.delivered || scrolled;
}

bool WebView::Key(const char* type, UINT code, UINT flags, bool isPress)
{
    CallScope scope(*this);
    if (!m_doc)
        return false;
    PageEvent event;
    event.type = type;
    event.isKey = true;
    event.keyCode = static_cast<int>(code);
    // Only keypress carries a char code; keydown and keyup carry the virtual-key code alone.
    event.charCode = isPress ? static_cast<int>(code) : 0;
    event.repeat = (flags & WBK_REPEAT) != 0;
    if (!m_script)
        return false;
    DispatchResult result = EventTargets::Dispatch(*m_script, KeyTarget(), event);
    // A key no listener took scrolls, when the view has the focus.
    bool scrolled = false;
    // Only an unprevented keydown scrolls, and only while the view itself has the keyboard focus.
    if (!isPress && std::strcmp(type, "keydown") == 0 && !result.prevented && m_focused && !m_releasePending)
        scrolled = ScrollForKey(code);
    return result.delivered || scrolled;
}

bool WebView::KeyUp(UINT virtualKeyCode, UINT flags, bool)
{
    // The trailing flag is not used.
    return Key("keyup", virtualKeyCode, flags, false);
}

bool WebView::KeyDown(UINT virtualKeyCode, UINT flags, bool)
{
    return Key("keydown", virtualKeyCode, flags, false);
}

bool WebView::KeyPress(UINT charCode, UINT flags, bool)
{
    return Key("keypress", charCode, flags, true);
}

void WebView::Focus()
{
    ChangeFocus(true);
}

void WebView::Unfocus()
{
    ChangeFocus(false);
}

// The window gains or loses the keyboard focus: the page hears focus or
// blur on its window object.
void WebView::ChangeFocus(bool focused)
{
    CallScope scope(*this);
    // Repeated gains or losses send no event.
    if (m_focused == focused)
        return;
    m_focused = focused;
    if (m_doc && m_script) {
        PageEvent event;
        event.type = focused ? "focus" : "blur";
        EventTargets::DispatchToDocument(*m_script, event, false);
    }
}

// Scrolling.

bool WebView::ScrollFrom(const litehtml::element::ptr& el, int dx, int dy)
{
    // ChainFor picks the box that should take the move; with none, nothing scrolls.
    ScrollBox* box = m_scrolling.ChainFor(el, dx, dy);
    return box && m_scrolling.ScrollTo(*box, box->x + dx, box->y + dy);
}

bool WebView::ScrollForKey(UINT code)
{
    // The direction first: it picks the box, whose size sets the step.
    int directionX = 0;
    int directionY = 0;
    enum class Step { Line, Page, End } step = Step::Line;
    switch (code) {
    case VK_UP: directionY = -1; break;
    case VK_DOWN: directionY = 1; break;
    case VK_LEFT: directionX = -1; break;
    case VK_RIGHT: directionX = 1; break;
    case VK_PRIOR:
        directionY = -1;
        step = Step::Page;
        break;
    case VK_NEXT:
        directionY = 1;
        step = Step::Page;
        break;
    case VK_SPACE:
        // GetKeyState is negative while the key is down, so shift with space pages up.
        directionY = GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
        step = Step::Page;
        break;
    case VK_HOME:
        directionY = -1;
        step = Step::End;
        break;
    case VK_END:
        directionY = 1;
        step = Step::End;
        break;
    default: return false;
    }
    ScrollBox* box = m_scrolling.ChainFor(KeyTarget(), directionX, directionY);
    if (!box)
        return false;
    // Line steps are 40 pixels, page steps PageStep of the port (560 for a port 600 high), and
    // Home and End the box's whole range.
    int amountX = step == Step::Line ? kArrowStep : step == Step::Page ? PageStep(box->port.w) : box->MaxX();
    int amountY = step == Step::Line ? kArrowStep : step == Step::Page ? PageStep(box->port.h) : box->MaxY();
    return m_scrolling.ScrollTo(*box, box->x + directionX * amountX, box->y + directionY * amountY);
}

ScrollBox* WebView::DraggedBox()
{
    if (!m_drag.active)
        return nullptr;
    // An element box whose element has gone gives null; the drag then only ends at button up or
    // leave.
    return m_drag.document ? &m_scrolling.Document() : m_scrolling.BoxOf(m_drag.element.lock().get());
}

ScrollBox* WebView::HotBox()
{
    if (!m_hot.active)
        return nullptr;
    return m_hot.document ? &m_scrolling.Document() : m_scrolling.BoxOf(m_hot.element.lock().get());
}

void WebView::DamageBars(ScrollBox* box)
{
    if (!box)
        return;
    m_viewDamage.push_back(m_scrolling.VerticalBar(*box));
    m_viewDamage.push_back(m_scrolling.HorizontalBar(*box));
}

bool WebView::ScrollBarMouse(UINT message, int x, int y)
{
    // A thumb in hand follows the pointer wherever it goes (the window has
    // the capture) until the button is released.
    if (m_drag.active) {
        ScrollBox* box = DraggedBox();
        // grab keeps the pointer at the point on the thumb where it was pressed. Example: a press
        // at 150 on a thumb starting at 130 gives grab 20, so a move to 200 places the thumb at
        // 180.
        if (message == WM_MOUSEMOVE && box) {
            ScrollBarHit bar = m_scrolling.Geometry(*box, m_drag.vertical);
            int offset = PageScrolling::OffsetForThumb(bar, (m_drag.vertical ? y : x) - m_drag.grab);
            if (m_drag.vertical)
                m_scrolling.ScrollTo(*box, box->x, offset);
            else
                m_scrolling.ScrollTo(*box, offset, box->y);
        } else if (message == WM_LBUTTONUP || message == WM_MOUSELEAVE) {
            m_drag.active = false;
            DamageBars(box);
        }
        // While dragging, every mouse message is taken, so the page hears none.
        return true;
    }
    std::optional<ScrollBarHit> hit =
        message == WM_MOUSELEAVE ? std::nullopt : m_scrolling.HitBar(x, y);
    // The thumb under the pointer is drawn darker.
    ScrollBox* hot = hit && hit->onThumb ? hit->box : nullptr;
    // A change of hot thumb, or of which bar of the same box, damages the old and new bars so
    // their shading is redrawn.
    if (hot != HotBox() || (hot && hit->vertical != m_hot.vertical)) {
        DamageBars(HotBox());
        DamageBars(hot);
        m_hot.active = hot != nullptr;
        m_hot.document = hot && hot->IsDocument();
        m_hot.element = hot ? hot->element : std::weak_ptr<litehtml::element>();
        m_hot.vertical = hit ? hit->vertical : true;
    }
    // Off the bars the message goes on to the page.
    if (!hit)
        return false;
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        ScrollBox& box = *hit->box;
        if (hit->onThumb) {
            m_drag.active = true;
            m_drag.document = box.IsDocument();
            m_drag.element = box.element;
            m_drag.vertical = hit->vertical;
            m_drag.grab = hit->at - hit->thumbStart;
        } else {
            // A press on the track pages towards it.
            int direction = hit->at < hit->thumbStart ? -1 : 1;
            if (hit->vertical)
                m_scrolling.ScrollTo(box, box.x, box.y + direction * PageStep(box.port.h));
            else
                m_scrolling.ScrollTo(box, box.x + direction * PageStep(box.port.w), box.y);
        }
    }
    // The page hears nothing of what happens on the bars.
    return true;
}

ViewRect WebView::LaidOutBox(const litehtml::element* el) const
{
    // An empty box stays unshifted; any other moves from document to view coordinates.
    ViewRect box = m_snapshot.BoxOf(el);
    if (!box.Empty()) {
        box.x -= m_scrolling.Document().x;
        box.y -= m_scrolling.Document().y;
    }
    return box;
}

ScrollMetrics WebView::ScrollMetricsOf(const litehtml::element* el)
{
    ScrollMetrics metrics;
    const ScrollBox* box = nullptr;
    // A null element or the root stands for the document.
    if (!el || !el->have_parent())
        box = &m_scrolling.Document();
    else
        box = m_scrolling.BoxOf(el);
    if (box) {
        metrics.x = box->x;
        metrics.y = box->y;
        metrics.clientWidth = box->port.w;
        metrics.clientHeight = box->port.h;
        // The scroll sizes are at least the client sizes, so a short page reports its port.
        metrics.scrollWidth = std::max(box->contentWidth, box->port.w);
        metrics.scrollHeight = std::max(box->contentHeight, box->port.h);
        return metrics;
    }
    // An element that does not scroll shows its padding box whole.
    // (The layout engine reads positions only through a non-const call.)
    const litehtml::position content = const_cast<litehtml::element*>(el)->get_position();
    litehtml::margins padding = el->get_paddings();
    // Example: content 100 wide with 10 padding each side gives 120 for both client and scroll
    // width.
    metrics.clientWidth = metrics.scrollWidth = content.width + padding.left + padding.right;
    metrics.clientHeight = metrics.scrollHeight = content.height + padding.top + padding.bottom;
    return metrics;
}

void WebView::ScrollElementTo(const litehtml::element* el, int x, int y)
{
    // A null element or the root scrolls the document; an element without a scroll box is ignored.
    ScrollBox* box = (!el || !el->have_parent()) ? &m_scrolling.Document() : m_scrolling.BoxOf(el);
    if (box)
        m_scrolling.ScrollTo(*box, x, y);
}

wbkRect WebView::GetCaret()
{
    // Pages have no editable text; typed text would go to the focused
    // element, so the caret stands at its top-left corner.
    litehtml::element::ptr focus = Live(m_focus);
    if (!focus)
        return {0, 0, 0, 0};
    ViewRect box = LaidOutBox(focus.get());
    // Height is five quarters of the font size, at least 1: a 16-pixel font gives 20.
    int height = std::max(1, focus->get_font_size() * 5 / 4);
    return {box.x, box.y, 1, height};
}

jsValue WebView::RunJS(const wchar_t* script)
{
    CallScope scope(*this);
    // A null script or no script context gives 0 without running anything.
    if (!m_script || !script)
        return 0;
    return m_script->Evaluate(WideToUtf8(script));
}

jsExecState WebView::GlobalExec()
{
    // The state's context was set when the script context was first made and keeps pointing to it
    // until the view is deleted.
    return &m_globalState;
}

} // namespace wbk
