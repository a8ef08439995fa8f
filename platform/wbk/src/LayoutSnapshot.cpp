// An element's box is the area its own painting can cover: its border box
// and margin box together (list markers sit in the margin), the boxes of
// its line fragments for inline elements, and its text box widened a
// little for glyphs that overhang their advance. Children are positioned
// relative to their parent's content box.
#include "LayoutSnapshot.h"

#include <algorithm>

namespace wbk {

namespace {

// Glyphs such as italic or 'f' can reach past the text's advance.
constexpr int kGlyphOverhang = 2;

ViewRect ToRect(const litehtml::position& p)
{
    return {p.x, p.y, p.width, p.height};
}

// Text gets its position widened by the overhang. Inline elements and table rows get the union of
// their line fragments. Everything else, including inline ones with no fragments, gets the union
// of border box and margin box. The result is offset by the origin.
ViewRect OwnBox(const litehtml::element::ptr& el, int originX, int originY)
{
    ViewRect box;
    litehtml::style_display display = el->get_display();
    if (display == litehtml::display_inline_text) {
        litehtml::position pos = el->get_position();
        // For text at x 10 with width 30, the box runs from x 8 with width 34.
        box = {originX + pos.x - kGlyphOverhang, originY + pos.y, pos.width + 2 * kGlyphOverhang, pos.height};
        return box;
    }
    if (display == litehtml::display_inline || display == litehtml::display_table_row) {
        litehtml::position::vector fragments;
        el->get_inline_boxes(fragments);
        for (const litehtml::position& fragment : fragments) {
            ViewRect part = ToRect(fragment);
            part.x += originX;
            part.y += originY;
            box = box.Empty() ? part : box.Union(part);
        }
        if (!box.Empty())
            return box;
    }
    // The position is the content box; adding paddings and borders grows it to the border box.
    litehtml::position border = el->get_position();
    border += el->get_paddings();
    border += el->get_borders();
    ViewRect borderBox = ToRect(border);
    ViewRect marginBox = {el->left(), el->top(), el->width(), el->height()};
    box = borderBox.Empty() ? marginBox : (marginBox.Empty() ? borderBox : borderBox.Union(marginBox));
    box.x += originX;
    box.y += originY;
    return box;
}

} // namespace

bool ViewRect::Intersects(const ViewRect& o) const
{
    // Empty rectangles never intersect, and rectangles that only touch at an edge do not either.
    return !Empty() && !o.Empty() && x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom();
}

ViewRect ViewRect::Union(const ViewRect& o) const
{
    if (Empty())
        return o;
    if (o.Empty())
        return *this;
    int left = std::min(x, o.x);
    int top = std::min(y, o.y);
    return {left, top, std::max(Right(), o.Right()) - left, std::max(Bottom(), o.Bottom()) - top};
}

ViewRect ViewRect::Intersection(const ViewRect& o) const
{
    int left = std::max(x, o.x);
    int top = std::max(y, o.y);
    int right = std::min(Right(), o.Right());
    int bottom = std::min(Bottom(), o.Bottom());
    // For {0,0,10,10} and {5,5,10,10} the result is {5,5,5,5}; rectangles that merely touch give
    // an empty one.
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

// Walks the tree with an explicit stack, carrying each element's origin, which is the sum of its
// ancestors' content-box positions.
void LayoutSnapshot::Take(const litehtml::element::ptr& root, int viewX, int viewY)
{
    Clear();
    if (!root)
        return;
    struct Pending {
        litehtml::element::ptr el;
        int originX;
        int originY;
    };
    std::vector<Pending> pending{{root, 0, 0}};
    while (!pending.empty()) {
        Pending item = std::move(pending.back());
        pending.pop_back();
        // Children are pushed only after the visibility check below, so a hidden element leaves
        // its whole subtree out of the snapshot.
        const litehtml::element::ptr& el = item.el;
        // Hidden elements keep the positions of their last layout.
        if (!el->is_visible())
            continue;
        // A fixed element is placed in the view, not in its parent.
        if (el->get_element_position() == litehtml::element_position_fixed) {
            // Descendants of a fixed element take the view origin too, since their origin is built
            // from this one.
            item.originX = viewX;
            item.originY = viewY;
            m_hasFixed = true;
        }
        ViewRect box = OwnBox(el, item.originX, item.originY);
        // Empty boxes are not recorded, so BoxOf and Compare treat such elements as not shown.
        if (!box.Empty())
            m_boxes[el.get()] = box;
        const litehtml::position& pos = el->get_position();
        for (size_t i = 0, count = el->get_children_count(); i < count; ++i)
            pending.push_back({el->get_child(static_cast<int>(i)), item.originX + pos.x, item.originY + pos.y});
    }
}

// Elements are matched by pointer. A moved or resized element adds both its old and new box, a new
// one adds its new box, and a gone one adds its old box. Boxes are appended without merging, so
// damage may hold overlaps.
void LayoutSnapshot::Compare(const LayoutSnapshot& before, const LayoutSnapshot& after, std::vector<ViewRect>& damage)
{
    for (const auto& [el, box] : after.m_boxes) {
        auto old = before.m_boxes.find(el);
        if (old == before.m_boxes.end()) {
            damage.push_back(box);
        } else if (!(old->second == box)) {
            damage.push_back(old->second);
            damage.push_back(box);
        }
    }
    for (const auto& [el, box] : before.m_boxes) {
        if (!after.m_boxes.count(el))
            damage.push_back(box);
    }
}

// Follows the element tree as it is now, adding only the boxes this snapshot recorded for those
// elements.
void LayoutSnapshot::AddSubtree(const litehtml::element::ptr& el, std::vector<ViewRect>& damage) const
{
    std::vector<litehtml::element::ptr> pending{el};
    while (!pending.empty()) {
        litehtml::element::ptr current = std::move(pending.back());
        pending.pop_back();
        auto found = m_boxes.find(current.get());
        if (found != m_boxes.end())
            damage.push_back(found->second);
        for (size_t i = 0, count = current->get_children_count(); i < count; ++i)
            pending.push_back(current->get_child(static_cast<int>(i)));
    }
}

void LayoutSnapshot::ShiftUnder(const litehtml::element::ptr& el, int dx, int dy)
{
    // Starts from el's children so that el's own recorded box is left unchanged.
    std::vector<litehtml::element::ptr> pending;
    for (size_t i = 0, count = el->get_children_count(); i < count; ++i)
        pending.push_back(el->get_child(static_cast<int>(i)));
    while (!pending.empty()) {
        litehtml::element::ptr current = std::move(pending.back());
        pending.pop_back();
        auto found = m_boxes.find(current.get());
        if (found != m_boxes.end()) {
            found->second.x += dx;
            found->second.y += dy;
        }
        for (size_t i = 0, count = current->get_children_count(); i < count; ++i)
            pending.push_back(current->get_child(static_cast<int>(i)));
    }
}

ViewRect LayoutSnapshot::BoxOf(const litehtml::element* el) const
{
    auto found = m_boxes.find(el);
    return found == m_boxes.end() ? ViewRect{} : found->second;
}

} // namespace wbk
