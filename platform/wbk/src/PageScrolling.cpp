/*
 * Keeps the scroll state of a laid-out page and turns it into moved element positions, damage, bar
 * geometry and bar painting. AfterLayout walks the element tree depth-first in document order and
 * makes a ScrollBox for each scrolling element other than the root and the body. Offsets carry
 * over from the previous list by element identity, and each box's children are shifted by its
 * offset. ApplyOffsets later applies only the difference between the wanted offset (x, y) and the
 * applied one, and reports damage where the painted offset lags. Bar rectangles, thumb geometry,
 * hit testing and painting all derive from the frame, port and content sizes AfterLayout records,
 * so it must run before any of them.
 */
#include "PageScrolling.h"

#include <algorithm>
#include <cassert>
#include <climits>

namespace wbk {

namespace {

// A rectangle that holds every other.
constexpr ViewRect kEverywhere = {INT_MIN / 4, INT_MIN / 4, INT_MAX / 2, INT_MAX / 2};

// The bars' colours: the track, the thumb, and the thumb under the pointer
// or in a person's hand.
constexpr double kTrack[] = {0xF0 / 255.0, 0xF0 / 255.0, 0xF0 / 255.0};
constexpr double kThumb[] = {0xC1 / 255.0, 0xC1 / 255.0, 0xC1 / 255.0};
// PaintBar uses this instead of kThumb when its hot flag is set, which PaintBars sets only for the
// bar of hotBox on the hotVertical axis.
constexpr double kHotThumb[] = {0x8F / 255.0, 0x8F / 255.0, 0x8F / 255.0};

// Visible and any other overflow value give None, so such an element gets no ScrollBox and does
// not narrow the clip its children inherit.
ScrollMode ModeOf(litehtml::overflow overflow)
{
    switch (overflow) {
    case litehtml::overflow_hidden: return ScrollMode::Script;
    case litehtml::overflow_scroll: return ScrollMode::Always;
    case litehtml::overflow_auto: return ScrollMode::Auto;
    default: return ScrollMode::None;
    }
}

// True for the root (no parent) and for the body. Their overflow belongs to the viewport through
// DocumentMode, so AfterLayout never gives them a box of their own.
bool IsRootOrBody(const litehtml::element::ptr& el)
{
    return !el->have_parent() || el->is_body();
}

// Script never shows bars. Auto shows one only when the content is strictly larger than the port:
// content 300 in a port of 300 gives none, 301 gives one.
bool NeedsBar(ScrollMode mode, int content, int port)
{
    return mode == ScrollMode::Always || (mode == ScrollMode::Auto && content > port);
}

void Fill(cairo_t* cr, const ViewRect& rect, const double* rgb)
{
    cairo_set_source_rgb(cr, rgb[0], rgb[1], rgb[2]);
    cairo_rectangle(cr, rect.x, rect.y, rect.w, rect.h);
    cairo_fill(cr);
}

bool Contains(const ViewRect& rect, int x, int y)
{
    // Half-open on the right and bottom, so a point on a shared edge of two touching rectangles
    // lies in only one of them.
    return x >= rect.x && y >= rect.y && x < rect.Right() && y < rect.Bottom();
}

ViewRect Shifted(ViewRect rect, int dx, int dy)
{
    rect.x += dx;
    rect.y += dy;
    return rect;
}

// The content box of el in document coordinates: the layout engine places
// each element relative to its parent's content box, and a fixed element
// relative to the view, which shows the document from (viewX, viewY).
ViewRect ContentBoxOf(const litehtml::element::ptr& el, int viewX, int viewY)
{
    const litehtml::position& own = el->get_position();
    ViewRect box{own.x, own.y, own.width, own.height};
    bool fixed = el->get_element_position() == litehtml::element_position_fixed;
    // Stops at the first fixed element, el itself included. A fixed element's position is relative
    // to the view, so the ancestors above it add nothing.
    for (litehtml::element::ptr up = el->parent(); up && !fixed; up = up->parent()) {
        box.x += up->get_position().x;
        box.y += up->get_position().y;
        fixed = up->get_element_position() == litehtml::element_position_fixed;
    }
    // Turns a view-relative box into document coordinates: a fixed box at y 10, with the document
    // scrolled to y 500, lands at document y 510.
    if (fixed) {
        box.x += viewX;
        box.y += viewY;
    }
    return box;
}

ViewRect PaddingBoxOf(const ViewRect& content, const litehtml::element::ptr& el)
{
    // Grows the content box by the padding on each side: content at (100,50) sized 200×80 with 10
    // of padding all round gives (90,40) sized 220×100.
    litehtml::margins padding = el->get_paddings();
    return {content.x - padding.left, content.y - padding.top, content.w + padding.left + padding.right,
            content.h + padding.top + padding.bottom};
}

} // namespace

void PageScrolling::Clear()
{
    // Resetting the document box also drops its offset, so the next layout starts at the top-left.
    m_document = ScrollBox();
    m_elements.clear();
}

ScrollMode PageScrolling::DocumentMode(const litehtml::document::ptr& doc)
{
    litehtml::element::ptr root = doc ? doc->root() : nullptr;
    if (!root)
        return ScrollMode::None;
    litehtml::overflow overflow = root->get_overflow();
    // The body's overflow counts only when the root's is visible, and only the first body child
    // found is used.
    if (overflow == litehtml::overflow_visible) {
        for (size_t i = 0, count = root->get_children_count(); i < count; ++i) {
            litehtml::element::ptr child = root->get_child(static_cast<int>(i));
            if (child->is_body()) {
                overflow = child->get_overflow();
                break;
            }
        }
    }
    // The viewport of a page that says nothing scrolls when it must.
    if (overflow == litehtml::overflow_visible)
        return ScrollMode::Auto;
    return ModeOf(overflow);
}

void PageScrolling::AfterLayout(const litehtml::document::ptr& doc, int viewWidth, int viewHeight, bool barX,
                                bool barY)
{
    // The document: its viewport is the view less its bars.
    m_document.mode = DocumentMode(doc);
    m_document.frame = {0, 0, viewWidth, viewHeight};
    m_document.visible = m_document.frame;
    // Each bar takes kBarSize from its side: an 800×600 view with a vertical bar gives a 786×600
    // port. The max keeps a view smaller than a bar at 0.
    m_document.port = {0, 0, std::max(0, viewWidth - (barY ? kBarSize : 0)),
                       std::max(0, viewHeight - (barX ? kBarSize : 0))};
    m_document.barX = barX;
    m_document.barY = barY;
    m_document.contentWidth = doc ? doc->width() : 0;
    m_document.contentHeight = doc ? doc->height() : 0;
    // The new layout may be shorter than the old one; clamping keeps an old offset from showing
    // space past the content.
    m_document.x = std::clamp(m_document.x, 0, m_document.MaxX());
    m_document.y = std::clamp(m_document.y, 0, m_document.MaxY());

    // The elements, in document order. Each is found with its children
    // where the layout put them; its offset then moves them, before the
    // elements inside it are found.
    std::vector<ScrollBox> before = std::move(m_elements);
    // A moved-from vector is valid but unspecified, so it is cleared before boxes are pushed.
    m_elements.clear();
    litehtml::element::ptr root = doc ? doc->root() : nullptr;
    if (!root)
        return;
    struct Pending {
        litehtml::element::ptr el;
        ViewRect clip; // where the boxes around it let its painting show
    };
    std::vector<Pending> pending{{root, kEverywhere}};
    while (!pending.empty()) {
        Pending item = std::move(pending.back());
        pending.pop_back();
        const litehtml::element::ptr& el = item.el;
        // Skipping here also skips the whole subtree, since no children are pushed.
        if (!el->is_visible())
            continue;
        ViewRect clip = item.clip;
        ScrollMode mode = ModeOf(el->get_overflow());
        if (mode != ScrollMode::None && !IsRootOrBody(el)) {
            ScrollBox box;
            box.element = el;
            box.mode = mode;
            box.port = ContentBoxOf(el, m_document.x, m_document.y);
            box.frame = PaddingBoxOf(box.port, el);
            // The frame cut by the ports of the scrolled boxes around it: the part a person can
            // see.
            box.visible = box.frame.Intersection(clip);
            litehtml::size extent;
            for (size_t i = 0, count = el->get_children_count(); i < count; ++i)
                el->get_child(static_cast<int>(i))->calc_document_size(extent, 0, 0);
            // Content never counts as smaller than the port, so MaxX and MaxY are 0 when the
            // content fits.
            box.contentWidth = std::max(extent.width, box.port.w);
            box.contentHeight = std::max(extent.height, box.port.h);
            box.barX = NeedsBar(mode, box.contentWidth, box.port.w);
            box.barY = NeedsBar(mode, box.contentHeight, box.port.h);
            bool kept = false;
            // An offset carries over only to the same live element found in the previous list; a
            // new element starts at 0,0.
            for (const ScrollBox& old : before) {
                if (old.element.lock() == el) {
                    box.x = old.x;
                    box.y = old.y;
                    box.paintedX = old.paintedX;
                    box.paintedY = old.paintedY;
                    kept = true;
                    break;
                }
            }
            box.x = std::clamp(box.x, 0, box.MaxX());
            box.y = std::clamp(box.y, 0, box.MaxY());
            // A new box has no picture at another offset, so making its painted offset equal its
            // offset keeps ApplyOffsets from reporting damage for it.
            if (!kept) {
                box.paintedX = box.x;
                box.paintedY = box.y;
            }
            // The layout just placed the children unmoved, so the whole offset is subtracted and
            // recorded as applied. This happens before the children are pushed, so their own boxes
            // are found at their moved places.
            for (size_t i = 0, count = el->get_children_count(); i < count; ++i) {
                litehtml::position& pos = el->get_child(static_cast<int>(i))->get_position();
                pos.x -= box.x;
                pos.y -= box.y;
            }
            box.appliedX = box.x;
            box.appliedY = box.y;
            // Descendants are clipped to this box's content box as well as to everything around
            // it.
            clip = box.port.Intersection(clip);
            m_elements.push_back(std::move(box));
        } else if (mode != ScrollMode::None && !el->is_body() && el->have_parent()) {
            clip = ContentBoxOf(el, m_document.x, m_document.y).Intersection(clip);
        }
        // Children go on the stack last first, so they come off in order.
        for (size_t i = el->get_children_count(); i-- > 0;)
            pending.push_back({el->get_child(static_cast<int>(i)), clip});
    }
}

ScrollBox* PageScrolling::BoxOf(const litehtml::element* el)
{
    // Linear search of m_elements. The pointer returned points into a vector that AfterLayout
    // replaces, so it does not outlive the next layout.
    if (!el)
        return nullptr;
    for (ScrollBox& box : m_elements) {
        if (box.element.lock().get() == el)
            return &box;
    }
    return nullptr;
}

bool PageScrolling::ScrollTo(ScrollBox& box, int x, int y)
{
    x = std::clamp(x, 0, box.MaxX());
    y = std::clamp(y, 0, box.MaxY());
    // Only the offset changes here; positions and the picture stay as they are until ApplyOffsets
    // compares x and y with the applied and painted offsets.
    if (x == box.x && y == box.y)
        return false;
    box.x = x;
    box.y = y;
    return true;
}

ScrollBox* PageScrolling::ChainFor(litehtml::element::ptr el, int dx, int dy)
{
    // A box takes a scroll only when a person may scroll it and it still has room in a direction
    // asked for. A box already at MaxY passes a downward scroll to the boxes around it.
    auto canMove = [dx, dy](const ScrollBox& box) {
        return box.ByPerson()
               && ((dy > 0 && box.y < box.MaxY()) || (dy < 0 && box.y > 0) || (dx > 0 && box.x < box.MaxX())
                   || (dx < 0 && box.x > 0));
    };
    for (; el; el = el->parent()) {
        if (ScrollBox* box = BoxOf(el.get()); box && canMove(*box))
            return box;
    }
    // The document is tried only after every box above el has refused.
    return canMove(m_document) ? &m_document : nullptr;
}

void PageScrolling::ApplyOffsets(LayoutSnapshot& snapshot, std::vector<ViewRect>& damage,
                                 std::vector<litehtml::element::ptr>& scrolled)
{
    bool moved = false;
    for (ScrollBox& box : m_elements) {
        litehtml::element::ptr el = box.element.lock();
        if (!el)
            continue;
        int dx = box.x - box.appliedX;
        int dy = box.y - box.appliedY;
        if (dx || dy) {
            // The children already carry the applied offset, so only the difference moves them:
            // going from an applied 30 to a wanted 50 moves them up by 20 more.
            for (size_t i = 0, count = el->get_children_count(); i < count; ++i) {
                litehtml::position& pos = el->get_child(static_cast<int>(i))->get_position();
                pos.x -= dx;
                pos.y -= dy;
            }
            // The snapshot's boxes under el move by the same amount as the children, so hit tests
            // against it agree with the engine's positions.
            snapshot.ShiftUnder(el, -dx, -dy);
            box.appliedX = box.x;
            box.appliedY = box.y;
            moved = true;
        }
    }
    // Boxes inside a moved one moved with it: their places are found anew,
    // outer boxes first.
    if (moved) {
        // Runs in list order, which is document order, so each box's outer boxes come earlier and
        // already have fresh ports when its clip is built from them.
        for (size_t i = 0; i < m_elements.size(); ++i) {
            ScrollBox& box = m_elements[i];
            litehtml::element::ptr el = box.element.lock();
            if (!el)
                continue;
            box.port = ContentBoxOf(el, m_document.x, m_document.y);
            box.frame = PaddingBoxOf(box.port, el);
            ViewRect clip = kEverywhere;
            for (size_t j = 0; j < i; ++j) {
                litehtml::element::ptr outer = m_elements[j].element.lock();
                if (outer && el->is_ancestor(outer))
                    clip = clip.Intersection(m_elements[j].port);
            }
            box.visible = box.frame.Intersection(clip);
        }
    }
    for (ScrollBox& box : m_elements) {
        // A box whose picture shows an older offset is damaged over its visible frame, in document
        // coordinates, and then counts as painted.
        if (box.x != box.paintedX || box.y != box.paintedY) {
            if (!box.visible.Empty())
                damage.push_back(box.visible);
            box.paintedX = box.x;
            box.paintedY = box.y;
            if (litehtml::element::ptr el = box.element.lock())
                scrolled.push_back(el);
        }
    }
}

ViewRect PageScrolling::InView(const ScrollBox& box, const ViewRect& rect) const
{
    // The document box is already in view coordinates; element boxes are moved by the document's
    // offset.
    return box.IsDocument() ? rect : Shifted(rect, -m_document.x, -m_document.y);
}

ViewRect PageScrolling::VerticalBar(const ScrollBox& box) const
{
    if (!box.barY)
        return {};
    const ViewRect& f = box.frame;
    // Runs down the frame's right edge and stops kBarSize short when a horizontal bar also shows,
    // leaving the corner square free.
    return InView(box, {f.Right() - kBarSize, f.y, kBarSize, f.h - (box.barX ? kBarSize : 0)});
}

ViewRect PageScrolling::HorizontalBar(const ScrollBox& box) const
{
    if (!box.barX)
        return {};
    const ViewRect& f = box.frame;
    return InView(box, {f.x, f.Bottom() - kBarSize, f.w - (box.barY ? kBarSize : 0), kBarSize});
}

ScrollBarHit PageScrolling::Geometry(ScrollBox& box, bool vertical) const
{
    ViewRect bar = vertical ? VerticalBar(box) : HorizontalBar(box);
    ScrollBarHit hit;
    hit.box = &box;
    hit.vertical = vertical;
    hit.trackStart = vertical ? bar.y : bar.x;
    hit.trackLength = std::max(0, vertical ? bar.h : bar.w);
    int shown = vertical ? box.port.h : box.port.w;
    int content = std::max(shown, vertical ? box.contentHeight : box.contentWidth);
    int offset = vertical ? box.y : box.x;
    int most = vertical ? box.MaxY() : box.MaxX();
    // The thumb is to the track what the port is to the content.
    hit.thumbLength = content > 0 ? static_cast<int>(static_cast<int64_t>(hit.trackLength) * shown / content)
                                  : hit.trackLength;
    // The thumb is never shorter than kShortestThumb nor longer than the track. For example, a 186
    // track, a 300 port and content of 1200 give 46.
    hit.thumbLength = std::clamp(hit.thumbLength, std::min(kShortestThumb, hit.trackLength), hit.trackLength);
    int room = hit.trackLength - hit.thumbLength;
    // The thumb moves through room in proportion to offset over most: room 140, offset 450 and
    // most 900 put it 70 past trackStart. The 64-bit product cannot overflow.
    hit.thumbStart = hit.trackStart + (most > 0 ? static_cast<int>(static_cast<int64_t>(room) * offset / most) : 0);
    return hit;
}

int PageScrolling::OffsetForThumb(const ScrollBarHit& hit, int thumbStart)
{
    int room = hit.trackLength - hit.thumbLength;
    int most = hit.vertical ? hit.box->MaxY() : hit.box->MaxX();
    // With no room to slide or nothing to scroll, every thumb place means offset 0.
    if (room <= 0 || most <= 0)
        return 0;
    // Inverse of Geometry: room 140, most 900 and along 70 give (63000 + 70) / 140, which is 450,
    // the offset that put the thumb there.
    int along = std::clamp(thumbStart - hit.trackStart, 0, room);
    // Rounded to the nearest offset, so that the thumb put back where it
    // was gives the offset it had.
    return static_cast<int>((static_cast<int64_t>(along) * most + room / 2) / room);
}

std::optional<ScrollBarHit> PageScrolling::HitBar(int x, int y)
{
    auto hitOn = [&](ScrollBox& box) -> std::optional<ScrollBarHit> {
        // A bar is hit only where it shows: its rectangle is cut by the box's visible part in view
        // coordinates.
        ViewRect visible = InView(box, box.visible);
        for (bool vertical : {true, false}) {
            ViewRect bar = (vertical ? VerticalBar(box) : HorizontalBar(box)).Intersection(visible);
            if (!Contains(bar, x, y))
                continue;
            ScrollBarHit hit = Geometry(box, vertical);
            hit.at = vertical ? y : x;
            hit.onThumb = hit.at >= hit.thumbStart && hit.at < hit.thumbStart + hit.thumbLength;
            return hit;
        }
        return std::nullopt;
    };
    // The document's bars are tried first; they lie over the view's edges, outside its port.
    if (auto hit = hitOn(m_document))
        return hit;
    // Outside the document's viewport, no element's bar shows.
    if (!Contains(m_document.port, x, y))
        return std::nullopt;
    // Walks backwards through document order, so a box nested in another is tried before the box
    // around it.
    for (auto box = m_elements.rbegin(); box != m_elements.rend(); ++box) {
        if (auto hit = hitOn(*box))
            return hit;
    }
    return std::nullopt;
}

void PageScrolling::PaintBar(cairo_t* cr, const ScrollBox& box, bool vertical, const ViewRect& area, bool hot) const
{
    ViewRect bar = vertical ? VerticalBar(box) : HorizontalBar(box);
    if (bar.Empty() || !bar.Intersects(area))
        return;
    ScrollBarHit geometry = Geometry(const_cast<ScrollBox&>(box), vertical);
    Fill(cr, bar, kTrack);
    // The thumb, a little narrower than the track.
    constexpr int kInset = 3;
    // The thumb is inset by kInset on each side across the bar, so a 14-wide bar gets an 8-wide
    // thumb.
    ViewRect thumb = vertical ? ViewRect{bar.x + kInset, geometry.thumbStart, bar.w - 2 * kInset, geometry.thumbLength}
                              : ViewRect{geometry.thumbStart, bar.y + kInset, geometry.thumbLength, bar.h - 2 * kInset};
    Fill(cr, thumb, hot ? kHotThumb : kThumb);
}

void PageScrolling::PaintBars(cairo_t* cr, const ViewRect& area, const ScrollBox* hotBox, bool hotVertical) const
{
    auto paintBox = [&](const ScrollBox& box, const ViewRect& clip) {
        if (!box.barX && !box.barY)
            return;
        ViewRect shown = clip.Intersection(area);
        if (shown.Empty())
            return;
        cairo_save(cr);
        cairo_rectangle(cr, shown.x, shown.y, shown.w, shown.h);
        cairo_clip(cr);
        PaintBar(cr, box, true, shown, hotBox == &box && hotVertical);
        PaintBar(cr, box, false, shown, hotBox == &box && !hotVertical);
        // Where both bars meet, the corner square is filled with the track colour.
        if (box.barX && box.barY) {
            const ViewRect& f = box.frame;
            Fill(cr, InView(box, {f.Right() - kBarSize, f.Bottom() - kBarSize, kBarSize, kBarSize}), kTrack);
        }
        cairo_restore(cr);
    };
    // Element bars are clipped to their visible part and to the document's port, and they are
    // painted before the document's bars, which end on top.
    for (const ScrollBox& box : m_elements)
        paintBox(box, InView(box, box.visible).Intersection(m_document.port));
    paintBox(m_document, m_document.frame);
}

void PageScrolling::HideOutside(int x, int y, std::vector<std::pair<litehtml::element*, bool>>& hidden)
{
    for (ScrollBox& box : m_elements) {
        litehtml::element::ptr el = box.element.lock();
        // Only a point inside the box's port and its visible part leaves its children findable;
        // otherwise each child is marked skipped, with its former flag saved.
        if (!el || Contains(box.port.Intersection(box.visible), x, y))
            continue;
        for (size_t i = 0, count = el->get_children_count(); i < count; ++i) {
            litehtml::element* child = el->get_child(static_cast<int>(i)).get();
            hidden.emplace_back(child, child->skip());
            child->skip(true);
        }
    }
}

void PageScrolling::Restore(std::vector<std::pair<litehtml::element*, bool>>& hidden)
{
    // Walks the saved list backwards, setting each element's skip flag back to the value it had
    // before HideOutside.
    for (auto it = hidden.rbegin(); it != hidden.rend(); ++it)
        it->first->skip(it->second);
}

} // namespace wbk
