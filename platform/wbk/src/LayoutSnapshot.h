// Where every shown element of a laid-out document is, in document
// coordinates. Comparing the snapshots before and after a layout finds the
// areas whose picture may have changed: what moved, appeared or went away.
#pragma once

#include <litehtml/litehtml.h>

#include <unordered_map>
#include <vector>

namespace wbk {

struct ViewRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool Empty() const { return w <= 0 || h <= 0; }
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
    bool operator==(const ViewRect&) const = default;
    bool Intersects(const ViewRect& other) const;
    ViewRect Union(const ViewRect& other) const;
    ViewRect Intersection(const ViewRect& other) const;
};

class LayoutSnapshot {
public:
    // Records the boxes of the shown elements under root. Fixed elements
    // are placed in the view, which shows the document from (viewX, viewY).
    void Take(const litehtml::element::ptr& root, int viewX, int viewY);
    void Clear()
    {
        m_boxes.clear();
        m_hasFixed = false;
    }
    // Whether a fixed element is shown: its place in the document changes
    // as the document scrolls.
    bool HasFixed() const { return m_hasFixed; }

    // Moves the recorded boxes of everything under el (not el itself).
    void ShiftUnder(const litehtml::element::ptr& el, int dx, int dy);

    // Adds to damage every box that differs between the two snapshots.
    static void Compare(const LayoutSnapshot& before, const LayoutSnapshot& after, std::vector<ViewRect>& damage);

    // Adds the recorded boxes of el and everything under it.
    void AddSubtree(const litehtml::element::ptr& el, std::vector<ViewRect>& damage) const;

    // The box of an element, or an empty one when it is not shown.
    ViewRect BoxOf(const litehtml::element* el) const;

private:
    std::unordered_map<const litehtml::element*, ViewRect> m_boxes;
    bool m_hasFixed = false;
};

} // namespace wbk
