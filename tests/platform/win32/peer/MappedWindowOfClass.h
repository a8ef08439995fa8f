// Finding one of our programs' windows on the X server by its window class,
// which the layer publishes on each top-level X window.
#pragma once

#include <X11/Xlib.h>

#include <string>

// The first mapped top-level X window whose window class is `className`, or
// 0; `attributes`, when given, receives that window's attributes.
inline ::Window MappedWindowOfClass(Display* display, const std::string& className,
                                    XWindowAttributes* attributes = nullptr)
{
    Atom classAtom = XInternAtom(display, "_KESTROVA_WINDOW_CLASS", False);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    ::Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], classAtom, 0, 64, False, AnyPropertyType, &type, &format, &items,
                               &after, &data) != Success || !data)
            continue;
        XWindowAttributes mapped {};
        if (std::string(reinterpret_cast<char*>(data), items) == className &&
            XGetWindowAttributes(display, children[i], &mapped) && mapped.map_state == IsViewable) {
            found = children[i];
            if (attributes)
                *attributes = mapped;
        }
        XFree(data);
    }
    XFree(children);
    return found;
}
