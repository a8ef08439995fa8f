// What of a page is scrolled, and by how much: the document in the view,
// and each element whose overflow is auto, scroll or hidden inside its own
// box. The layout engine lays such elements out whole and clips their
// content to their content box; it knows nothing of scrolling. So after
// each layout this moves the children of every scrolled element by its
// offset, which moves their painting, their hit testing and the layout
// snapshot with them, and it keeps the offsets from layout to layout.
//
// Coordinates: elements' boxes are in document coordinates (the page as
// laid out, origin at its top-left); the view shows the document from the
// document's offset on, and the document's bars and viewport are in view
// coordinates.
//
// Scroll bars are the engine's own, drawn over the page: the document's at
// the view's right and bottom edges, in room the layout leaves for them;
// an element's inside its padding box, at its right and bottom edges.
// A bar has a track and a thumb; the thumb can be dragged, and a press on
// the track pages towards it.
#pragma once

#include "LayoutSnapshot.h"

#include <cairo.h>
#include <litehtml/litehtml.h>

#include <memory>
#include <optional>
#include <vector>

namespace wbk {

// How an overflowing box may be scrolled.
enum class ScrollMode {
    None,   // overflow visible: the box does not scroll
    Script, // overflow hidden: only a script moves it
    Auto,   // overflow auto: a person moves it; bars show when it overflows
    Always, // overflow scroll: a person moves it; bars always show
};

struct ScrollBox {
    // The element, or none for the document.
    std::weak_ptr<litehtml::element> element;
    ScrollMode mode = ScrollMode::None;
    // The area the content shows in: for an element its content box, where
    // the layout engine clips; for the document the viewport.
    ViewRect port;
    // Where the bars go: an element's padding box; the document's view.
    ViewRect frame;
    // The part of the frame a person sees: inside the ports of the boxes
    // around it.
    ViewRect visible;
    // The content's size, from the port's origin.
    int contentWidth = 0;
    int contentHeight = 0;
    // The offset, and the offset the children were last moved by (the
    // layout engine's positions are unmoved after a layout).
    int x = 0;
    int y = 0;
    int appliedX = 0;
    int appliedY = 0;
    // The offset the picture shows.
    int paintedX = 0;
    int paintedY = 0;
    bool barX = false;
    bool barY = false;

    bool IsDocument() const { return element.expired(); }
    int MaxX() const { return std::max(0, contentWidth - port.w); }
    int MaxY() const { return std::max(0, contentHeight - port.h); }
    bool ByPerson() const { return mode == ScrollMode::Auto || mode == ScrollMode::Always; }
};

// A point on a bar: which box, which bar, and where on it.
struct ScrollBarHit {
    ScrollBox* box = nullptr;
    bool vertical = true;
    bool onThumb = false;
    // Along the bar: the track's start and length, the thumb's start and
    // length, and the point.
    int trackStart = 0;
    int trackLength = 0;
    int thumbStart = 0;
    int thumbLength = 0;
    int at = 0;
};

class PageScrolling {
public:
    // The thickness of a bar, and the shortest a thumb gets.
    static constexpr int kBarSize = 14;
    static constexpr int kShortestThumb = 20;

    void Clear();

    // How the document scrolls: the overflow of the root element, or of
    // the body when the root's is visible (the viewport takes it over; the
    // two elements themselves never scroll).
    static ScrollMode DocumentMode(const litehtml::document::ptr& doc);

    // After a layout of the document at the view's size with the bars the
    // layout left room for: finds the scrolled elements (keeping the
    // offsets of those still there), clamps every offset and moves the
    // elements' children by theirs.
    void AfterLayout(const litehtml::document::ptr& doc, int viewWidth, int viewHeight, bool barX, bool barY);

    ScrollBox& Document() { return m_document; }
    const ScrollBox& Document() const { return m_document; }
    const std::vector<ScrollBox>& Elements() const { return m_elements; }
    // The box of a scrolled element, or null.
    ScrollBox* BoxOf(const litehtml::element* el);

    // Sets a box's offset, clamped; returns whether it changed. The
    // picture follows at the next ApplyOffsets.
    bool ScrollTo(ScrollBox& box, int x, int y);

    // The box a person's scroll by (dx, dy) at element el moves: the
    // nearest box at or above el that a person scrolls and that can still
    // move that way, else the document if it can; null when none can.
    ScrollBox* ChainFor(litehtml::element::ptr el, int dx, int dy);

    // Moves the children of every element box whose offset changed since
    // its children were last moved, and their boxes in the snapshot.
    // Adds to damage (document coordinates) the visible frame of every
    // element box whose picture is out of date, marks it painted, and adds
    // its element to scrolled.
    void ApplyOffsets(LayoutSnapshot& snapshot, std::vector<ViewRect>& damage,
                      std::vector<litehtml::element::ptr>& scrolled);

    // The bars under a point of the view, topmost first.
    std::optional<ScrollBarHit> HitBar(int x, int y);
    // The rectangles of a box's bars in view coordinates (empty when it
    // has none).
    ViewRect VerticalBar(const ScrollBox& box) const;
    ViewRect HorizontalBar(const ScrollBox& box) const;
    // Where a box's bar and its thumb are now (the point left at 0).
    ScrollBarHit Geometry(ScrollBox& box, bool vertical) const;
    // The offset on a bar's axis that puts the thumb's start at thumbStart.
    static int OffsetForThumb(const ScrollBarHit& hit, int thumbStart);

    // Paints the bars that lie in the area (view coordinates).
    void PaintBars(cairo_t* cr, const ViewRect& area, const ScrollBox* hotBox, bool hotVertical) const;

    // Runs fn with the content that scrolled out of sight of its element
    // hidden from the layout engine's hit testing at the document point
    // (x, y): the engine clips the painting of such content, not the
    // finding of what is under a point.
    template <typename Fn>
    auto WithHiddenOutside(int x, int y, Fn&& fn);

private:
    // A box's rectangle in view coordinates.
    ViewRect InView(const ScrollBox& box, const ViewRect& rect) const;
    void PaintBar(cairo_t* cr, const ScrollBox& box, bool vertical, const ViewRect& area, bool hot) const;
    void HideOutside(int x, int y, std::vector<std::pair<litehtml::element*, bool>>& hidden);
    static void Restore(std::vector<std::pair<litehtml::element*, bool>>& hidden);

    ScrollBox m_document;
    std::vector<ScrollBox> m_elements; // in document order
};

template <typename Fn>
auto PageScrolling::WithHiddenOutside(int x, int y, Fn&& fn)
{
    std::vector<std::pair<litehtml::element*, bool>> hidden;
    HideOutside(x, y, hidden);
    auto result = fn();
    Restore(hidden);
    return result;
}

} // namespace wbk
