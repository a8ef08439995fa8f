// The monitors: their state, what the display backend changes in it, and
// the monitor functions (MonitorFromPoint, MonitorFromRect, MonitorFromWindow,
// GetMonitorInfoW, EnumDisplayMonitors).
#include "user/Monitors.h"

#include "user/UserState.h"
#include "user/display/Display.h"

#include <cstdint>
#include <cwchar>
#include <string>

namespace win32::user {

namespace {

// Handles count up from here and are never given twice.
constexpr uintptr_t kFirstMonitorHandle = 0x10001;

// The monitor list, primary first, together with the next handle to give out. The list is never
// empty: it is seeded with one monitor here, and SetMonitors ignores empty input.
struct MonitorTable {
    std::vector<Monitor> monitors;
    uintptr_t nextHandle = kFirstMonitorHandle;
};

// Built on first use under the user lock and never freed. The fallback screen takes the first
// handle, 0x10001, so the next handle given is 0x10002.
MonitorTable& TableLocked()
{
    ASSERT_LOCK_HELD(UserLock());
    static MonitorTable* table = [] {
        auto* made = new MonitorTable;
        // Without a display: one 1920x1080 screen whose work area leaves
        // room for a 40-pixel task bar at the bottom.
        Monitor primary;
        primary.handle = reinterpret_cast<HMONITOR>(made->nextHandle++);
        primary.monitor = { 0, 0, 1920, 1080 };
        primary.work = { 0, 0, 1920, 1040 };
        made->monitors.push_back(primary);
        return made;
    }();
    return *table;
}

// A linear search by handle. The pointer it returns points into the table's vector, so it is only
// good while the lock stays held and no SetMonitors call replaces the vector.
const Monitor* FindLocked(HMONITOR handle)
{
    ASSERT_LOCK_HELD(UserLock());
    for (const Monitor& monitor : TableLocked().monitors)
        if (monitor.handle == handle)
            return &monitor;
    return nullptr;
}

// How far a point lies from a rectangle (0 inside), squared, in 64 bits so
// that points anywhere in the coordinate range compare correctly.
int64_t DistanceSquared(const RECT& r, int64_t x, int64_t y)
{
    // Rectangles are half-open, so the nearest pixel on the right edge is right - 1. For r =
    // {0,0,1920,1080} and x = 1925, dx = 1925 - 1919 = 6.
    int64_t dx = x < r.left ? r.left - x : x >= r.right ? x - (int64_t(r.right) - 1) : 0;
    int64_t dy = y < r.top ? r.top - y : y >= r.bottom ? y - (int64_t(r.bottom) - 1) : 0;
    return dx * dx + dy * dy;
}

// The gap between two rectangles along each axis, squared and summed.
int64_t DistanceSquared(const RECT& a, const RECT& b)
{
    // Touching rectangles, with a.right == b.left == 100, get a gap of 100 - 100 + 1 = 1. Only
    // rectangles that overlap along an axis get 0 on it.
    auto gap = [](int64_t lowA, int64_t highA, int64_t lowB, int64_t highB) -> int64_t {
        if (highA <= lowB)
            return lowB - highA + 1;
        if (highB <= lowA)
            return lowA - highB + 1;
        return 0;
    };
    int64_t dx = gap(a.left, a.right, b.left, b.right);
    int64_t dy = gap(a.top, a.bottom, b.top, b.bottom);
    return dx * dx + dy * dy;
}

int64_t OverlapArea(const RECT& a, const RECT& b)
{
    // Widened to 64 bits before the subtraction. A zero or negative width or height means the
    // rectangles share no pixel.
    int64_t w = int64_t(std::min(a.right, b.right)) - std::max(a.left, b.left);
    int64_t h = int64_t(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

HMONITOR FallbackLocked(DWORD flags, const Monitor* nearest)
{
    ASSERT_LOCK_HELD(UserLock());
    // MONITOR_DEFAULTTONEAREST is tested first. Without a nearest monitor it falls back to the
    // primary, which is always at front() because the table is never empty. With neither flag set
    // the result is null.
    if (flags & MONITOR_DEFAULTTONEAREST)
        return nearest ? nearest->handle : TableLocked().monitors.front().handle;
    if (flags & MONITOR_DEFAULTTOPRIMARY)
        return TableLocked().monitors.front().handle;
    return nullptr;
}

// The rectangle is taken by value, so the caller's rectangle is not changed when it is widened
// below.
HMONITOR FromRectLocked(RECT rect, DWORD flags)
{
    ASSERT_LOCK_HELD(UserLock());
    // An empty (or reversed) rectangle stands for its top-left pixel.
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        // {5,5,5,5} becomes {5,5,6,6}. At INT32_MAX the edge stays where it is to avoid overflow,
        // so the rectangle remains empty, overlaps nothing and goes to the fallback.
        rect.right = rect.left == INT32_MAX ? rect.left : rect.left + 1;
        rect.bottom = rect.top == INT32_MAX ? rect.top : rect.top + 1;
    }
    const Monitor* best = nullptr;
    int64_t bestArea = 0;
    const Monitor* nearest = nullptr;
    int64_t nearestDistance = INT64_MAX;
    for (const Monitor& monitor : TableLocked().monitors) {
        int64_t area = OverlapArea(monitor.monitor, rect);
        // Strictly greater, so on equal areas the earlier monitor wins, and the primary wins every
        // tie it is part of.
        if (area > bestArea) {
            bestArea = area;
            best = &monitor;
        }
        int64_t distance = DistanceSquared(monitor.monitor, rect);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &monitor;
        }
    }
    // best stays null only when the rectangle overlaps no monitor at all.
    return best ? best->handle : FallbackLocked(flags, nearest);
}

// Tells every top-level window of the process, without waiting for any.
void TellTopLevelWindows(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handles are gathered under the lock, but the messages go out after it is released, so no
    // send happens while the lock is held.
    std::vector<HWND> windows;
    {
        Guard guard(UserLock());
        for (Window* top : DesktopLocked()->children)
            if (!top->destroying)
                windows.push_back(top->handle);
    }
    for (HWND hwnd : windows)
        SendNotifyMessageW(hwnd, message, wParam, lParam);
}

} // namespace

const std::vector<Monitor>& MonitorsLocked()
{
    return TableLocked().monitors;
}

RECT VirtualScreenLocked()
{
    ASSERT_LOCK_HELD(UserLock());
    // Starting from the primary rather than an empty rectangle keeps that primary's own rectangle
    // in the union.
    RECT bounds = TableLocked().monitors.front().monitor;
    for (const Monitor& monitor : TableLocked().monitors)
        UnionRect(&bounds, &bounds, &monitor.monitor);
    return bounds;
}

void SetMonitors(std::vector<Monitor> monitors)
{
    // Ignoring empty input keeps the rule that the table always has a primary at front().
    if (monitors.empty())
        return;
    bool monitorsChanged = false;
    bool workChanged = false;
    SIZE primary {};
    {
        Guard guard(UserLock());
        MonitorTable& table = TableLocked();
        // A change in the monitor count alone is enough to count as a monitor change.
        monitorsChanged = monitors.size() != table.monitors.size();
        for (size_t i = 0; i < monitors.size(); ++i) {
            Monitor& incoming = monitors[i];
            // Handles supplied by the caller are discarded. Each monitor is matched by its
            // rectangle against the whole old table, not by its index, and when several old
            // monitors match, the last one's handle is kept.
            incoming.handle = nullptr;
            for (const Monitor& known : table.monitors)
                if (EqualRect(&known.monitor, &incoming.monitor))
                    incoming.handle = known.handle;
            if (!incoming.handle)
                incoming.handle = reinterpret_cast<HMONITOR>(table.nextHandle++);
            // Positions are compared index by index only where both lists have that position; any
            // extra positions were already counted through the size difference.
            if (i < table.monitors.size()) {
                monitorsChanged |= !EqualRect(&table.monitors[i].monitor, &incoming.monitor);
                workChanged |= !EqualRect(&table.monitors[i].work, &incoming.work);
            }
        }
        // From here on, pointers from FindLocked into the old vector are no longer valid.
        table.monitors = std::move(monitors);
        const RECT& screen = table.monitors.front().monitor;
        Window* desktop = DesktopLocked();
        desktop->windowRect = screen;
        desktop->clientRect = screen;
        // The primary's size is taken while the lock is held and is used as the WM_DISPLAYCHANGE
        // lParam after the lock is released.
        primary = { screen.right - screen.left, screen.bottom - screen.top };
    }
    // WM_DISPLAYCHANGE takes precedence over the work-area message, so at most one kind of message
    // is sent.
    if (monitorsChanged)
        TellTopLevelWindows(WM_DISPLAYCHANGE, 32, MAKELPARAM(primary.cx, primary.cy));
    else if (workChanged)
        TellTopLevelWindows(WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
}

} // namespace win32::user

using namespace win32::user;

HMONITOR WINAPI MonitorFromPoint(POINT pt, DWORD dwFlags)
{
    EnsureDisplay();
    Guard guard(UserLock());
    const Monitor* nearest = nullptr;
    int64_t nearestDistance = INT64_MAX;
    for (const Monitor& monitor : TableLocked().monitors) {
        int64_t distance = DistanceSquared(monitor.monitor, pt.x, pt.y);
        // A point inside a monitor returns that monitor at once; among overlapping monitors the
        // first in order wins.
        if (distance == 0)
            return monitor.handle;
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &monitor;
        }
    }
    return FallbackLocked(dwFlags, nearest);
}

HMONITOR WINAPI MonitorFromRect(LPCRECT lprc, DWORD dwFlags)
{
    // A null rectangle returns null whatever the flags.
    if (!lprc)
        return nullptr;
    EnsureDisplay();
    Guard guard(UserLock());
    return FromRectLocked(*lprc, dwFlags);
}

HMONITOR WINAPI MonitorFromWindow(HWND hwnd, DWORD dwFlags)
{
    EnsureDisplay();
    // A minimised window is taken where it was before it was minimised.
    WINDOWPLACEMENT placement {};
    placement.length = sizeof placement;
    RECT rect {};
    // If the window is minimised but GetWindowPlacement fails, the code falls through to
    // GetWindowRect.
    if (IsIconic(hwnd) && GetWindowPlacement(hwnd, &placement))
        rect = placement.rcNormalPosition;
    else if (!GetWindowRect(hwnd, &rect)) {
        Guard guard(UserLock());
        // For an unknown window there is no nearest monitor, so MONITOR_DEFAULTTONEAREST yields
        // the primary.
        return FallbackLocked(dwFlags, nullptr);
    }
    Guard guard(UserLock());
    return FromRectLocked(rect, dwFlags);
}

BOOL WINAPI GetMonitorInfoW(HMONITOR hMonitor, LPMONITORINFO lpmi)
{
    // cbSize must match one of the two structure sizes exactly; any other size fails without
    // setting an error code.
    if (!lpmi || (lpmi->cbSize != sizeof(MONITORINFO) && lpmi->cbSize != sizeof(MONITORINFOEXW)))
        return FALSE;
    EnsureDisplay();
    Guard guard(UserLock());
    const Monitor* monitor = FindLocked(hMonitor);
    if (!monitor) {
        SetLastError(ERROR_INVALID_MONITOR_HANDLE);
        return FALSE;
    }
    lpmi->rcMonitor = monitor->monitor;
    lpmi->rcWork = monitor->work;
    // The primary is recognised by its position at the front of the table.
    lpmi->dwFlags = monitor == &TableLocked().monitors.front() ? MONITORINFOF_PRIMARY : 0;
    if (lpmi->cbSize == sizeof(MONITORINFOEXW)) {
        // The device name is one-based by position, so the second monitor is named DISPLAY2 with
        // the device prefix. A monitor's name changes when its position in the list changes.
        size_t index = static_cast<size_t>(monitor - TableLocked().monitors.data()) + 1;
        std::wstring name = L"\\\\.\\DISPLAY" + std::to_wstring(index);
        auto* ex = static_cast<LPMONITORINFOEXW>(lpmi);
        // The copy is capped at CCHDEVICENAME - 1 characters, and the next line writes the
        // terminator itself, so the name always ends in a terminating zero.
        std::wcsncpy(ex->szDevice, name.c_str(), CCHDEVICENAME - 1);
        ex->szDevice[CCHDEVICENAME - 1] = 0;
    }
    return TRUE;
}

BOOL WINAPI EnumDisplayMonitors(HDC hdc, LPCRECT lprcClip, MONITORENUMPROC lpfnEnum, LPARAM dwData)
{
    if (!lpfnEnum)
        return FALSE;
    EnsureDisplay();
    // With a DC, the monitors that its visible area reaches, each with the
    // part it shows there, in the DC's coordinates; without one, screen
    // coordinates throughout.
    POINT origin {};
    RECT area {};
    bool clipped = lprcClip != nullptr;
    if (lprcClip)
        area = *lprcClip;
    if (hdc) {
        RECT visible {};
        if (GetClipBox(hdc, &visible) == ERROR)
            return FALSE;
        // The origin is the client area's position on the screen. A DC without a window leaves the
        // origin at 0,0.
        if (HWND window = WindowFromDC(hdc))
            ClientToScreen(window, &origin);
        if (clipped)
            IntersectRect(&area, &area, &visible);
        else
            area = visible;
        clipped = true;
    }
    // This turns the DC-coordinate area into screen coordinates so it can be compared with the
    // monitor rectangles.
    if (clipped)
        OffsetRect(&area, origin.x, origin.y);

    // The callback may do anything, so it runs on a copy, without the lock.
    std::vector<Monitor> monitors;
    {
        Guard guard(UserLock());
        monitors = TableLocked().monitors;
    }
    for (const Monitor& monitor : monitors) {
        RECT shown = monitor.monitor;
        // IntersectRect returns false for an empty intersection, so a monitor outside the area is
        // skipped.
        if (clipped && !IntersectRect(&shown, &shown, &area))
            continue;
        // The rectangle is moved back into DC coordinates; without a DC the origin is 0,0, so this
        // changes nothing.
        OffsetRect(&shown, -origin.x, -origin.y);
        // A callback that returns FALSE stops the enumeration, and the function then returns
        // FALSE.
        if (!lpfnEnum(monitor.handle, hdc, &shown, dwData))
            return FALSE;
    }
    return TRUE;
}
