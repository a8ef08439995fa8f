/*
 * Holds one hue, saturation and lightness for the process in three static shorts, which SetHSL
 * clamps and stores and GetHSL copies out.
 */
#include "SkinUI/render/ColorAdjustment.h"

namespace SkinUI {

short CColorAdjustment::m_H = 180;
short CColorAdjustment::m_S = 100;
short CColorAdjustment::m_L = 100;

namespace {

short Clamp(short value, short high)
{
    return value < 0 ? 0 : (value > high ? high : value);
}

} // namespace

bool CColorAdjustment::SetHSL(short H, short S, short L)
{
    // The check uses the unclamped arguments: passing H=400 twice stores 360 and returns true both
    // times.
    if (m_H == H && m_S == S && m_L == L)
        return false;
    m_H = Clamp(H, 360);
    m_S = Clamp(S, 200);
    m_L = Clamp(L, 200);
    return true;
}

void CColorAdjustment::GetHSL(short* H, short* S, short* L)
{
    *H = m_H;
    *S = m_S;
    *L = m_L;
}

} // namespace SkinUI
