/*
 * Implements a progress bar on top of the label: setters store the range, value, direction and
 * fore image and invalidate, and painting turns them into a fore rectangle. The range is only
 * repaired when GetForeRect calls ValidateRange, so setters may leave minimum and maximum out of
 * order in between. PaintStatusImage then draws the fore image into that rectangle through a
 * modifier string, stretched or cut from the same part of its source.
 */
#include "SkinUI/control/ProgressUI.h"

#include "SkinUI/core/AttributeTable.h"

#include <cwchar>

namespace SkinUI {

CProgressUI::CProgressUI() : m_bHorizontal(true), m_bStretchForeImage(true), m_nMax(100), m_nMin(0), m_nValue(0)
{
    // Text is centred on one line over the bar, and the default height is twelve pixels.
    m_uTextStyle = DT_CENTER | DT_SINGLELINE;
    SetFixedHeight(12);
}

CProgressUI::~CProgressUI() = default;

LPCWSTR CProgressUI::GetClass() const
{
    return L"ProgressUI";
}

LPVOID CProgressUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"Progress") == 0)
        return this;
    return CLabelUI::GetInterface(pstrName);
}

void CProgressUI::SetHorizontal(bool bHorizontal)
{
    if (m_bHorizontal == bHorizontal)
        return;
    m_bHorizontal = bHorizontal;
    Invalidate();
}

void CProgressUI::SetStretchForeImage(bool bStretchForeImage)
{
    if (m_bStretchForeImage == bStretchForeImage)
        return;
    m_bStretchForeImage = bStretchForeImage;
    Invalidate();
}

void CProgressUI::SetMinValue(int nMin)
{
    // No ordering against the maximum is enforced here; ValidateRange repairs it before drawing.
    m_nMin = nMin;
    Invalidate();
}

void CProgressUI::SetMaxValue(int nMax)
{
    m_nMax = nMax;
    Invalidate();
}

void CProgressUI::SetValue(int nValue)
{
    // The check uses the current range, so a value set before its range is widened is dropped;
    // skin attributes must give min and max before value.
    if (nValue > m_nMax || nValue < m_nMin)
        return;
    m_nValue = nValue;
    Invalidate();
}

void CProgressUI::SetForeImage(LPCWSTR pStrImage)
{
    // An unchanged image string skips the reparse and the repaint.
    if (m_diFore == pStrImage)
        return;
    m_diFore.SetAttributeString(pStrImage);
    Invalidate();
}

void CProgressUI::ValidateRange()
{
    // Example: min 5 and max 3 becomes min 5, max 6, and the value is then clamped into 5..6.
    if (m_nMax <= m_nMin) {
        // At the top of the range the minimum steps down instead.
        if (m_nMin < 0x7FFFFFFF)
            m_nMax = m_nMin + 1;
        else
            m_nMax = 0x7FFFFFFF, m_nMin = 0x7FFFFFFE;
    }
    if (m_nValue > m_nMax)
        m_nValue = m_nMax;
    if (m_nValue < m_nMin)
        m_nValue = m_nMin;
}

RECT CProgressUI::GetForeRect()
{
    ValidateRange();
    // 64-bit arithmetic keeps the products from overflowing, and the range is at least 1 after
    // ValidateRange. Example: range 0..100, value 25, width 200 gives right = 25 * 200 / 100 = 50.
    const long long range = static_cast<long long>(m_nMax) - m_nMin;
    const long long width = m_rcItem.right - m_rcItem.left;
    const long long height = m_rcItem.bottom - m_rcItem.top;
    RECT rc = {0, 0, 0, 0};
    if (m_bHorizontal) {
        rc.right = static_cast<LONG>((static_cast<long long>(m_nValue) - m_nMin) * width / range);
        rc.bottom = static_cast<LONG>(height);
    } else {
        // The top edge drops as the value rises, so the part grows from the bottom: height 80 at
        // value 25 of 0..100 gives top = 80 * 75 / 100 = 60.
        rc.top = static_cast<LONG>(height * (static_cast<long long>(m_nMax) - m_nValue) / range);
        rc.right = static_cast<LONG>(width);
        rc.bottom = static_cast<LONG>(height);
    }
    return rc;
}

void CProgressUI::PaintStatusImage(HDC hDC)
{
    // The rectangle is computed first, so the range is repaired even when there is no fore image.
    const RECT rc = GetForeRect();
    if (m_diFore.m_sImageAttribute.IsEmpty())
        return;
    // The part is given relative to the control; a cut image takes the
    // same part of its source, where a stretched one is scaled into it.
    CSkinString sModify;
    // Example: the part 0,0,50,12 gives dest='0,0,50,12', and a cut image also gets
    // source='0,0,50,12'.
    if (m_bStretchForeImage)
        sModify.Format(L"dest='%d,%d,%d,%d'", rc.left, rc.top, rc.right, rc.bottom);
    else
        sModify.Format(L"dest='%d,%d,%d,%d' source='%d,%d,%d,%d'", rc.left, rc.top, rc.right, rc.bottom, rc.left,
                       rc.top, rc.right, rc.bottom);
    DrawImage(hDC, m_diFore, sModify);
}

void CProgressUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    static constexpr auto kAttributes = MakeAttributeTable<CProgressUI>({
        {L"foreimage", Text<&CProgressUI::SetForeImage>},
        {L"hor", Bool<&CProgressUI::SetHorizontal>},
        {L"isstretchfore", Bool<&CProgressUI::SetStretchForeImage>},
        {L"min", Int<&CProgressUI::SetMinValue>},
        {L"max", Int<&CProgressUI::SetMaxValue>},
        {L"value", Int<&CProgressUI::SetValue>},
    });
    // Other names go to the label's attributes.
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CLabelUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
