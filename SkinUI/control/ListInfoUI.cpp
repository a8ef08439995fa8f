/*
 * Applies the alignment words of an attribute value to a DrawText style. A value holding both
 * "left" and "right" ends right-aligned, because right is applied last. A null value leaves the
 * style unchanged.
 */
#include "SkinUI/control/ListInfoUI.h"

#include <cwchar>

namespace SkinUI {

UINT ApplyAlignWords(UINT uStyle, LPCWSTR pstrValue)
{
    if (!pstrValue)
        return uStyle;
    if (wcsstr(pstrValue, L"left"))
        uStyle &= ~(DT_CENTER | DT_RIGHT);
    if (wcsstr(pstrValue, L"center")) {
        uStyle &= ~DT_RIGHT;
        uStyle |= DT_CENTER;
    }
    if (wcsstr(pstrValue, L"right")) {
        uStyle &= ~DT_CENTER;
        uStyle |= DT_RIGHT;
    }
    return uStyle;
}

} // namespace SkinUI
