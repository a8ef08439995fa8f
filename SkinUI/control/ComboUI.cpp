/*
 * Runs a combo box's face and its list of items. Items sit in the container's own list, each list
 * item told its owner and index. The selection index m_iCurSel is handed to the listitem helpers
 * on every insert, removal and move. Activate creates a CComboWnd, which borrows the items into
 * its own layout; Remove and RemoveAll first take items out of that layout, and TakeItemsBack
 * hands them back to this combo's manager when the pop-up ends. Keys and the wheel change the
 * selection, mouse events set state bits, and PaintStatusImage turns those bits into one face
 * image while PaintText draws only the selected item.
 */
#include "SkinUI/control/ComboUI.h"

#include "SkinUI/control/ComboWnd.h"
#include "SkinUI/control/VerticalLayoutUI.h"
#include "SkinUI/control/src/ListItemOrder.h"
#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>

namespace SkinUI {

namespace {

// The default drop box: the combo's width, at most 150 pixels high.
constexpr SIZE kDefaultDropBox = {0, 150};
// Room around the default font's height in a combo without a height.
constexpr int kFaceTextMargin = 12;

using listitem::AsListItem;

} // namespace

// Starts with no pop-up, no selection (-1) and no state bits; the drop box width of 0 makes the
// pop-up as wide as the combo.
CComboUI::CComboUI()
    : m_pWindow(nullptr), m_iCurSel(-1), m_rcTextPadding{0, 0, 0, 0}, m_szDropBox(kDefaultDropBox), m_uButtonState(0)
{
}

CComboUI::~CComboUI()
{
    // An open pop-up goes first: it holds the items and points here.
    if (m_pWindow && ::IsWindow(m_pWindow->GetHWND()))
        ::DestroyWindow(m_pWindow->GetHWND());
}

LPCWSTR CComboUI::GetClass() const
{
    return L"ComboUI";
}

// A cast to one of several bases can give a different address from this, so each name answers
// through the matching static_cast.
LPVOID CComboUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"Combo") == 0)
        return static_cast<CComboUI*>(this);
    if (pstrName && wcscmp(pstrName, L"IListOwner") == 0)
        return static_cast<IListOwnerUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

// Only the tab-stop flag: the combo takes focus by tabbing.
UINT CComboUI::GetControlFlags() const
{
    return ControlFlagTabStop;
}

// Left empty: the combo does no initialisation of its own here.
void CComboUI::DoInit() {}

CSkinString CComboUI::GetText() const
{
    // With a selection of 1, for example, the face text is the second item's text.
    if (m_iCurSel < 0)
        return CSkinString();
    CControlUI* pControl = static_cast<CControlUI*>(m_items.GetAt(m_iCurSel));
    return pControl ? pControl->GetText() : CSkinString();
}

void CComboUI::SetEnabled(bool bEnable)
{
    CContainerUI::SetEnabled(bEnable);
    // A disabled combo loses every state bit, so it can't stay painted hot or pushed;
    // PaintStatusImage sets kDisabled again on the next paint.
    if (!IsEnabled())
        m_uButtonState = 0;
}

bool CComboUI::Activate()
{
    // Fails if the control base refuses activation; while a pop-up exists, a second call succeeds
    // without opening another.
    if (!CControlUI::Activate())
        return false;
    if (m_pWindow)
        return true;
    // The combo never deletes the pop-up: the pop-up frees itself in OnFinalMessage, which also
    // clears m_pWindow.
    m_pWindow = new CComboWnd;
    m_pWindow->ShowDropDown(this);
    if (m_pManager)
        m_pManager->SendNotify(this, L"dropdown");
    Invalidate();
    return true;
}

void CComboUI::TakeItemsBack()
{
    // Adding the items to the pop-up's layout put them under the pop-up's manager, so the
    // container's skip test (same manager, same parent) fails and every item is given this combo's
    // manager and parent again, with no initialisation.
    SetManager(m_pManager, m_pParent, false);
}

// Items.

bool CComboUI::Add(CControlUI* pControl)
{
    // An appended list item gets the next index, e.g. 3 when three items are already held;
    // appending shifts no other index, so the selection needs no change here.
    if (IListItemUI* pItem = AsListItem(pControl)) {
        pItem->SetOwner(this);
        pItem->SetIndex(GetCount());
    }
    return CContainerUI::Add(pControl);
}

bool CComboUI::AddAt(CControlUI* pControl, int iIndex)
{
    if (!CContainerUI::AddAt(pControl, iIndex))
        return false;
    // The base inserts first; AfterAdd then gets the index and m_iCurSel so the insertion can be
    // reflected in the items and the selection.
    listitem::AfterAdd(*this, pControl, iIndex, m_iCurSel);
    return true;
}

void CComboUI::ForgetInDropDown(CControlUI* pControl)
{
    // Does nothing without an open pop-up and its layout. That layout doesn't auto-destroy, so its
    // Remove only drops the pointer; freeing stays with the combo's own removal.
    if (!m_pWindow || !m_pWindow->GetLayout())
        return;
    if (pControl)
        m_pWindow->GetLayout()->Remove(pControl);
    else
        m_pWindow->GetLayout()->RemoveAll();
}

bool CComboUI::Remove(CControlUI* pControl)
{
    const int iIndex = GetItemIndex(pControl);
    // The item leaves the pop-up's layout before the base removal may destroy it; a control that
    // isn't an item here touches neither list.
    if (iIndex >= 0)
        ForgetInDropDown(pControl);
    if (iIndex < 0 || !CContainerUI::Remove(pControl))
        return false;
    // AfterRemove gets the index the item had and m_iCurSel, so the items after it and the
    // selection can be brought in line.
    listitem::AfterRemove(*this, iIndex, m_iCurSel);
    return true;
}

bool CComboUI::RemoveAt(int iIndex)
{
    CControlUI* pControl = GetItemAt(iIndex);
    if (pControl)
        ForgetInDropDown(pControl);
    // Calls CContainerUI::Remove directly: the base RemoveAt calls the virtual Remove, which here
    // would run ForgetInDropDown and AfterRemove a second time.
    if (!pControl || !CContainerUI::Remove(pControl))
        return false;
    listitem::AfterRemove(*this, iIndex, m_iCurSel);
    return true;
}

void CComboUI::RemoveAll()
{
    // The selection is cleared first, and the pop-up's layout is emptied before the base may
    // destroy the items.
    m_iCurSel = -1;
    ForgetInDropDown(nullptr);
    CContainerUI::RemoveAll();
}

bool CComboUI::SetItemIndex(CControlUI* pControl, int iNewIndex)
{
    // MoveItem gets m_iCurSel and a callback to the base move, so the base reorders the list while
    // the helper can bring the selection in line.
    return listitem::MoveItem(*this, pControl, iNewIndex, m_iCurSel, [this](CControlUI* pItem, int iIndex) {
        return CContainerUI::SetItemIndex(pItem, iIndex);
    });
}

// Selection.

bool CComboUI::SelectItem(int iIndex, bool bTakeFocus)
{
    // Selecting the current index again succeeds with no notice and no repaint.
    if (iIndex == m_iCurSel)
        return true;
    const int iOldSel = m_iCurSel;
    // The old item is deselected and the selection cleared before the new index is checked, so a
    // call that fails after this leaves nothing selected. If the old selection isn't a list item,
    // the call fails with the selection still set.
    if (m_iCurSel >= 0) {
        IListItemUI* pSelected = AsListItem(GetItemAt(m_iCurSel));
        if (!pSelected)
            return false;
        pSelected->Select(false);
        m_iCurSel = -1;
    }
    // A negative index, such as -1 from FindSelectable when nothing qualifies, ends here with the
    // selection cleared.
    if (iIndex < 0 || m_items.IsEmpty())
        return false;
    // An index past the end becomes the last one, e.g. 7 in a five-item combo becomes 4.
    if (iIndex >= GetCount())
        iIndex = GetCount() - 1;
    CControlUI* pControl = GetItemAt(iIndex);
    IListItemUI* pItem = AsListItem(pControl);
    // A hidden, disabled or non-list item is refused, leaving nothing selected.
    if (!pItem || !pControl->IsVisible() || !pControl->IsEnabled())
        return false;
    m_iCurSel = iIndex;
    // Focus moves to the item only while the pop-up is open or when the caller asks for it.
    if (m_pWindow || bTakeFocus)
        pControl->SetFocus();
    pItem->Select(true);
    // The notice carries the new and the old index, e.g. 2 and -1 for a first selection.
    if (m_pManager)
        m_pManager->SendNotify(this, L"itemselect", m_iCurSel, iOldSel);
    Invalidate();
    return true;
}

// Events.

void CComboUI::DoEvent(TEventUI& event)
{
    // With mouse input off, mouse events go to the parent, or to the container base when there is
    // no parent.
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
        if (IsEnabled()) {
            // A press opens the pop-up and marks the face pushed and captured; kPushed is cleared
            // only when the pop-up's final message runs.
            Activate();
            m_uButtonState |= kPushed | kCaptured;
        }
        return;
    case LeftButtonUp:
        // A release drops only the capture bit, so the face stays pushed while the pop-up is open.
        if (m_uButtonState & kCaptured) {
            m_uButtonState &= ~kCaptured;
            Invalidate();
        }
        return;
    case MouseMove:
    // Moves and context menus stop here and never reach the control base.
    case ContextMenu:
        return;
    case KeyDown:
        switch (event.key) {
        case VK_UP:
        case VK_PRIOR:
            // Up searches back from the item above; if nothing there qualifies, FindSelectable
            // falls back to a forward search from the start. From no selection (-1) the start is
            // clamped to 0.
            SelectItem(FindSelectable(m_iCurSel - 1, false));
            return;
        case VK_DOWN:
        case VK_NEXT:
            // Down searches forward from the next item; when the selection is already the last
            // item, the start is clamped to it, so the selection stays.
            SelectItem(FindSelectable(m_iCurSel + 1, true));
            return;
        case VK_HOME:
            // Home searches back from index 0, which turns into a forward search from the start,
            // giving the first selectable item.
            SelectItem(FindSelectable(0, false));
            return;
        case VK_END:
            SelectItem(FindSelectable(GetCount() - 1, true));
            return;
        case VK_F4:
            // F4 opens the pop-up as a click does.
            Activate();
            return;
        default:
            break;
        }
        break;
    case Wheel:
        // A wParam of 1 means the wheel turned toward the user (the pop-up sets it for a negative
        // delta) and moves to the next item; any other value moves to the previous one.
        if (LOWORD(event.wParam) == 1)
            SelectItem(FindSelectable(m_iCurSel + 1, true));
        else
            SelectItem(FindSelectable(m_iCurSel - 1, false));
        return;
    case MouseEnter:
        // Entering sets the hot bit only if the point lies on the face; the face repaints either
        // way.
        if (ContainsPoint(event.mousePos))
            m_uButtonState |= kHot;
        Invalidate();
        return;
    case MouseLeave:
        if (m_uButtonState & kHot) {
            m_uButtonState &= ~kHot;
            Invalidate();
        }
        return;
    default:
        break;
    }
    // Focus changes and keys not handled above reach the control base after the combo's own
    // handling.
    CControlUI::DoEvent(event);
}

// Size, place and paint.

SIZE CComboUI::EstimateSize(SIZE szAvailable)
{
    // With a fixed height, or no manager to ask for the font, the control base decides. Otherwise
    // the height is the default font's height plus 12, e.g. 16 + 12 = 28, and the width is the
    // fixed width, 0 if none is set.
    if (m_cxyFixed.cy != 0 || !m_pManager)
        return CControlUI::EstimateSize(szAvailable);
    return SIZE{m_cxyFixed.cx, m_pManager->GetDefaultFontInfo()->tm.tmHeight + kFaceTextMargin};
}

void CComboUI::SetPos(RECT rc)
{
    // The items are laid out only inside the pop-up.
    for (int i = 0; i < m_items.GetSize(); ++i)
        static_cast<CControlUI*>(m_items[i])->SetPos(RECT{0, 0, 0, 0});
    // The pop-up's close calls this with the combo's own position, which takes the items off the
    // places the pop-up's layout gave them.
    CControlUI::SetPos(rc);
}

void CComboUI::DoPaint(HDC hDC, const RECT& rcPaint)
{
    // Painted as a plain control, skipping the container's painting, so neither the items nor any
    // bars appear on the face.
    CControlUI::DoPaint(hDC, rcPaint);
}

void CComboUI::PaintStatusImage(HDC hDC)
{
    // The focus and disabled bits are read afresh on each paint.
    if (IsFocused())
        m_uButtonState |= kFocused;
    else
        m_uButtonState &= ~kFocused;
    if (!IsEnabled())
        m_uButtonState |= kDisabled;
    else
        m_uButtonState &= ~kDisabled;

    // The order of choice is disabled, pushed, hot, focused, then normal; a face both hot and
    // focused uses the hot image.
    CImageAttribute* pImage = &m_diNormal;
    if (m_uButtonState & kDisabled)
        pImage = &m_diDisabled;
    else if (m_uButtonState & kPushed)
        pImage = &m_diPushed;
    else if (m_uButtonState & kHot)
        pImage = &m_diHot;
    else if (m_uButtonState & kFocused)
        pImage = &m_diFocused;
    // If the chosen image can't be drawn, the normal image is drawn instead.
    if (!DrawImage(hDC, *pImage) && pImage != &m_diNormal)
        DrawImage(hDC, m_diNormal);
}

void CComboUI::PaintText(HDC hDC)
{
    // With nothing selected, the face shows no text.
    if (m_iCurSel < 0)
        return;
    // The face less the text padding, e.g. a face from 0 to 100 with left padding 4 and right
    // padding 20 gives 4 to 80.
    RECT rcText = {m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
                   m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
    CControlUI* pControl = GetItemAt(m_iCurSel);
    if (!pControl)
        return;
    if (IListItemUI* pItem = AsListItem(pControl)) {
        // A list item draws its own text in that rectangle.
        pItem->DrawItemText(hDC, rcText);
        return;
    }
    // Any other control is moved into the text rectangle, painted there and put back, so its
    // stored place is left as before.
    const RECT rcOld = pControl->GetPos();
    pControl->SetPos(rcText);
    pControl->DoPaint(hDC, rcText);
    pControl->SetPos(rcOld);
}

// Settings.

void CComboUI::SetDropBoxAttributeList(LPCWSTR pstrList)
{
    // Null is stored as an empty list.
    m_sDropBoxAttributes = pstrList ? pstrList : L"";
}

void CComboUI::SetTextPadding(RECT rc)
{
    m_rcTextPadding = rc;
    Invalidate();
}

void CComboUI::SetItemFont(int index)
{
    m_ListInfo.nFont = index;
    Invalidate();
}

void CComboUI::SetItemTextStyle(UINT uStyle)
{
    m_ListInfo.uTextStyle = uStyle;
    Invalidate();
}

void CComboUI::SetItemTextPadding(RECT rc)
{
    m_ListInfo.rcTextPadding = rc;
    Invalidate();
}

void CComboUI::SetItemTextColor(DWORD dwTextColor)
{
    m_ListInfo.dwTextColor = dwTextColor;
    Invalidate();
}

void CComboUI::SetItemShowHtml(bool bShowHtml)
{
    // An unchanged value skips the repaint.
    if (m_ListInfo.bShowHtml == bShowHtml)
        return;
    m_ListInfo.bShowHtml = bShowHtml;
    Invalidate();
}

void CComboUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    static constexpr auto kAttributes = MakeAttributeTable<CComboUI>({
        {L"textpadding", Rect<&CComboUI::SetTextPadding>},
        {L"dropbox", Text<&CComboUI::SetDropBoxAttributeList>},
        {L"dropboxsize", Size<&CComboUI::SetDropBoxSize>},
        // Stored without a repaint: the face is painted later anyway.
        {L"itemfont", [](CComboUI& combo, LPCWSTR v) { combo.m_ListInfo.nFont = ParseAttributeInt(v); }},
        {L"itemalign",
         [](CComboUI& combo, LPCWSTR v) {
             // ApplyAlignWords gets the current style along with the words, so it can combine the
             // two.
             combo.m_ListInfo.uTextStyle = ApplyAlignWords(combo.m_ListInfo.uTextStyle, v);
         }},
        {L"itemtextpadding", Rect<&CComboUI::SetItemTextPadding>},
        {L"itemtextcolor", Color<&CComboUI::SetItemTextColor>},
        {L"itembkcolor", Color<&CComboUI::SetItemBkColor>},
        {L"itembkimage", Text<&CComboUI::SetItemBkImage>},
        {L"itemaltbk", Bool<&CComboUI::SetAlternateBk>},
        {L"itemselectedtextcolor", Color<&CComboUI::SetSelectedItemTextColor>},
        {L"itemselectedbkcolor", Color<&CComboUI::SetSelectedItemBkColor>},
        {L"itemselectedimage", Text<&CComboUI::SetSelectedItemImage>},
        {L"itemhottextcolor", Color<&CComboUI::SetHotItemTextColor>},
        {L"itemhotbkcolor", Color<&CComboUI::SetHotItemBkColor>},
        {L"itemhotimage", Text<&CComboUI::SetHotItemImage>},
        {L"itemdisabledtextcolor", Color<&CComboUI::SetDisabledItemTextColor>},
        {L"itemdisabledbkcolor", Color<&CComboUI::SetDisabledItemBkColor>},
        {L"itemdisabledimage", Text<&CComboUI::SetDisabledItemImage>},
        {L"itemlinecolor", Color<&CComboUI::SetItemLineColor>},
        {L"itemshowhtml", Bool<&CComboUI::SetItemShowHtml>},
    });
    // Names not in the table go to the face image role's SetAttribute.
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CFaceImageRole::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
