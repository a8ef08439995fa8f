/*
 * Runs one header column. A press inside the separator's grab strip starts a drag that resizes the
 * column by setting its fixed width, and a press elsewhere marks it pushed and sends
 * "headerclick". m_uButtonState holds the focus, hot, pushed and dragging bits, which pick the
 * face image to paint. m_ptLastMouse is the point of the last accepted drag step, and each resize
 * asks the parent to lay out again.
 */
#include "SkinUI/control/ListHeaderItemUI.h"

#include "SkinUI/control/ListInfoUI.h"
#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cstdlib>
#include <cwchar>

namespace SkinUI {

namespace {

// The narrowest a column becomes by default.
constexpr int kMinColumnWidth = 16;
// How far into the column a press still grabs the separator.
constexpr int kGrabMargin = 4;
// Room around the font's height in a header without a fixed height.
constexpr int kHeaderTextMargin = 14;

} // namespace

CListHeaderItemUI::CListHeaderItemUI()
    : m_bDragable(true), m_iSepWidth(4), m_dwTextColor(0), m_iFont(-1),
      m_uTextStyle(DT_CENTER | DT_VCENTER | DT_SINGLELINE), m_bShowHtml(false), m_rcTextPadding{2, 0, 2, 0},
      m_nScale(0), m_uButtonState(0), m_ptLastMouse{0, 0}
{
    // A drag step is accepted only when the new width is greater than this minimum.
    SetMinWidth(kMinColumnWidth);
}

LPCWSTR CListHeaderItemUI::GetClass() const
{
    return L"ListHeaderItemUI";
}

LPVOID CListHeaderItemUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"ListHeaderItem") == 0)
        return this;
    return CContainerUI::GetInterface(pstrName);
}

UINT CListHeaderItemUI::GetControlFlags() const
{
    // A zero separator width means there is no thumb, so no cursor handling is asked for.
    return IsEnabled() && m_iSepWidth != 0 ? ControlFlagCursor : 0;
}

void CListHeaderItemUI::SetEnabled(bool bEnable)
{
    CContainerUI::SetEnabled(bEnable);
    // A disabled item drops every state bit, so it stops any drag and no longer paints as hot or
    // pushed.
    if (!IsEnabled())
        m_uButtonState = 0;
}

void CListHeaderItemUI::SetDragable(bool bDragable)
{
    m_bDragable = bDragable;
    if (!m_bDragable)
        m_uButtonState &= ~kDragging;
}

void CListHeaderItemUI::SetSepWidth(int iWidth)
{
    m_iSepWidth = iWidth;
}

void CListHeaderItemUI::SetTextStyle(UINT uStyle)
{
    m_uTextStyle = uStyle;
    Invalidate();
}

void CListHeaderItemUI::SetTextColor(DWORD dwTextColor)
{
    m_dwTextColor = dwTextColor;
}

void CListHeaderItemUI::SetTextPadding(RECT rc)
{
    m_rcTextPadding = rc;
    Invalidate();
}

void CListHeaderItemUI::SetFont(int index)
{
    m_iFont = index;
}

void CListHeaderItemUI::SetShowHtml(bool bShowHtml)
{
    if (m_bShowHtml == bShowHtml)
        return;
    m_bShowHtml = bShowHtml;
    Invalidate();
}

void CListHeaderItemUI::SetSepImage(LPCWSTR pStrImage)
{
    SetFaceImage(m_diSep, pStrImage);
}

// A non-negative width puts the thumb at the right edge and a negative one at the left edge. For
// example, an item spanning 100..200 with width 4 gets 196..200, and with width -4 it gets
// 100..104.
RECT CListHeaderItemUI::GetThumbRect() const
{
    if (m_iSepWidth >= 0)
        return RECT{m_rcItem.right - m_iSepWidth, m_rcItem.top, m_rcItem.right, m_rcItem.bottom};
    return RECT{m_rcItem.left, m_rcItem.top, m_rcItem.left - m_iSepWidth, m_rcItem.bottom};
}

// The 196..200 thumb above is grabbed anywhere in 192..200.
RECT CListHeaderItemUI::GrabRect() const
{
    RECT rc = GetThumbRect();
    if (m_iSepWidth >= 0)
        rc.left -= kGrabMargin;
    else
        rc.right += kGrabMargin;
    return rc;
}

void CListHeaderItemUI::DoEvent(TEventUI& event)
{
    if (!IsMouseEnabled() && event.type >= kMouseEventFirst && event.type <= kMouseEventLast) {
        if (m_pParent)
            m_pParent->DoEvent(event);
        else
            CContainerUI::DoEvent(event);
        return;
    }
    switch (event.type) {
    case FocusGained:
    case FocusLost:
        Invalidate();
        break;
    case LeftButtonDown:
    case DoubleClick: {
        if (!IsEnabled())
            return;
        // A press in the grab strip never counts as a click, even when the item is not dragable;
        // in that case it does nothing.
        const RECT rcGrab = GrabRect();
        if (::PtInRect(&rcGrab, event.mousePos)) {
            if (m_bDragable) {
                m_uButtonState |= kDragging;
                m_ptLastMouse = event.mousePos;
            }
        } else {
            m_uButtonState |= kPushed;
            if (m_pManager)
                m_pManager->SendNotify(this, L"headerclick");
            Invalidate();
        }
        return;
    }
    case LeftButtonUp:
        // Ending a drag makes the parent lay out again with the new width. A release after a press
        // only clears the pushed look, and the release is not checked to be over the item.
        if (m_uButtonState & kDragging) {
            m_uButtonState &= ~kDragging;
            if (m_pParent)
                m_pParent->NeedParentUpdate();
        } else if (m_uButtonState & kPushed) {
            m_uButtonState &= ~kPushed;
            Invalidate();
        }
        return;
    case MouseMove:
        // The width follows the mouse's horizontal travel. With the thumb on the right, a last x
        // of 150 and a move to 160, an item at 100..200 becomes 110 wide. With the thumb on the
        // left, the left edge moves instead, so the same move gives 90.
        if (m_uButtonState & kDragging) {
            RECT rc = m_rcItem;
            if (m_iSepWidth >= 0)
                rc.right -= m_ptLastMouse.x - event.mousePos.x;
            else
                rc.left -= m_ptLastMouse.x - event.mousePos.x;
            const int cxNew = rc.right - rc.left;
            // A step that would not stay above the minimum is dropped and m_ptLastMouse stays put,
            // so the travel keeps counting from the last accepted point.
            if (cxNew > GetMinWidth()) {
                m_cxyFixed.cx = cxNew;
                m_ptLastMouse = event.mousePos;
                if (m_pParent)
                    m_pParent->NeedParentUpdate();
            }
        }
        return;
    case CursorQuery: {
        const RECT rcGrab = GrabRect();
        if (IsEnabled() && m_bDragable && ::PtInRect(&rcGrab, event.mousePos)) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
            return;
        }
        break;
    }
    case MouseEnter:
        if (IsEnabled()) {
            m_uButtonState |= kHot;
            Invalidate();
        }
        return;
    case MouseLeave:
        if (IsEnabled()) {
            m_uButtonState &= ~kHot;
            Invalidate();
        }
        return;
    default:
        break;
    }
    CContainerUI::DoEvent(event);
}

SIZE CListHeaderItemUI::EstimateSize(SIZE szAvailable)
{
    // Without a fixed height the estimate is the fixed width and the default font's height plus
    // 14. A fixed height, or no manager, falls back to the container's estimate.
    if (m_cxyFixed.cy != 0 || !m_pManager)
        return CContainerUI::EstimateSize(szAvailable);
    return SIZE{m_cxyFixed.cx, m_pManager->GetDefaultFontInfo()->tm.tmHeight + kHeaderTextMargin};
}

void CListHeaderItemUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    static constexpr auto kAttributes = MakeAttributeTable<CListHeaderItemUI>({
        {L"dragable", Bool<&CListHeaderItemUI::SetDragable>},
        {L"sepwidth", Int<&CListHeaderItemUI::SetSepWidth>},
        {L"align",
         [](CListHeaderItemUI& item, LPCWSTR pstrValue) {
             item.SetTextStyle(ApplyAlignWords(item.GetTextStyle(), pstrValue));
         }},
        {L"endellipsis",
         [](CListHeaderItemUI& item, LPCWSTR pstrValue) {
             const UINT uStyle = item.GetTextStyle();
             item.SetTextStyle(ParseAttributeBool(pstrValue) ? (uStyle | DT_END_ELLIPSIS)
                                                              : (uStyle & ~DT_END_ELLIPSIS));
         }},
        {L"font", Int<&CListHeaderItemUI::SetFont>},
        {L"textcolor", Color<&CListHeaderItemUI::SetTextColor>},
        {L"textpadding", Rect<&CListHeaderItemUI::SetTextPadding>},
        {L"showhtml", Bool<&CListHeaderItemUI::SetShowHtml>},
        {L"sepimage", Text<&CListHeaderItemUI::SetSepImage>},
        {L"scale", Int<&CListHeaderItemUI::SetScale>},
    });
    // Names the table does not hold go to the face-image role's SetAttribute.
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CFaceImageRole::SetAttribute(pstrName, pstrValue);
}

void CListHeaderItemUI::PaintStatusImage(HDC hDC)
{
    // The focus bit is refreshed from the real focus on each paint, because the focus events only
    // invalidate.
    if (IsFocused())
        m_uButtonState |= kFocused;
    else
        m_uButtonState &= ~kFocused;

    // The images are tried in the order pushed, hot, focused. A set state whose image fails to
    // draw falls through to the next, and the normal image comes last.
    if ((m_uButtonState & kPushed) && DrawImage(hDC, m_diPushed)) {
    } else if ((m_uButtonState & kHot) && DrawImage(hDC, m_diHot)) {
    } else if ((m_uButtonState & kFocused) && DrawImage(hDC, m_diFocused)) {
    } else {
        DrawImage(hDC, m_diNormal);
    }

    if (m_diSep.m_sImage.IsEmpty())
        return;
    const RECT rcThumb = GetThumbRect();
    wchar_t szModify[64];
    // The dest rectangle is relative to the item. A right thumb of width 4 on an item 100 wide and
    // 24 high gives dest='96,0,100,24'.
    swprintf(szModify, 64, L"dest='%ld,%ld,%ld,%ld'", rcThumb.left - m_rcItem.left, rcThumb.top - m_rcItem.top,
             rcThumb.right - m_rcItem.left, rcThumb.bottom - m_rcItem.top);
    DrawImage(hDC, m_diSep, szModify);
}

void CListHeaderItemUI::PaintText(HDC hDC)
{
    if (!m_pManager)
        return;
    // The default colour is stored before the empty-text check, so it is filled in even for an
    // item without text.
    if (m_dwTextColor == 0)
        m_dwTextColor = m_pManager->GetDefaultFontColor();
    if (m_sText.IsEmpty())
        return;
    RECT rc = {m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
               m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
    if (m_bShowHtml) {
        int nLinks = 0;
        CRenderEngine::DrawHtmlText(hDC, &m_pManager->GetResourceCache(), rc, m_sText.GetData(), m_dwTextColor,
                                    nullptr, nullptr, nLinks, m_uTextStyle | DT_SINGLELINE);
    } else {
        CRenderEngine::DrawText(hDC, rc, m_sText.GetData(), m_dwTextColor, m_pManager->GetFont(m_iFont),
                                m_uTextStyle | DT_SINGLELINE,
                                m_pManager->IsLayeredWindow() || m_pManager->IsUseGdiplusText());
    }
}

} // namespace SkinUI
