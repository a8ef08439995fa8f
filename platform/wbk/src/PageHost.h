// What the script side of a page needs from its view: the document, the
// element wrappers and timers, and a way to say that a script changed an
// element.
#pragma once

#include "LayoutSnapshot.h"

#include <litehtml/litehtml.h>

namespace wbk {

class NodeWrappers;
class TimerQueue;

enum class ElementChange {
    Text,       // the children were replaced by styled text
    Children,   // the children were replaced and need styling in place
    Attributes, // class, id or another attribute rules can match
    Style,      // the style attribute
};

// How far an element (or the document) is scrolled, and the sizes of its
// content and of the area it shows in.
struct ScrollMetrics {
    int x = 0;
    int y = 0;
    int scrollWidth = 0;
    int scrollHeight = 0;
    int clientWidth = 0;
    int clientHeight = 0;
};

class PageHost {
public:
    virtual litehtml::document::ptr Document() const = 0;
    virtual NodeWrappers& Wrappers() = 0;
    virtual TimerQueue& Timers() = 0;

    // Called after a script changed el; the next update shows it.
    virtual void ElementChanged(const litehtml::element::ptr& el, ElementChange change) = 0;

    // Where el was at the last layout, in view coordinates.
    virtual ViewRect LaidOutBox(const litehtml::element* el) const = 0;

    // The scroll of el as of the last layout; the root element and null
    // stand for the document.
    virtual ScrollMetrics ScrollMetricsOf(const litehtml::element* el) = 0;
    // Scrolls el (or the document) to (x, y), within its content; the next
    // update shows it.
    virtual void ScrollElementTo(const litehtml::element* el, int x, int y) = 0;

protected:
    ~PageHost() = default;
};

} // namespace wbk
