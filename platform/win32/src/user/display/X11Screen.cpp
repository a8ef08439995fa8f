/*
 * Reads the monitor rectangles from the best source the server offers, narrows each to the current
 * desktop's work area, and shifts them all so the primary monitor's top-left corner becomes (0,
 * 0). The constructor selects the root-window and RandR events that IsLayoutEvent recognizes; when
 * it answers true, the caller calls Read again. Read stores the shift it used, so Origin() gives
 * (0, 0) until the first Read and the latest layout's origin afterwards. ReadMonitorRects tries
 * three sources in turn, each only while the ones before it found nothing.
 */
#include "user/display/X11Screen.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace win32::user::X11Display {

namespace {

// Right and bottom are exclusive, as RECT keeps them: Rect(10, 20, 100, 50) is (10, 20, 110, 70).
RECT Rect(int x, int y, int width, int height)
{
    return { x, y, x + width, y + height };
}

} // namespace

X11Screen::X11Screen(Display* display)
    : m_display(display)
    , m_root(DefaultRootWindow(display))
    , m_workAreaAtom(XInternAtom(display, "_NET_WORKAREA", False))
    , m_currentDesktopAtom(XInternAtom(display, "_NET_CURRENT_DESKTOP", False))
{
    int errorBase = 0;
    if (XRRQueryExtension(display, &m_randrEventBase, &errorBase) &&
        XRRQueryVersion(display, &m_randrMajor, &m_randrMinor)) {
        m_hasRandr = true;
        int mask = RRScreenChangeNotifyMask;
        // CRTC and output change events exist from RandR 1.2 on; an older server sends only the
        // screen change event.
        if (m_randrMajor > 1 || m_randrMinor >= 2)
            mask |= RRCrtcChangeNotifyMask | RROutputChangeNotifyMask;
        XRRSelectInput(display, m_root, mask);
    }
    // The root's size changes with a ConfigureNotify; the window manager
    // announces a new work area by rewriting a property of the root.
    XSelectInput(display, m_root, StructureNotifyMask | PropertyChangeMask);
}

std::vector<RECT> X11Screen::ReadMonitorRects(size_t& primary)
{
    std::vector<RECT> rects;
    primary = 0;
    // A major version above 1 counts as new enough for both, whatever its minor version.
    const bool hasMonitors = m_hasRandr && (m_randrMajor > 1 || m_randrMinor >= 5);
    const bool hasCrtcs = m_hasRandr && (m_randrMajor > 1 || m_randrMinor >= 2);

    // Pass 1: the server's monitors (RandR 1.5), active ones only.
    if (hasMonitors) {
        int count = 0;
        if (XRRMonitorInfo* monitors = XRRGetMonitors(m_display, m_root, True, &count)) {
            for (int i = 0; i < count; ++i) {
                if (monitors[i].width <= 0 || monitors[i].height <= 0)
                    continue;
                if (monitors[i].primary)
                    primary = rects.size();
                rects.push_back(Rect(monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height));
            }
            XRRFreeMonitors(monitors);
        }
    }

    // Pass 2: without monitors, the CRTCs that show something; outputs that
    // show the same picture (clones) make one monitor.
    if (rects.empty() && hasCrtcs) {
        if (XRRScreenResources* resources = XRRGetScreenResourcesCurrent(m_display, m_root)) {
            // Stays None when no primary output is set or its info could not be read; primary then
            // keeps index 0.
            RRCrtc primaryCrtc = None;
            if (RROutput output = XRRGetOutputPrimary(m_display, m_root)) {
                if (XRROutputInfo* info = XRRGetOutputInfo(m_display, resources, output)) {
                    primaryCrtc = info->crtc;
                    XRRFreeOutputInfo(info);
                }
            }
            for (int i = 0; i < resources->ncrtc; ++i) {
                XRRCrtcInfo* crtc = XRRGetCrtcInfo(m_display, resources, resources->crtcs[i]);
                if (!crtc)
                    continue;
                // A CRTC without a mode is off and is skipped; a rectangle equal to one already
                // listed (a clone) adds nothing.
                if (crtc->mode != None && crtc->width > 0 && crtc->height > 0) {
                    RECT rect = Rect(crtc->x, crtc->y, static_cast<int>(crtc->width), static_cast<int>(crtc->height));
                    auto same = std::find_if(rects.begin(), rects.end(), [&](const RECT& r) { return EqualRect(&r, &rect); });
                    if (same == rects.end()) {
                        if (resources->crtcs[i] == primaryCrtc)
                            primary = rects.size();
                        rects.push_back(rect);
                    }
                }
                XRRFreeCrtcInfo(crtc);
            }
            XRRFreeScreenResources(resources);
        }
    }

    // Pass 3: without RandR, the root window is the one monitor.
    if (rects.empty()) {
        ::Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        // The root window's geometry, else the default screen's size, so the list never comes back
        // empty.
        if (XGetGeometry(m_display, m_root, &root, &x, &y, &width, &height, &border, &depth))
            rects.push_back(Rect(0, 0, static_cast<int>(width), static_cast<int>(height)));
        else
            rects.push_back(Rect(0, 0, DisplayWidth(m_display, DefaultScreen(m_display)),
                                 DisplayHeight(m_display, DefaultScreen(m_display))));
    }
    return rects;
}

bool X11Screen::ReadWorkArea(RECT& area)
{
    // One rectangle (x, y, width, height) per desktop: the current one's.
    long desktop = 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, m_root, m_currentDesktopAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success && data) {
        if (format == 32 && count == 1)
            desktop = reinterpret_cast<long*>(data)[0];
        XFree(data);
    }
    data = nullptr;
    if (XGetWindowProperty(m_display, m_root, m_workAreaAtom, 0, 1024, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) != Success || !data)
        return false;
    bool found = false;
    if (format == 32 && count >= 4) {
        const long* values = reinterpret_cast<long*>(data);
        // _NET_WORKAREA holds four values per desktop, and an index outside them falls back to
        // desktop 0. With 12 values, desktop 2 reads values 8 to 11, while desktop 3 would need 16
        // and reads desktop 0's instead.
        if (desktop < 0 || static_cast<unsigned long>(desktop) * 4 + 4 > count)
            desktop = 0;
        const long* rect = values + desktop * 4;
        if (rect[2] > 0 && rect[3] > 0) {
            area = Rect(static_cast<int>(rect[0]), static_cast<int>(rect[1]), static_cast<int>(rect[2]),
                        static_cast<int>(rect[3]));
            found = true;
        }
    }
    XFree(data);
    return found;
}

std::vector<Monitor> X11Screen::Read()
{
    size_t primary = 0;
    std::vector<RECT> rects = ReadMonitorRects(primary);
    // Moves the primary rectangle to the front and keeps the others in order: [A, B, C] with
    // primary 2 becomes [C, A, B].
    std::rotate(rects.begin(), rects.begin() + static_cast<long>(primary), rects.begin() + static_cast<long>(primary) + 1);
    m_origin = { rects.front().left, rects.front().top };

    RECT workArea {};
    const bool hasWorkArea = ReadWorkArea(workArea);
    std::vector<Monitor> monitors;
    for (const RECT& rect : rects) {
        Monitor monitor;
        monitor.monitor = rect;
        // The work area is one rectangle, and each monitor keeps its own part of it. A monitor at
        // (1920, 0, 3840, 1080) with work area (0, 32, 3840, 1080) works in (1920, 32, 3840,
        // 1080); a monitor the work area misses works in its whole rectangle.
        if (!hasWorkArea || !IntersectRect(&monitor.work, &rect, &workArea))
            monitor.work = rect;
        OffsetRect(&monitor.monitor, -m_origin.x, -m_origin.y);
        OffsetRect(&monitor.work, -m_origin.x, -m_origin.y);
        monitors.push_back(monitor);
    }
    return monitors;
}

bool X11Screen::IsLayoutEvent(XEvent& event)
{
    if (m_hasRandr && event.type == m_randrEventBase + RRScreenChangeNotify) {
        // XRRUpdateConfiguration refreshes Xlib's cached screen size, which DisplayWidth and
        // DisplayHeight report.
        XRRUpdateConfiguration(&event);
        return true;
    }
    if (m_hasRandr && event.type == m_randrEventBase + RRNotify)
        return true;
    if (event.type == ConfigureNotify && event.xconfigure.window == m_root) {
        if (m_hasRandr)
            XRRUpdateConfiguration(&event);
        return true;
    }
    // Of the root's property changes, only the work area and the current desktop affect the
    // layout.
    if (event.type == PropertyNotify && event.xproperty.window == m_root)
        return event.xproperty.atom == m_workAreaAtom || event.xproperty.atom == m_currentDesktopAtom;
    return false;
}

} // namespace win32::user::X11Display
