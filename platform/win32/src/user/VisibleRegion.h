// What of a window shows on its top-level window's surface.
//
// Child windows have no pixels of their own: they draw into their top-level
// window's surface. A window's DCs, its painting and the moving of its pixels
// are all limited to the part of that surface the window owns, its visible
// region, kept here in surface coordinates (the top-level window's window
// rectangle starts at 0,0).
#pragma once

#include "user/UserState.h"

#include "gdi/GdiRegion.h"

namespace win32::user {

// GetDCEx's own flag (Windows has it too, unpublished): the window's
// WS_CLIPCHILDREN and WS_CLIPSIBLINGS styles choose the clipping.
constexpr DWORD kDcxUseStyle = 0x00010000;

// The origin of a window's client area, or with `wholeWindow` of its window
// rectangle, on its top-level window's surface.
POINT SurfaceOriginLocked(const Window* window, bool wholeWindow);

// The part of the surface a window shows in, by GetDCEx's flags: its client
// area (its window rectangle with DCX_WINDOW, its parent's client area with
// DCX_PARENTCLIP), cut to its ancestors' client areas and to the surface,
// without its visible children (DCX_CLIPCHILDREN) and without the visible
// siblings above it where it asks for that (WS_CLIPSIBLINGS or
// DCX_CLIPSIBLINGS) and above each ancestor that has WS_CLIPSIBLINGS. A
// hidden window, or one with a hidden ancestor, shows nowhere.
void VisibleRegionLocked(const Window* window, DWORD dcxFlags, GdiRegion& out);

// The rectangle of a window (whole, or its client area) in surface
// coordinates.
RECT SurfaceRectLocked(const Window* window, bool wholeWindow);

} // namespace win32::user
