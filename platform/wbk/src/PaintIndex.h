// Where the children of each block container paint, by their vertical
// extent, so that drawing a band of the page or finding what is under a
// point visits only the children that reach it.
//
// The layout engine walks every element of the document for each draw and
// each hit test, whatever the clip: a band of 60 rows at the bottom of a
// page of 10,000 lines costs what the whole page costs. This index is built
// once per layout. For a band, a Cull hands the layout engine, for the
// time of one call, containers whose child lists hold only the children
// whose painting reaches the band; everything else is out of its sight, so
// the call costs in proportion to what the band shows.
//
// A child's extent is everything its subtree may paint: the boxes the
// layout snapshot records for it and its descendants, cut to its box where
// it clips its content (overflow other than visible), and the whole page
// where a fixed element is inside (it paints where the view is). Extents
// are kept in document coordinates as they were at the layout; a scrolled
// element moves all its children by one offset, so each container keeps
// where its first child was and moves the band by as much as that child
// has moved since.
//
// The index is current only while the document's tree and layout are those
// it was built from: callers cull only while no layout is pending.
#pragma once

#include "LayoutSnapshot.h"

#include <litehtml/litehtml.h>

#include <climits>
#include <memory>
#include <vector>

namespace wbk {

class PaintIndex {
public:
    // Indexes the containers under root, with the boxes of the snapshot
    // taken from the same layout.
    void Build(const litehtml::element::ptr& root, const LayoutSnapshot& snapshot);
    void Clear();
    bool Empty() const { return m_nodes.empty(); }

    // While it lives, the indexed containers' child lists hold only the
    // children whose painting reaches the rows [top, bottom) of the
    // document; its end gives them their children back.
    class Cull {
    public:
        Cull(PaintIndex& index, int top, int bottom);
        ~Cull();
        Cull(const Cull&) = delete;
        Cull& operator=(const Cull&) = delete;

    private:
        PaintIndex& m_index;
        // The containers whose lists were swapped for a shorter one, by
        // node: the node's spare list holds the full one meanwhile.
        std::vector<size_t> m_swapped;
    };

    // How many containers are indexed (for tests).
    size_t ContainerCount() const { return m_nodes.size(); }

private:
    // Rows [top, bottom) of the document; empty when top >= bottom.
    struct Extent {
        int top = INT_MAX;
        int bottom = INT_MIN;

        bool Empty() const { return top >= bottom; }
        void Add(const Extent& other);
        static Extent Everywhere() { return {INT_MIN, INT_MAX}; }
    };

    struct Node {
        std::weak_ptr<litehtml::element> container;
        size_t childCount = 0;
        // Each child's extent, the largest bottom of the children up to
        // each one and the smallest top from each one on: the children
        // that can reach a band form one run of the list.
        std::vector<Extent> extents;
        std::vector<int> bottomsSoFar;
        std::vector<int> topsFromHere;
        // Where the first child was in the document at the layout.
        int firstChildY = 0;
        // The indexed containers nearest under each child: (child, node),
        // by child.
        std::vector<std::pair<size_t, size_t>> nested;
        // The children a cull leaves, or while culled the full list.
        litehtml::elements_vector spare;
    };

    // Where el's content box is in the document now: the sum of the
    // positions of el and of its ancestors.
    static int DocumentY(const litehtml::element& el);

    std::vector<Node> m_nodes;
    // The indexed containers with no indexed container above them.
    std::vector<size_t> m_outermost;
};

} // namespace wbk
