/*
 * Implements the list control as a vertical layout holding a header and a body. Item calls on the
 * list go to the body, while a header or header item passed through the same calls goes to the
 * layout or to the header. The selected and expanded indexes live here, and the selection index is
 * handed to the listitem helpers after each insert, remove or move. SetPos lays out the header,
 * copies each visible column's rectangle into the shared list info, and then lays out the body
 * again. Appearance setters write that shared info and then ask for an update or a repaint.
 */
#include "SkinUI/control/ListUI.h"

#include "SkinUI/control/ListHeaderItemUI.h"
#include "SkinUI/control/ListHeaderUI.h"
#include "SkinUI/control/ScrollBarUI.h"
#include "SkinUI/control/src/ListItemOrder.h"
#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <algorithm>
#include <cwchar>

namespace SkinUI {

namespace {

using listitem::AsListItem;

// A header is recognised because it answers the ListHeader interface, so any control that answers
// it counts, whatever its class.
bool IsHeader(CControlUI* pControl)
{
    return pControl->GetInterface(L"ListHeader") != nullptr;
}

// A header item is recognised by a substring match on its class name, so any class whose name
// contains ListHeaderItemUI counts.
bool IsHeaderItem(CControlUI* pControl)
{
    return wcsstr(pControl->GetClass(), L"ListHeaderItemUI") != nullptr;
}

} // namespace

// The list starts with no selection, no activation and no expanded item (all -1), and it creates
// both its header and its body here.
CListUI::CListUI()
    : m_bScrollSelect(false), m_iCurSel(-1), m_iCurSelActivate(-1), m_iExpandedItem(-1), m_pCallback(nullptr),
      m_pList(new CListBodyUI(this)), m_pHeader(new CListHeaderUI)
{
    // The header goes in before the body so that it lies above it in the vertical layout;
    // AddHeaderPart later puts a new header at index 0 to keep this order.
    CVerticalLayoutUI::Add(m_pHeader);
    CVerticalLayoutUI::Add(m_pList);
}

LPCWSTR CListUI::GetClass() const
{
    return L"ListUI";
}

// Answers List, IList and IListOwner with the matching base pointer. Names are compared
// case-sensitively, and anything else is passed to the layout.
LPVOID CListUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"List") == 0)
        return static_cast<CListUI*>(this);
    if (pstrName && wcscmp(pstrName, L"IList") == 0)
        return static_cast<IListUI*>(this);
    if (pstrName && wcscmp(pstrName, L"IListOwner") == 0)
        return static_cast<IListOwnerUI*>(this);
    return CVerticalLayoutUI::GetInterface(pstrName);
}

// The only flag is tab stop: the list can take keyboard focus and reports no other control flags.
UINT CListUI::GetControlFlags() const
{
    return ControlFlagTabStop;
}

// Returns the body container that holds the items, not the list itself.
CContainerUI* CListUI::GetList() const
{
    return m_pList;
}

// Items.

void CListUI::CountColumns()
{
    // Clamped to kMaxListColumns, so a header with more items than that reports only the cap; with
    // no header the count is 0.
    m_ListInfo.nColumns = m_pHeader ? std::min(m_pHeader->GetCount(), kMaxListColumns) : 0;
}

// A whole header is put at index 0 of the layout, above the body. It replaces the current header
// only when the current one has no columns. Any other control arriving here is a header item and
// goes into the header, appended when the index is negative.
bool CListUI::AddHeaderPart(CControlUI* pControl, int iIndex)
{
    if (IsHeader(pControl)) {
        // A header with columns is not replaced.
        if (pControl != m_pHeader && m_pHeader->GetCount() == 0) {
            // The old, empty header leaves the layout, and m_pHeader then points at the new one
            // through its interface pointer.
            CVerticalLayoutUI::Remove(m_pHeader);
            m_pHeader = static_cast<CListHeaderUI*>(pControl->GetInterface(L"ListHeader"));
        }
        // Recounted whether or not the header changed, since a new header may bring its own
        // columns.
        CountColumns();
        return CVerticalLayoutUI::AddAt(pControl, 0);
    }
    const bool bAdded = iIndex < 0 ? m_pHeader->Add(pControl) : m_pHeader->AddAt(pControl, iIndex);
    CountColumns();
    return bAdded;
}

bool CListUI::Add(CControlUI* pControl)
{
    if (!pControl)
        return false;
    if (IsHeader(pControl) || IsHeaderItem(pControl))
        return AddHeaderPart(pControl, -1);
    // Only a control that is a list item learns its owner and its index. The index is the body's
    // count before the add, which is the slot that Add appends to.
    if (IListItemUI* pItem = AsListItem(pControl)) {
        pItem->SetOwner(this);
        pItem->SetIndex(GetCount());
    }
    // Any other control goes into the body as it is, with no owner or index set.
    return m_pList->Add(pControl);
}

bool CListUI::AddAt(CControlUI* pControl, int iIndex)
{
    if (!pControl)
        return false;
    if (IsHeader(pControl) || IsHeaderItem(pControl))
        return AddHeaderPart(pControl, IsHeader(pControl) ? 0 : iIndex);
    // The body inserts first; the listitem helper runs, with the selection index, only when the
    // insert succeeds.
    if (!m_pList->AddAt(pControl, iIndex))
        return false;
    listitem::AfterAdd(*this, pControl, iIndex, m_iCurSel);
    return true;
}

bool CListUI::Remove(CControlUI* pControl)
{
    if (!pControl)
        return false;
    // A header leaves the layout directly, while a header item leaves the header and the column
    // count is taken again.
    if (IsHeader(pControl))
        return CVerticalLayoutUI::Remove(pControl);
    if (IsHeaderItem(pControl)) {
        const bool bRemoved = m_pHeader->Remove(pControl);
        CountColumns();
        return bRemoved;
    }
    // An item that is not in the body gives -1, and the call then fails without touching the
    // selection.
    const int iIndex = m_pList->GetItemIndex(pControl);
    if (iIndex < 0 || !m_pList->RemoveAt(iIndex))
        return false;
    listitem::AfterRemove(*this, iIndex, m_iCurSel);
    return true;
}

bool CListUI::RemoveAt(int iIndex)
{
    if (!m_pList->RemoveAt(iIndex))
        return false;
    listitem::AfterRemove(*this, iIndex, m_iCurSel);
    return true;
}

void CListUI::RemoveAll()
{
    // Selection and expansion are simply reset rather than adjusted, since no items remain; the
    // header and its columns are left alone.
    m_iCurSel = -1;
    m_iExpandedItem = -1;
    m_pList->RemoveAll();
}

bool CListUI::SetItemIndex(CControlUI* pControl, int iNewIndex)
{
    if (!pControl)
        return false;
    if (IsHeader(pControl))
        return CVerticalLayoutUI::SetItemIndex(pControl, iNewIndex);
    if (IsHeaderItem(pControl))
        return m_pHeader->SetItemIndex(pControl, iNewIndex);
    // Moving a body item goes through MoveItem, with the body's own SetItemIndex as the mover, and
    // the helper is given the selection index as well.
    return listitem::MoveItem(*this, pControl, iNewIndex, m_iCurSel, [this](CControlUI* pItem, int iIndex) {
        return m_pList->SetItemIndex(pItem, iIndex);
    });
}

CControlUI* CListUI::GetItemAt(int iIndex) const
{
    return m_pList->GetItemAt(iIndex);
}

int CListUI::GetItemIndex(CControlUI* pControl) const
{
    if (!pControl)
        return -1;
    if (IsHeader(pControl))
        return CVerticalLayoutUI::GetItemIndex(pControl);
    if (IsHeaderItem(pControl))
        return m_pHeader->GetItemIndex(pControl);
    return m_pList->GetItemIndex(pControl);
}

int CListUI::GetCount() const
{
    // Counts body items only; the header and its columns are not included.
    return m_pList->GetCount();
}

// Selection and expansion.

bool CListUI::SelectItem(int iIndex, bool bTakeFocus)
{
    // Selecting the current index again reports success and does nothing else, so no second
    // itemselect is sent.
    if (iIndex == m_iCurSel)
        return true;
    // Kept for the itemselect notification, whose last argument is the previous selection.
    const int iOldSel = m_iCurSel;
    // The old item is deselected before anything can fail. So a failed or negative request leaves
    // nothing selected, and SelectItem(-1) clears the selection and returns false.
    if (m_iCurSel >= 0) {
        if (IListItemUI* pItem = AsListItem(GetItemAt(m_iCurSel)))
            pItem->Select(false);
        m_iCurSel = -1;
    }
    if (iIndex < 0)
        return false;
    CControlUI* pControl = GetItemAt(iIndex);
    // A control that is not a list item cannot be selected.
    IListItemUI* pItem = AsListItem(pControl);
    if (!pItem)
        return false;
    // Set before the item is asked, and put back to -1 if Select(true) refuses.
    m_iCurSel = iIndex;
    if (!pItem->Select(true)) {
        m_iCurSel = -1;
        return false;
    }
    EnsureVisible(m_iCurSel);
    if (bTakeFocus)
        pControl->SetFocus();
    // The notification carries the new and old indexes; without a manager none is sent.
    if (m_pManager)
        m_pManager->SendNotify(this, L"itemselect", m_iCurSel, iOldSel);
    return true;
}

// Returns whatever SelectItem returns. The activation index is recorded only on success, and
// re-selecting the current index also counts as success.
bool CListUI::SelectItemActivate(int iIndex)
{
    if (!SelectItem(iIndex, true))
        return false;
    m_iCurSelActivate = iIndex;
    return true;
}

void CListUI::EnsureVisible(int iIndex)
{
    // Does nothing while nothing is selected, even if iIndex itself names a valid item.
    if (m_iCurSel < 0)
        return;
    if (!GetItemAt(iIndex))
        return;
    // The body's inset and a visible horizontal scroll bar shrink the area the item has to fit
    // into.
    const RECT rcItem = m_pList->GetItemPos(iIndex);
    RECT rcList = m_pList->GetPos();
    const RECT rcInset = m_pList->GetInset();
    rcList.left += rcInset.left;
    rcList.top += rcInset.top;
    rcList.right -= rcInset.right;
    rcList.bottom -= rcInset.bottom;
    if (CScrollBarUI* pBar = m_pList->GetHorizontalScrollBar())
        if (pBar->IsVisible())
            rcList.bottom -= pBar->GetFixedHeight();
    // Scrolls by the overhang only. For example, an item at top 80 in a view whose top is 100
    // scrolls by -20, and one ending at 420 in a view ending at 400 scrolls by +20.
    if (rcItem.top < rcList.top)
        Scroll(0, rcItem.top - rcList.top);
    else if (rcItem.bottom > rcList.bottom)
        Scroll(0, rcItem.bottom - rcList.bottom);
}

void CListUI::Scroll(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    // The raw sum is handed to the body; no range check is made here.
    SIZE sz = m_pList->GetScrollPos();
    m_pList->SetScrollPos(SIZE{sz.cx + dx, sz.cy + dy});
}

bool CListUI::ExpandItem(int iIndex, bool bExpand)
{
    // Unless several items may be open at once, the open item is collapsed first, even when
    // bExpand is false. So ExpandItem(i, false) collapses whichever item is open, not only i; in
    // multi-expanding mode such a call collapses nothing.
    if (m_iExpandedItem >= 0 && !m_ListInfo.bMultiExpandable) {
        if (IListItemUI* pItem = AsListItem(GetItemAt(m_iExpandedItem)))
            pItem->Expand(false);
        m_iExpandedItem = -1;
    }
    if (bExpand) {
        CControlUI* pControl = GetItemAt(iIndex);
        IListItemUI* pItem = AsListItem(pControl);
        // A hidden control or a non-item cannot be expanded, and the collapse done above still
        // stands.
        if (!pItem || !pControl->IsVisible())
            return false;
        // Recorded before Expand(true) is called, and cleared if the item refuses.
        m_iExpandedItem = iIndex;
        if (!pItem->Expand(true)) {
            m_iExpandedItem = -1;
            return false;
        }
    }
    // An update is asked for on every path that reaches here, including a pure collapse.
    NeedUpdate();
    return true;
}

int CListUI::SortItems(PListCompareFunc pfnCompare, UINT_PTR dwData)
{
    // The body does the sorting; with no body the result is 0.
    return m_pList ? m_pList->SortItems(pfnCompare, dwData) : 0;
}

// Keys and the wheel.

void CListUI::DoEvent(TEventUI& event)
{
    // While the list ignores the mouse, events from kMouseEventFirst to kMouseEventLast are passed
    // unchanged to the parent, or to the layout's handler when there is no parent.
    if (!IsMouseEnabled() && event.type >= kMouseEventFirst && event.type <= kMouseEventLast) {
        if (m_pParent)
            m_pParent->DoEvent(event);
        else
            CVerticalLayoutUI::DoEvent(event);
        return;
    }
    switch (event.type) {
    // Focus changes only toggle the flag; nothing else here reacts to them.
    case FocusGained:
        m_bFocused = true;
        return;
    case FocusLost:
        m_bFocused = false;
        return;
    case KeyDown:
        switch (event.key) {
        // Enter activates the selected item; with no selection the key is still consumed and
        // nothing happens.
        case VK_RETURN:
            if (m_iCurSel >= 0)
                if (CControlUI* pControl = GetItemAt(m_iCurSel))
                    pControl->Activate();
            return;
        case VK_PRIOR:
            PageUp();
            return;
        case VK_NEXT:
            PageDown();
            return;
        // Home, End and the arrow keys ask FindSelectable for an index near 0, near the last item,
        // or one step either side of the selection. The key is consumed whatever is found.
        case VK_HOME:
            SelectItem(FindSelectable(0, false), true);
            return;
        case VK_END:
            SelectItem(FindSelectable(GetCount() - 1, true), true);
            return;
        case VK_UP:
            // With no selection (-1), Up starts from -2 and Down starts from 0.
            SelectItem(FindSelectable(m_iCurSel - 1, false), true);
            return;
        case VK_DOWN:
            SelectItem(FindSelectable(m_iCurSel + 1, true), true);
            return;
        default:
            break;
        }
        // Keys not handled above fall through to the layout's handler.
        break;
    case Wheel: {
        // Only the low word of wParam is read. A value of 0 moves up and 1 moves down, either by
        // changing the selection (scroll-select mode) or by one line; any other value goes to the
        // layout.
        const WORD direction = LOWORD(event.wParam);
        if (direction == 0) {
            if (m_bScrollSelect)
                SelectItem(FindSelectable(m_iCurSel - 1, false), true);
            else
                LineUp();
            return;
        }
        if (direction == 1) {
            if (m_bScrollSelect)
                SelectItem(FindSelectable(m_iCurSel + 1, true), true);
            else
                LineDown();
            return;
        }
        break;
    }
    default:
        break;
    }
    CVerticalLayoutUI::DoEvent(event);
}

// Placement.

void CListUI::SetPos(RECT rc)
{
    // Pass 1: the header above the body.
    CVerticalLayoutUI::SetPos(rc);
    // Without a header there are no columns to record, so the body keeps the placement from pass
    // 1.
    if (!m_pHeader)
        return;
    // Recounted on every layout, since the header may have gained or lost items since the last
    // one.
    CountColumns();

    // Pass 2: a hidden header is laid out all the same, so its columns get
    // widths.
    const bool bHidden = !m_pHeader->IsVisible();
    // The header's items are made internally visible only for this layout and hidden again after
    // the columns are read. The header is placed at zero height across the list's width.
    if (bHidden) {
        for (int i = 0; i < m_pHeader->GetCount(); ++i)
            m_pHeader->GetItemAt(i)->SetInternVisible(true);
        m_pHeader->SetPos(RECT{rc.left, 0, rc.right, 0});
    }

    // Pass 3: the columns follow the body's horizontal scroll.
    const int cxScroll = m_pList->GetScrollPos().cx;
    // Only the first nColumns header items become columns. A hidden or floating item is skipped,
    // so its slot in rcColumn keeps whatever rectangle it held before.
    for (int i = 0; i < m_ListInfo.nColumns; ++i) {
        CControlUI* pItem = m_pHeader->GetItemAt(i);
        if (!pItem->IsVisible() || pItem->IsFloat())
            continue;
        // Each column is shifted left by the body's horizontal scroll. For example, a column laid
        // out at 100..200 with the body scrolled by 30 ends at 70..170.
        if (cxScroll > 0) {
            RECT rcItem = pItem->GetPos();
            ::OffsetRect(&rcItem, -cxScroll, 0);
            pItem->SetPos(rcItem);
        }
        m_ListInfo.rcColumn[i] = pItem->GetPos();
    }
    if (bHidden)
        for (int i = 0; i < m_pHeader->GetCount(); ++i)
            m_pHeader->GetItemAt(i)->SetInternVisible(false);

    // Pass 4: the items again, under the new columns.
    m_pList->SetPos(m_pList->GetPos());
}

// The items' shared appearance.

void CListUI::SetItemFont(int index)
{
    // Font, style and padding ask for an update (NeedUpdate), whereas the colour and image setters
    // below only invalidate.
    m_ListInfo.nFont = index;
    NeedUpdate();
}

void CListUI::SetItemTextStyle(UINT uStyle)
{
    m_ListInfo.uTextStyle = uStyle;
    NeedUpdate();
}

void CListUI::SetItemTextPadding(RECT rc)
{
    m_ListInfo.rcTextPadding = rc;
    NeedUpdate();
}

void CListUI::SetItemShowHtml(bool bShowHtml)
{
    // An unchanged flag returns early and asks for no update.
    if (m_ListInfo.bShowHtml == bShowHtml)
        return;
    m_ListInfo.bShowHtml = bShowHtml;
    NeedUpdate();
}

// Each expansion defines one setter that stores its value in the named list-info field and then
// invalidates, with no update of the layout.
#define KESTROVA_LIST_SETTER(Name, Type, field)                                                                  \
    void CListUI::Name(Type value)                                                                             \
    {                                                                                                          \
        m_ListInfo.field = value;                                                                              \
        Invalidate();                                                                                          \
    }
KESTROVA_LIST_SETTER(SetItemTextColor, DWORD, dwTextColor)
KESTROVA_LIST_SETTER(SetItemBkColor, DWORD, dwBkColor)
KESTROVA_LIST_SETTER(SetItemBkImage, LPCWSTR, diBk)
KESTROVA_LIST_SETTER(SetAlternateBk, bool, bAlternateBk)
KESTROVA_LIST_SETTER(SetSelectedItemTextColor, DWORD, dwSelectedTextColor)
KESTROVA_LIST_SETTER(SetSelectedItemBkColor, DWORD, dwSelectedBkColor)
KESTROVA_LIST_SETTER(SetSelectedItemImage, LPCWSTR, diSelected)
KESTROVA_LIST_SETTER(SetHotItemTextColor, DWORD, dwHotTextColor)
KESTROVA_LIST_SETTER(SetHotItemBkColor, DWORD, dwHotBkColor)
KESTROVA_LIST_SETTER(SetHotItemImage, LPCWSTR, diHot)
KESTROVA_LIST_SETTER(SetDisabledItemTextColor, DWORD, dwDisabledTextColor)
KESTROVA_LIST_SETTER(SetDisabledItemBkColor, DWORD, dwDisabledBkColor)
KESTROVA_LIST_SETTER(SetDisabledItemImage, LPCWSTR, diDisabled)
KESTROVA_LIST_SETTER(SetItemLineColor, DWORD, dwLineColor)
#undef KESTROVA_LIST_SETTER

// Forwarded to the body.

int CListUI::GetChildPadding() const
{
    // Padding, delayed destruction, scrolling and the scroll bars all belong to the body
    // container, so these calls forward to it rather than to the outer layout.
    return m_pList->GetChildPadding();
}

void CListUI::SetChildPadding(int iPadding)
{
    m_pList->SetChildPadding(iPadding);
}

bool CListUI::IsDelayedDestroy() const
{
    return m_pList->IsDelayedDestroy();
}

void CListUI::SetDelayedDestroy(bool bDelayed)
{
    m_pList->SetDelayedDestroy(bDelayed);
}

SIZE CListUI::GetScrollPos() const
{
    return m_pList->GetScrollPos();
}

SIZE CListUI::GetScrollRange() const
{
    return m_pList->GetScrollRange();
}

void CListUI::SetScrollPos(SIZE szPos)
{
    m_pList->SetScrollPos(szPos);
}

// The key and wheel handling above reaches the body through these forwarders.
void CListUI::LineUp() { m_pList->LineUp(); }
void CListUI::LineDown() { m_pList->LineDown(); }
void CListUI::PageUp() { m_pList->PageUp(); }
void CListUI::PageDown() { m_pList->PageDown(); }
void CListUI::HomeUp() { m_pList->HomeUp(); }
void CListUI::EndDown() { m_pList->EndDown(); }
void CListUI::LineLeft() { m_pList->LineLeft(); }
void CListUI::LineRight() { m_pList->LineRight(); }
void CListUI::PageLeft() { m_pList->PageLeft(); }
void CListUI::PageRight() { m_pList->PageRight(); }
void CListUI::HomeLeft() { m_pList->HomeLeft(); }
void CListUI::EndRight() { m_pList->EndRight(); }

void CListUI::EnableScrollBar(bool bEnableVertical, bool bEnableHorizontal)
{
    m_pList->EnableScrollBar(bEnableVertical, bEnableHorizontal);
}

CScrollBarUI* CListUI::GetVerticalScrollBar() const
{
    return m_pList->GetVerticalScrollBar();
}

CScrollBarUI* CListUI::GetHorizontalScrollBar() const
{
    return m_pList->GetHorizontalScrollBar();
}

// Attributes.

void CListUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    // The table is built once, as a static. A header attribute hides the header only for the exact
    // word hidden; any other value shows it.
    static constexpr auto kAttributes = MakeAttributeTable<CListUI>({
        {L"header",
         [](CListUI& list, LPCWSTR pstrValue) { list.GetHeader()->SetVisible(wcscmp(pstrValue, L"hidden") != 0); }},
        {L"headerbkimage", [](CListUI& list, LPCWSTR pstrValue) { list.GetHeader()->SetBkImage(pstrValue); }},
        {L"scrollselect", Bool<&CListUI::SetScrollSelect>},
        {L"multiexpanding", Bool<&CListUI::SetMultiExpanding>},
        {L"itemfont", Int<&CListUI::SetItemFont>},
        {L"itemalign",
         [](CListUI& list, LPCWSTR pstrValue) {
             // Alignment words are applied to the current style, so bits they do not name keep
             // their value.
             list.SetItemTextStyle(ApplyAlignWords(list.GetItemTextStyle(), pstrValue));
         }},
        {L"itemendellipsis",
         [](CListUI& list, LPCWSTR pstrValue) {
             const UINT uStyle = list.GetItemTextStyle();
             // Only DT_END_ELLIPSIS is set or cleared; the other style bits stay as they were.
             list.SetItemTextStyle(ParseAttributeBool(pstrValue) ? (uStyle | DT_END_ELLIPSIS)
                                                                  : (uStyle & ~DT_END_ELLIPSIS));
         }},
        {L"itemtextpadding", Rect<&CListUI::SetItemTextPadding>},
        {L"itemtextcolor", Color<&CListUI::SetItemTextColor>},
        {L"itembkcolor", Color<&CListUI::SetItemBkColor>},
        {L"itembkimage", Text<&CListUI::SetItemBkImage>},
        {L"itemaltbk", Bool<&CListUI::SetAlternateBk>},
        {L"itemselectedtextcolor", Color<&CListUI::SetSelectedItemTextColor>},
        {L"itemselectedbkcolor", Color<&CListUI::SetSelectedItemBkColor>},
        {L"itemselectedimage", Text<&CListUI::SetSelectedItemImage>},
        {L"itemhottextcolor", Color<&CListUI::SetHotItemTextColor>},
        {L"itemhotbkcolor", Color<&CListUI::SetHotItemBkColor>},
        {L"itemhotimage", Text<&CListUI::SetHotItemImage>},
        {L"itemdisabledtextcolor", Color<&CListUI::SetDisabledItemTextColor>},
        {L"itemdisabledbkcolor", Color<&CListUI::SetDisabledItemBkColor>},
        {L"itemdisabledimage", Text<&CListUI::SetDisabledItemImage>},
        {L"itemlinecolor", Color<&CListUI::SetItemLineColor>},
        {L"itemshowhtml", Bool<&CListUI::SetItemShowHtml>},
    });
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CVerticalLayoutUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
