// The X screen's layout as the window manager's monitors: the monitors of
// the RandR extension where the server has it (its monitor list from
// version 1.5, else its active CRTCs), else the root window; each monitor's
// work area is its part of the _NET_WORKAREA that a window manager sets on
// the root, the whole monitor without one.
//
// Screen coordinates put the primary monitor's top-left corner at (0, 0), as
// on Windows, while X's root coordinates start at the screen's top-left
// corner: the two differ by the primary monitor's position on the root.
#pragma once

#include "user/Monitors.h"

#include <X11/Xlib.h>

#include <vector>

namespace win32::user::X11Display {

class X11Screen {
public:
    // Asks the server for the events that announce layout changes on the
    // root window of the display's default screen.
    explicit X11Screen(Display* display);

    // Reads the layout: the monitors, primary first, in screen coordinates.
    // Afterwards Origin() is the root position of the screen's origin.
    std::vector<Monitor> Read();

    // Where the screen coordinates' origin lies in root coordinates.
    POINT Origin() const { return m_origin; }

    // True when the event announces a change of the layout (the caller reads
    // it again once the events at hand are handled); false for every other
    // event, which the caller handles as usual.
    bool IsLayoutEvent(XEvent& event);

private:
    std::vector<RECT> ReadMonitorRects(size_t& primary);
    bool ReadWorkArea(RECT& area);

    Display* m_display;
    ::Window m_root;
    bool m_hasRandr = false;
    int m_randrEventBase = 0;
    int m_randrMajor = 0;
    int m_randrMinor = 0;
    Atom m_workAreaAtom;
    Atom m_currentDesktopAtom;
    POINT m_origin {};
};

} // namespace win32::user::X11Display
