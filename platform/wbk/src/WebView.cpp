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
#include <cstring>
#include <unordered_set>

namespace wbk {

namespace {

// The picture is never larger than this on either side.
constexpr int kLargestSide = 16384;

// More separate damaged areas than this are painted as their union.
constexpr size_t kMostAreas = 16;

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
    while (el && (!ElementContent::IsPageElement(el.get()) || !dynamic_cast<litehtml::html_tag*>(el.get())))
        el = el->parent();
    return el;
}

bool IsAncestorOrSelf(const litehtml::element::ptr& ancestor, litehtml::element::ptr el)
{
    for (; el; el = el->parent()) {
        if (el == ancestor)
            return true;
    }
    return false;
}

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
    return ((flags & WBK_LBUTTON) ? 1 : 0) | ((flags & WBK_RBUTTON) ? 2 : 0) | ((flags & WBK_MBUTTON) ? 4 : 0);
}

litehtml::element::ptr Live(const std::weak_ptr<litehtml::element>& weak)
{
    litehtml::element::ptr el = weak.lock();
    return ElementContent::IsInDocument(el) ? el : nullptr;
}

} // namespace

WebView::CallScope::CallScope(WebView& view) : m_view(view)
{
    ++m_view.m_calls;
}

WebView::CallScope::~CallScope()
{
    if (--m_view.m_calls == 0 && m_view.m_releasePending)
        delete &m_view;
}

WebView* WebView::Create()
{
    auto* view = new WebView();
    view->m_dc = CreateCompatibleDC(nullptr);
    view->m_wrappers = std::make_unique<NodeWrappers>();
    if (!view->m_dc || !view->MakeBitmap(0, 0) || !view->StartScripts()) {
        delete view;
        return nullptr;
    }
    return view;
}

WebView::~WebView()
{
    ClosePage();
    FreeBitmap();
    if (m_dc)
        DeleteDC(m_dc);
}

void WebView::Release()
{
    if (m_calls > 0)
        m_releasePending = true;
    else
        delete this;
}

bool WebView::MakeBitmap(int width, int height)
{
    // A zero-sized view still has a DC to copy from: one pixel.
    int bitmapWidth = std::max(width, 1);
    int bitmapHeight = std::max(height, 1);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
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
    if (m_cr)
        cairo_destroy(m_cr);
    if (m_surface)
        cairo_surface_destroy(m_surface);
    if (m_bitmap) {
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
    if (m_wrappers)
        m_wrappers->EndPage();
    if (m_script)
        m_script->EndPage();
    m_doc.reset();
    m_styles.Clear();
    m_snapshot.Clear();
    m_damage.clear();
    m_restyle.clear();
    m_touched.clear();
    m_hover.reset();
    m_pressed.reset();
    m_focus.reset();
}

bool WebView::LoadFile(const wchar_t* path)
{
    std::wstring wide = path ? path : L"";
    if (m_calls > 0) {
        // A page cannot be replaced while one of its scripts runs: the
        // load waits for the next update.
        m_loadPending = true;
        m_pendingPath = wide;
        return true;
    }
    CallScope scope(*this);
    return OpenPage(wide);
}

bool WebView::OpenPage(const std::wstring& path)
{
    ClosePage();
    m_path = path;
    std::string windowsPath = WideToUtf8(path);
    std::string fullPath = FullPagePath(windowsPath);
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

    bool scripts = StartScripts();
    m_titlePending = false;
    m_container.onTitleChanged = [this](const std::string&) { m_titlePending = true; };
    m_container.SetBuilding(true);
    m_doc = litehtml::document::createFromUTF8(source.c_str(), &m_container, &MasterContext());
    m_container.SetBuilding(false);
    m_container.onTitleChanged = nullptr;
    m_styles.Clear();

    if (m_titlePending && m_callbacks && m_callbacks->titleChanged) {
        std::wstring title = Utf8ToWide(m_container.Title());
        m_callbacks->titleChanged(m_callbacks, title.c_str());
    }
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
    return found && m_doc != nullptr;
}

void WebView::RunPageScripts(const std::string& source, const std::string& fileName)
{
    std::vector<litehtml::element::ptr> scripts;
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
        int line = LineOf(text, code, searchFrom);
        m_script->RunProgram(code, fileName, line);
    }
}

void WebView::Resize(int width, int height)
{
    width = std::clamp(width, 0, kLargestSide);
    height = std::clamp(height, 0, kLargestSide);
    if (width == m_width && height == m_height)
        return;
    if (!MakeBitmap(width, height))
        return;
    m_container.SetViewSize(width, height);
    if (m_doc)
        m_doc->media_changed();
    m_layoutNeeded = true;
    m_fullRepaint = true;
}

void WebView::ElementChanged(const litehtml::element::ptr& el, ElementChange change)
{
    if (!el)
        return;
    m_layoutNeeded = true;
    // New content is repainted whole; a restyle finds what it changed.
    if (change == ElementChange::Text || change == ElementChange::Children)
        m_touched.push_back(el);
    if (change == ElementChange::Text)
        return;
    m_restyle.push_back(el);
    // Rules such as a.on + b can restyle the elements after el.
    if (m_doc)
        m_styles.Prepare(m_doc, m_container);
    if (change == ElementChange::Attributes && m_styles.HasSiblingRules()) {
        if (litehtml::element::ptr parent = el->parent()) {
            bool after = false;
            for (size_t i = 0, count = parent->get_children_count(); i < count; ++i) {
                litehtml::element::ptr sibling = parent->get_child(static_cast<int>(i));
                if (after && dynamic_cast<litehtml::html_tag*>(sibling.get()))
                    m_restyle.push_back(sibling);
                after = after || sibling == el;
            }
        }
    }
}

void WebView::ApplyRestyles()
{
    if (m_restyle.empty())
        return;
    std::vector<litehtml::element::ptr> queued;
    std::unordered_set<const litehtml::element*> members;
    for (const auto& weak : m_restyle) {
        if (litehtml::element::ptr el = Live(weak)) {
            if (members.insert(el.get()).second)
                queued.push_back(el);
        }
    }
    m_restyle.clear();
    if (m_doc)
        m_styles.Prepare(m_doc, m_container);
    for (const litehtml::element::ptr& el : queued) {
        // A restyle covers the whole subtree: skip elements under another.
        bool covered = false;
        for (litehtml::element::ptr up = el->parent(); up && !covered; up = up->parent())
            covered = members.count(up.get()) != 0;
        if (covered)
            continue;
        std::vector<litehtml::element::ptr> changed;
        m_styles.Restyle(el, MasterContext(), changed);
        m_touched.insert(m_touched.end(), changed.begin(), changed.end());
    }
}

void WebView::LayOut()
{
    if (!m_doc || m_width <= 0)
        return;
    LayoutSnapshot before = std::move(m_snapshot);
    m_doc->render(m_width);
    m_snapshot.Take(m_doc->root());
    m_layoutNeeded = false;
    if (m_fullRepaint)
        return;
    LayoutSnapshot::Compare(before, m_snapshot, m_damage);
    for (const auto& weak : m_touched) {
        if (litehtml::element::ptr el = Live(weak))
            m_snapshot.AddSubtree(el, m_damage);
    }
    m_touched.clear();
}

std::vector<ViewRect> WebView::AreasToPaint()
{
    ViewRect view{0, 0, m_width, m_height};
    std::vector<ViewRect> areas;
    if (m_fullRepaint) {
        if (!view.Empty())
            areas.push_back(view);
        return areas;
    }
    for (const ViewRect& rect : m_damage) {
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
    cairo_save(m_cr);
    cairo_rectangle(m_cr, area.x, area.y, area.w, area.h);
    cairo_clip(m_cr);
    // The canvas under the page is white.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(m_cr, 1, 1, 1);
    cairo_paint(m_cr);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_OVER);
    if (m_doc) {
        litehtml::position clip(area.x, area.y, area.w, area.h);
        m_container.BeginDraw(m_cr);
        m_doc->draw(reinterpret_cast<litehtml::uint_ptr>(m_cr), 0, 0, &clip);
        m_container.EndDraw();
    }
    cairo_restore(m_cr);
    cairo_surface_flush(m_surface);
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
    if (m_releasePending)
        return;
    ApplyRestyles();
    if (m_layoutNeeded)
        LayOut();
    std::vector<ViewRect> areas = AreasToPaint();
    m_damage.clear();
    m_touched.clear();
    // An empty view paints nothing; its first size brings a full picture.
    if (m_width > 0 && m_height > 0)
        m_fullRepaint = false;
    for (const ViewRect& area : areas)
        Paint(area);
    for (const ViewRect& area : areas) {
        if (m_bufHandler)
            m_bufHandler->OnViewAreaChanged(m_dc, area.x, area.y, area.w, area.h);
    }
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
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        // Outside the view only a pressed button (the window's capture)
        // brings events; they go where the press went.
        return Live(m_pressed);
    }
    litehtml::element::ptr hit = m_doc->root()->get_element_by_point(x, y, x, y);
    hit = PageElementAtOrAbove(hit);
    return hit ? hit : m_doc->root();
}

litehtml::element::ptr WebView::KeyTarget()
{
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
    for (const litehtml::position& box : boxes)
        m_damage.push_back({box.x, box.y, box.width, box.height});
    m_layoutNeeded = true;
}

bool WebView::Deliver(const litehtml::element::ptr& target, const PageEvent& event)
{
    if (!m_script || !target)
        return false;
    return EventTargets::Dispatch(*m_script, target, event).delivered;
}

void WebView::HoverTo(int x, int y, const litehtml::element::ptr& target, const PageEvent& base)
{
    litehtml::position::vector boxes;
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_doc->on_mouse_over(x, y, x, y, boxes);
    else
        m_doc->on_mouse_leave(boxes);
    AddRedrawBoxes(boxes);
    litehtml::element::ptr previous = Live(m_hover);
    if (previous == target)
        return;
    m_hover = target;
    if (previous) {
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

    if (message == WM_MOUSELEAVE) {
        litehtml::position::vector boxes;
        m_doc->on_mouse_leave(boxes);
        AddRedrawBoxes(boxes);
        litehtml::element::ptr previous = Live(m_hover);
        m_hover.reset();
        if (!previous)
            return true;
        event.type = "mouseout";
        Deliver(previous, event);
        return true;
    }

    litehtml::element::ptr target = TargetAt(x, y);
    bool inside = x >= 0 && y >= 0 && x < m_width && y < m_height;
    litehtml::position::vector boxes;
    switch (message) {
    case WM_MOUSEMOVE:
        HoverTo(x, y, inside ? target : nullptr, event);
        event.type = "mousemove";
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (inside)
            m_doc->on_lbutton_down(x, y, x, y, boxes);
        AddRedrawBoxes(boxes);
        m_pressed = target;
        m_focus = target;
        event.type = "mousedown";
        event.button = 0;
        break;
    case WM_LBUTTONUP: {
        m_doc->on_lbutton_up(x, y, x, y, boxes);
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
        return delivered || target != nullptr;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        m_pressed = target;
        m_focus = target;
        event.type = "mousedown";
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
    return Deliver(TargetAt(x, y), event);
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
    event.charCode = isPress ? static_cast<int>(code) : 0;
    event.repeat = (flags & WBK_REPEAT) != 0;
    return Deliver(KeyTarget(), event);
}

bool WebView::KeyUp(UINT virtualKeyCode, UINT flags, bool)
{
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
    if (m_focused == focused)
        return;
    m_focused = focused;
    if (m_doc && m_script) {
        PageEvent event;
        event.type = focused ? "focus" : "blur";
        EventTargets::DispatchToDocument(*m_script, event, false);
    }
}

wbkRect WebView::GetCaret()
{
    // Pages have no editable text; typed text would go to the focused
    // element, so the caret stands at its top-left corner.
    litehtml::element::ptr focus = Live(m_focus);
    if (!focus)
        return {0, 0, 0, 0};
    ViewRect box = m_snapshot.BoxOf(focus.get());
    int height = std::max(1, focus->get_font_size() * 5 / 4);
    return {box.x, box.y, 1, height};
}

jsValue WebView::RunJS(const wchar_t* script)
{
    CallScope scope(*this);
    if (!m_script || !script)
        return 0;
    return m_script->Evaluate(WideToUtf8(script));
}

jsExecState WebView::GlobalExec()
{
    return &m_globalState;
}

} // namespace wbk
