// The appearance every item of one list (or of one combo box's drop-down)
// shares: column rectangles taken from the header, the item font, text
// style and padding, and the colours and images of the normal, alternate,
// selected, hot and disabled rows. The owner keeps one record and the items
// read it when they paint, so a list is restyled in one place.
#pragma once

#include "SkinUI/render/ImageAttribute.h"

#include <windows.h>

namespace SkinUI {

// Column rectangles a list keeps; header items past this get none.
constexpr int kMaxListColumns = 32;

struct TListInfoUI {
    int nColumns = 0;
    RECT rcColumn[kMaxListColumns] = {};
    int nFont = -1;
    UINT uTextStyle = DT_VCENTER;
    RECT rcTextPadding = {0, 0, 0, 0};
    DWORD dwTextColor = 0xFF000000;
    DWORD dwBkColor = 0;
    CImageAttribute diBk;
    bool bAlternateBk = false;
    DWORD dwSelectedTextColor = 0xFF000000;
    DWORD dwSelectedBkColor = 0xFFC1E3FF;
    CImageAttribute diSelected;
    DWORD dwHotTextColor = 0xFF000000;
    DWORD dwHotBkColor = 0xFFE9F5FF;
    CImageAttribute diHot;
    DWORD dwDisabledTextColor = 0xFFCCCCCC;
    DWORD dwDisabledBkColor = 0xFFFFFFFF;
    CImageAttribute diDisabled;
    DWORD dwLineColor = 0;
    bool bShowHtml = false;
    bool bMultiExpandable = false;
};

// The horizontal alignment words of an "itemalign" or "align" value
// ("left", "center", "right", each found anywhere, applied in that order)
// applied to a text style.
UINT ApplyAlignWords(UINT uStyle, LPCWSTR pstrValue);

} // namespace SkinUI
