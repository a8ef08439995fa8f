#include "PaintIndex.h"

#include "ElementAccess.h"

#include <algorithm>
#include <cassert>

namespace wbk {

namespace {

// Fewer children than this are walked as cheaply as they are culled.
constexpr size_t kFewestChildren = 8;

// Glyphs and list markers can reach a little past the boxes the layout
// gives them; an extent takes in a few rows more on each side.
constexpr int kSlack = 2;

constexpr size_t kNoNode = static_cast<size_t>(-1);

// Whether the layout engine draws the element's children by walking its
// child list: block containers do; a table draws from its grid, and an
// inline element's children are placed in its parent's lines.
bool WalksItsChildren(const litehtml::element& el)
{
    switch (el.get_display()) {
    case litehtml::display_block:
    case litehtml::display_inline_block:
    case litehtml::display_list_item:
    case litehtml::display_table_cell:
    case litehtml::display_table_caption:
        return dynamic_cast<const litehtml::html_tag*>(&el) != nullptr;
    default:
        return false;
    }
}

} // namespace

void PaintIndex::Extent::Add(const Extent& other)
{
    if (other.Empty())
        return;
    top = std::min(top, other.top);
    bottom = std::max(bottom, other.bottom);
}

int PaintIndex::DocumentY(const litehtml::element& el)
{
    int y = const_cast<litehtml::element&>(el).get_position().y;
    for (litehtml::element::ptr up = el.parent(); up; up = up->parent())
        y += up->get_position().y;
    return y;
}

void PaintIndex::Clear()
{
    m_nodes.clear();
    m_outermost.clear();
}

void PaintIndex::Build(const litehtml::element::ptr& root, const LayoutSnapshot& snapshot)
{
    Clear();
    if (!root)
        return;

    // One pass over the tree, each element left when its children are
    // done. Going down, a container that qualifies gets its node, listed
    // under the nearest indexed container above it (in document order, so
    // each list is sorted by child); coming back up, each element's
    // extent is its own box and its children's, and goes to its parent.
    struct Frame {
        litehtml::element::ptr el;
        // The element's content box's top in the document, and whether it
        // is in a fixed element (whose place follows the view).
        int contentY = 0;
        bool inFixed = false;
        size_t next = 0;
        size_t node = kNoNode;
        // The nearest indexed container above, and its child this element
        // is in.
        size_t owner = kNoNode;
        size_t ownerChild = 0;
        // Which child of its parent the element is.
        size_t index = 0;
        Extent extent;
    };
    std::vector<Frame> stack;
    auto enter = [&](litehtml::element::ptr el, int parentContentY, bool parentInFixed, size_t owner,
                     size_t ownerChild, size_t index) {
        Frame frame;
        frame.contentY = parentContentY + el->get_position().y;
        frame.inFixed = parentInFixed || el->get_element_position() == litehtml::element_position_fixed;
        frame.owner = owner;
        frame.ownerChild = ownerChild;
        frame.index = index;
        size_t count = el->get_children_count();
        if (!frame.inFixed && count >= kFewestChildren && WalksItsChildren(*el)) {
            frame.node = m_nodes.size();
            Node node;
            node.container = el;
            node.childCount = count;
            node.extents.resize(count);
            node.firstChildY = frame.contentY + el->get_child(0)->get_position().y;
            m_nodes.push_back(std::move(node));
            if (owner == kNoNode)
                m_outermost.push_back(frame.node);
            else
                m_nodes[owner].nested.emplace_back(ownerChild, frame.node);
        }
        frame.el = std::move(el);
        stack.push_back(std::move(frame));
    };

    if (!root->is_visible())
        return;
    enter(root, 0, false, kNoNode, 0, 0);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next < frame.el->get_children_count()) {
            size_t index = frame.next++;
            litehtml::element::ptr child = frame.el->get_child(static_cast<int>(index));
            // Hidden elements draw nothing, and nothing under them draws.
            if (!child->is_visible())
                continue;
            size_t owner = frame.node != kNoNode ? frame.node : frame.owner;
            size_t ownerChild = frame.node != kNoNode ? index : frame.ownerChild;
            enter(std::move(child), frame.contentY, frame.inFixed, owner, ownerChild, index);
            continue;
        }

        // The element's children are done: its extent is complete.
        const litehtml::element& el = *frame.el;
        Extent own;
        ViewRect box = snapshot.BoxOf(&el);
        if (!box.Empty())
            own = {box.y - kSlack, box.Bottom() + kSlack};
        Extent extent = frame.extent;
        if (el.get_element_position() == litehtml::element_position_fixed) {
            // A fixed element paints where the view is, wherever that is.
            extent = Extent::Everywhere();
        } else if (el.get_overflow() != litehtml::overflow_visible && !own.Empty()
                   && !(extent.top == INT_MIN && extent.bottom == INT_MAX)) {
            // The layout engine clips such an element's children to its
            // content box, which is inside its own.
            extent = own;
        } else {
            extent.Add(own);
        }
        if (frame.node != kNoNode) {
            // The children that can reach a band form one run: those after
            // the last whose extents all end above it, and before the first
            // whose extents all start below it.
            Node& node = m_nodes[frame.node];
            size_t count = node.extents.size();
            node.bottomsSoFar.resize(count);
            node.topsFromHere.resize(count);
            int bottom = INT_MIN;
            for (size_t i = 0; i < count; ++i) {
                if (!node.extents[i].Empty())
                    bottom = std::max(bottom, node.extents[i].bottom);
                node.bottomsSoFar[i] = bottom;
            }
            int top = INT_MAX;
            for (size_t i = count; i-- > 0;) {
                if (!node.extents[i].Empty())
                    top = std::min(top, node.extents[i].top);
                node.topsFromHere[i] = top;
            }
        }
        size_t index = frame.index;
        stack.pop_back();
        if (stack.empty())
            break;
        Frame& parent = stack.back();
        parent.extent.Add(extent);
        if (parent.node != kNoNode)
            m_nodes[parent.node].extents[index] = extent;
    }
}

PaintIndex::Cull::Cull(PaintIndex& index, int top, int bottom)
    : m_index(index)
{
    std::vector<size_t> pending(index.m_outermost.rbegin(), index.m_outermost.rend());
    while (!pending.empty()) {
        Node& node = index.m_nodes[pending.back()];
        size_t id = pending.back();
        pending.pop_back();
        litehtml::element::ptr container = node.container.lock();
        if (!container)
            continue;
        litehtml::elements_vector& children = ElementAccess::Children(*container);
        // A tree changed since the index was built is never culled.
        assert(children.size() == node.childCount);
        if (children.size() != node.childCount || children.empty())
            continue;
        // The band as the children saw it at the layout.
        const int drift = DocumentY(*children.front()) - node.firstChildY;
        const int from = top - drift;
        const int to = bottom - drift;
        auto reaches = [&](size_t i) {
            const Extent& e = node.extents[i];
            return !e.Empty() && e.top < to && e.bottom > from;
        };
        size_t first = static_cast<size_t>(
            std::partition_point(node.bottomsSoFar.begin(), node.bottomsSoFar.end(), [&](int b) { return b <= from; })
            - node.bottomsSoFar.begin());
        size_t end = static_cast<size_t>(
            std::partition_point(node.topsFromHere.begin(), node.topsFromHere.end(), [&](int t) { return t < to; })
            - node.topsFromHere.begin());
        size_t kept = 0;
        for (size_t i = first; i < end; ++i)
            kept += reaches(i);
        if (kept < children.size()) {
            node.spare.clear();
            node.spare.reserve(kept);
            for (size_t i = first; i < end; ++i) {
                if (reaches(i))
                    node.spare.push_back(children[i]);
            }
            children.swap(node.spare);
            m_swapped.push_back(id);
        }
        // The containers inside the children kept are culled in turn.
        auto nested = std::lower_bound(node.nested.begin(), node.nested.end(), std::make_pair(first, size_t{0}));
        for (; nested != node.nested.end() && nested->first < end; ++nested) {
            if (reaches(nested->first))
                pending.push_back(nested->second);
        }
    }
}

PaintIndex::Cull::~Cull()
{
    for (auto id = m_swapped.rbegin(); id != m_swapped.rend(); ++id) {
        Node& node = m_index.m_nodes[*id];
        litehtml::element::ptr container = node.container.lock();
        assert(container);
        if (!container)
            continue;
        litehtml::elements_vector& children = ElementAccess::Children(*container);
        children.swap(node.spare);
        node.spare.clear();
        assert(children.size() == node.childCount);
    }
}

} // namespace wbk
