// What the rows of lists and combo boxes share of their look and their
// repainting: the colours a row takes from its owner's TListInfoUI for its
// state, and the repaint of a row clipped to the area its container shows.
#pragma once

#include "SkinUI/control/ListInfoUI.h"

#include <windows.h>

namespace SkinUI {

class CControlUI;

namespace listitem {

// The state of a row that picks its colours.
struct TRowState {
    int index = -1;
    bool hot = false;
    bool selected = false;
    bool enabled = true;
};

// The background colour: the list's, none on odd rows with alternate
// backgrounds, then hot, selected and disabled, the last that applies
// winning. 0 means none.
DWORD BackgroundColor(const TListInfoUI& info, const TRowState& row);
// The text colour, by the same rule without the alternate rows.
DWORD TextColor(const TListInfoUI& info, const TRowState& row);
// The first of the disabled, selected and hot images that applies and
// draws; false when none did.
bool DrawStateImage(CControlUI& item, HDC hDC, TListInfoUI& info, const TRowState& row);
// A 1-pixel line in the list's line colour along the row's last pixel row.
void DrawLine(HDC hDC, const TListInfoUI& info, const RECT& rcItem);

// Draws a row's text inside rc in the list's font, as HTML-like text when
// the list shows HTML, else as plain text; with DT_CALCRECT in the style it
// measures rc instead.
void DrawText(CControlUI& item, HDC hDC, const TListInfoUI& info, RECT& rc, LPCWSTR pstrText, DWORD dwColor,
              UINT uStyle);
// Measures a row's text into rc as DrawText does (DT_CALCRECT is added),
// on the manager's paint DC or, before the first paint, on the screen's.
void MeasureText(CControlUI& item, const TListInfoUI& info, RECT& rc, LPCWSTR pstrText, UINT uStyle);

// Repaints the part of the row that its container's children's area and
// every further ancestor show; nothing when none of it shows.
void Invalidate(CControlUI& item);

// The item text padding taken off a rectangle.
RECT Inside(const RECT& rc, const RECT& rcPadding);

} // namespace listitem

} // namespace SkinUI
