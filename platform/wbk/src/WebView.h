// One view: a document laid out by litehtml and painted by cairo into a
// 32-bit DIB section selected into a memory DC, the page's script heap,
// and the input state (hover, pressed and focused elements).
//
// Changes made by scripts and input are only recorded when they happen;
// Update() restyles what changed, lays the document out again, compares
// the new layout with the last one, and repaints and reports only the
// areas that differ. A scroll of the document moves the pixels already
// painted and paints only the band it uncovers; drawing a band and finding
// what is under a point visit only the elements that reach it.
#pragma once

#include "LayoutSnapshot.h"
#include "EventTargets.h"
#include "PageContainer.h"
#include "PageHost.h"
#include "PaintIndex.h"
#include "PageScrolling.h"
#include "PageStyles.h"

#include "ScriptContext.h"

#include <wbk.h>

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace wbk {

class NodeWrappers;
class ScriptContext;
class TimerQueue;

class WebView final : public wbkWebView, public PageHost {
public:
    // A view, or null when its DC, bitmap or script heap cannot be made.
    static WebView* Create();

    // Deletes the view now, or when the script running in it returns.
    void Release();

    // Makes a function bound after the page was loaded visible to it.
    void InstallBinding(int index);

    // For tests and benchmarks: document scrolls repaint the viewport whole.
    static void SetRepaintWholeOnScroll(bool whole) { s_repaintWholeOnScroll = whole; }
    // For tests: drawing and hit testing walk the whole document.
    static void SetDrawEveryElement(bool every) { s_drawEveryElement = every; }

    // wbkWebView
    bool LoadFile(const wchar_t* path) override;
    void Resize(int width, int height) override;
    void Update() override;
    HDC GetViewDC() override { return m_dc; }
    bool MouseEvent(UINT message, int x, int y, UINT flags) override;
    bool ContextMenuEvent(int x, int y, UINT flags) override;
    bool MouseWheel(int x, int y, int delta, UINT flags) override;
    bool KeyUp(UINT virtualKeyCode, UINT flags, bool systemKey) override;
    bool KeyDown(UINT virtualKeyCode, UINT flags, bool systemKey) override;
    bool KeyPress(UINT charCode, UINT flags, bool systemKey) override;
    void Focus() override;
    void Unfocus() override;
    wbkRect GetCaret() override;
    jsValue RunJS(const wchar_t* script) override;
    jsExecState GlobalExec() override;
    void SetPageCallbacks(wbkPageCallbacks* callbacks) override { m_callbacks = callbacks; }
    void SetBufHandler(_wbkBufHandler* handler) override { m_bufHandler = handler; }

    // PageHost
    litehtml::document::ptr Document() const override { return m_doc; }
    NodeWrappers& Wrappers() override { return *m_wrappers; }
    TimerQueue& Timers() override { return *m_timers; }
    void ElementChanged(const litehtml::element::ptr& el, ElementChange change) override;
    ViewRect LaidOutBox(const litehtml::element* el) const override;
    ScrollMetrics ScrollMetricsOf(const litehtml::element* el) override;
    void ScrollElementTo(const litehtml::element* el, int x, int y) override;

private:
    // Counts the calls into the view under way, so that a release asked
    // for inside one waits until the outermost has returned.
    class CallScope {
    public:
        explicit CallScope(WebView& view);
        ~CallScope();

    private:
        WebView& m_view;
    };

    WebView() = default;
    ~WebView();
    bool MakeBitmap(int width, int height);
    void FreeBitmap();

    // Loading: the page's script heap and DOM, the document, its scripts.
    void ClosePage();
    bool OpenPage(const std::wstring& path);
    bool StartScripts();
    void RunPageScripts(const std::string& source, const std::string& fileName);

    // Updating.
    // Restyles the whole document when scripts have added, removed or
    // rewritten <style> elements.
    void FollowStyleSheets();
    // Reports the document's title when scripts have changed it.
    void FollowTitle();
    void ApplyRestyles();
    void LayOut();
    // Lays the document out at the view's width less the room its bars
    // take, deciding which bars it needs.
    void RenderWithBars();
    // Shows the document's new offset: moves the pixels painted and adds
    // the band uncovered (or the whole viewport) to m_viewDamage; the areas
    // whose pixels moved go to moved.
    // Returns whether the document moved.
    bool ApplyDocumentScroll(std::vector<ViewRect>& moved);
    // Tells the page what scrolled since the last update.
    void DispatchScrollEvents(const std::vector<litehtml::element::ptr>& elements, bool document);
    // Moves the pixels of rect by (-dx, -dy), as content scrolled by
    // (dx, dy) moves.
    void MovePixels(const ViewRect& rect, int dx, int dy);
    std::vector<ViewRect> AreasToPaint();
    void Paint(const ViewRect& area);
    // Whether the paint index describes the document as it is now: built
    // from the last layout, with no change to the tree or its layout since.
    bool PaintIndexCurrent() const;

    // Scrolling by a person: the box that takes a scroll by (dx, dy) from
    // el (or its nearest scrolled ancestor, or the document) moves.
    bool ScrollFrom(const litehtml::element::ptr& el, int dx, int dy);
    // A key's scroll of the focused element's box (arrows, Page Up and
    // Down, Home, End, Space).
    bool ScrollForKey(UINT code);
    // Presses, drags and hovering on the scroll bars; true when the mouse
    // message was the bars'.
    bool ScrollBarMouse(UINT message, int x, int y);
    ScrollBox* DraggedBox();
    ScrollBox* HotBox();
    void DamageBars(ScrollBox* box);

    // Input.
    litehtml::element::ptr TargetAt(int x, int y);
    litehtml::element::ptr KeyTarget();
    void HoverTo(int x, int y, const litehtml::element::ptr& target, const PageEvent& base);
    void AddRedrawBoxes(const litehtml::position::vector& boxes);
    bool Deliver(const litehtml::element::ptr& target, const PageEvent& event);
    bool Key(const char* type, UINT code, UINT flags, bool isPress);
    void ChangeFocus(bool focused);

    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    int m_width = 0;
    int m_height = 0;

    PageContainer m_container;
    litehtml::document::ptr m_doc;
    PageStyles m_styles;
    // The script heap and the wrapper registry last as long as the view;
    // each page gets a fresh environment in them.
    std::unique_ptr<ScriptContext> m_script;
    std::unique_ptr<NodeWrappers> m_wrappers;
    std::unique_ptr<TimerQueue> m_timers;
    std::wstring m_path;
    // The state GlobalExec hands out: it stays valid for the view's life
    // and follows the page's script heap across loads.
    jsExecStateInfo m_globalState{nullptr};

    LayoutSnapshot m_snapshot;
    PaintIndex m_paintIndex;
    PageScrolling m_scrolling;
    // The document's bars the last layout left room for.
    bool m_barX = false;
    bool m_barY = false;
    // A bar's thumb in a person's hand: the box (none for the document),
    // the bar, and where on the thumb it was taken.
    struct BarDrag {
        bool active = false;
        bool document = false;
        std::weak_ptr<litehtml::element> element;
        bool vertical = true;
        int grab = 0;
    } m_drag;
    // The thumb under the pointer, drawn darker.
    struct HotBar {
        bool active = false;
        bool document = false;
        std::weak_ptr<litehtml::element> element;
        bool vertical = true;
    } m_hot;
    bool m_layoutNeeded = false;
    bool m_fullRepaint = true;
    bool m_readyPending = false;
    bool m_titlePending = false;
    // Set by a script's change that may have touched a <style> element or
    // the <title>: the next update looks.
    bool m_sheetsCheck = false;
    bool m_titleCheck = false;
    // What needs painting: in document coordinates (layout changes) and in
    // view coordinates (the document's bars and the band a scroll uncovers).
    std::vector<ViewRect> m_damage;
    std::vector<ViewRect> m_viewDamage;
    std::vector<std::weak_ptr<litehtml::element>> m_restyle;
    std::vector<std::weak_ptr<litehtml::element>> m_touched;

    std::weak_ptr<litehtml::element> m_hover;
    std::weak_ptr<litehtml::element> m_pressed;
    std::weak_ptr<litehtml::element> m_focus;
    bool m_focused = false;

    wbkPageCallbacks* m_callbacks = nullptr;
    _wbkBufHandler* m_bufHandler = nullptr;

    static bool s_repaintWholeOnScroll;
    static bool s_drawEveryElement;

    int m_calls = 0;
    bool m_releasePending = false;
    bool m_loadPending = false;
    std::wstring m_pendingPath;
};

} // namespace wbk
