// The measuring pass shared by the vertical and horizontal layouts: both
// line their children up along one axis and share what fixed sizes leave
// over among the children that stretch.
#pragma once

#include "SkinUI/core/StdPtrArray.h"

#include <windows.h>

namespace SkinUI::layout {

enum class LineAxis { Horizontal, Vertical };

struct LineMeasure {
    // Visible children that are not floating: those a line places.
    int measured = 0;
    // How much each child that answered a size of 0 along the axis gets;
    // the remainder of the division stays unused after the last child.
    long long share = 0;
};

// Asks every placed child for its size within `available`; children that
// answer 0 along the axis stretch, the others keep their size within their
// limits. `length` is the room along the axis (the scroll range included),
// `childPadding` the gap between two children.
LineMeasure MeasureLine(const CStdPtrArray& items, SIZE available, long long length, int childPadding, LineAxis axis);

} // namespace SkinUI::layout
