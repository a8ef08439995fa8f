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

class PageHost {
public:
    virtual litehtml::document::ptr Document() const = 0;
    virtual NodeWrappers& Wrappers() = 0;
    virtual TimerQueue& Timers() = 0;

    // Called after a script changed el; the next update shows it.
    virtual void ElementChanged(const litehtml::element::ptr& el, ElementChange change) = 0;

    // Where el was at the last layout, in view coordinates.
    virtual ViewRect LaidOutBox(const litehtml::element* el) const = 0;

protected:
    ~PageHost() = default;
};

} // namespace wbk
