// The container's children: ownership, propagation of state, search,
// placement and painting.
#include "SkinUI/control/ContainerUI.h"

#include "SkinUI/control/ScrollBarUI.h"
#include "SkinUI/control/src/LayoutMath.h"
#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/render/RenderClip.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>
#include <initializer_list>

namespace SkinUI {

// Children are owned and destroyed with the container by default, and that destruction is deferred
// when there is a manager; there are no scroll bars until EnableScrollBar makes them, and a step
// size of 0 means none has been set.
CContainerUI::CContainerUI()
    : m_rcInset{0, 0, 0, 0},
      m_iChildPadding(0),
      m_bAutoDestroy(true),
      m_bDelayedDestroy(true),
      m_bMouseChildEnabled(true),
      m_bScrollProcess(false),
      m_nScrollStepSize(0),
      m_pVerticalScrollBar(nullptr),
      m_pHorizontalScrollBar(nullptr)
{
}

CContainerUI::~CContainerUI()
{
    // Every child goes now, with the container.
    m_bDelayedDestroy = false;
    // RemoveAll still honours m_bAutoDestroy, so a container that doesn't own its children, such
    // as the combo pop-up's layout, only drops them.
    RemoveAll();
    delete m_pVerticalScrollBar;
    m_pVerticalScrollBar = nullptr;
    delete m_pHorizontalScrollBar;
    m_pHorizontalScrollBar = nullptr;
}

LPCWSTR CContainerUI::GetClass() const
{
    return L"ContainerUI";
}

LPVOID CContainerUI::GetInterface(LPCWSTR pstrName)
{
    // Names outside these two are answered by the control base.
    if (pstrName && wcscmp(pstrName, L"IContainer") == 0)
        return static_cast<IContainerUI*>(this);
    if (pstrName && wcscmp(pstrName, L"Container") == 0)
        return static_cast<CContainerUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

// The child list.

CControlUI* CContainerUI::GetItemAt(int iIndex) const
{
    return static_cast<CControlUI*>(m_items.GetAt(iIndex));
}

int CContainerUI::GetItemIndex(CControlUI* pControl) const
{
    // Negative when the control isn't a child, as callers here test.
    return m_items.Find(pControl);
}

bool CContainerUI::SetItemIndex(CControlUI* pControl, int iNewIndex)
{
    // The new index is checked before the child is taken out, so a bad one
    // leaves the list as it was.
    int index = m_items.Find(pControl);
    if (index < 0 || iNewIndex < 0 || iNewIndex >= m_items.GetSize())
        return false;
    // The relayout is asked for only once the move is known to be valid.
    NeedUpdate();
    m_items.Remove(index);
    return m_items.InsertAt(iNewIndex, pControl);
}

int CContainerUI::GetCount() const
{
    return m_items.GetSize();
}

bool CContainerUI::Add(CControlUI* pControl)
{
    // Not through the virtual AddAt: a derived container that overrides
    // both would see one addition twice.
    return CContainerUI::AddAt(pControl, m_items.GetSize());
}

bool CContainerUI::AddAt(CControlUI* pControl, int iIndex)
{
    // Null is refused. The manager initialises the child under this container before the child
    // joins the list, and a hidden container marks the child hidden instead of asking for a
    // relayout.
    if (!pControl)
        return false;
    if (m_pManager)
        m_pManager->InitControls(pControl, this);
    if (IsVisible())
        NeedUpdate();
    else
        pControl->SetInternVisible(false);
    // The end index appends; any other index goes to InsertAt, whose result is returned.
    if (iIndex == m_items.GetSize())
        return m_items.Add(pControl);
    return m_items.InsertAt(iIndex, pControl);
}

void CContainerUI::DestroyChild(CControlUI* pControl)
{
    // With delayed destruction and a manager, the child goes on the manager's cleanup list instead
    // of being deleted at once; otherwise it is deleted here.
    if (m_bDelayedDestroy && m_pManager)
        m_pManager->AddDelayedCleanup(pControl);
    else
        delete pControl;
}

bool CContainerUI::Remove(CControlUI* pControl)
{
    if (!pControl)
        return false;
    int index = m_items.Find(pControl);
    if (index < 0)
        return false;
    // The relayout is asked for before the child may be destroyed.
    NeedUpdate();
    // Without auto-destroy the child is only taken out of the list and stays with the caller.
    if (m_bAutoDestroy)
        DestroyChild(pControl);
    // The list is searched again: a destructor may have changed it.
    index = m_items.Find(pControl);
    if (index >= 0)
        m_items.Remove(index);
    return true;
}

bool CContainerUI::RemoveAt(int iIndex)
{
    CControlUI* pControl = GetItemAt(iIndex);
    // Goes through the virtual Remove, so a derived container's removal runs for it.
    return pControl && Remove(pControl);
}

void CContainerUI::RemoveAll()
{
    // Taken out first, so no destructor walks a half-destroyed list.
    CStdPtrArray items(m_items);
    m_items.Empty();
    if (m_bAutoDestroy)
        for (int i = 0; i < items.GetSize(); ++i)
            DestroyChild(static_cast<CControlUI*>(items[i]));
    // A relayout is asked for even when the list was already empty.
    NeedUpdate();
}

// Settings.

RECT CContainerUI::GetInset() const
{
    return m_rcInset;
}

void CContainerUI::SetInset(RECT rcInset)
{
    m_rcInset = rcInset;
    NeedUpdate();
}

int CContainerUI::GetChildPadding() const
{
    return m_iChildPadding;
}

void CContainerUI::SetChildPadding(int iPadding)
{
    m_iChildPadding = iPadding;
    NeedUpdate();
}

bool CContainerUI::IsAutoDestroy() const
{
    return m_bAutoDestroy;
}

void CContainerUI::SetAutoDestroy(bool bAuto)
{
    m_bAutoDestroy = bAuto;
}

bool CContainerUI::IsDelayedDestroy() const
{
    return m_bDelayedDestroy;
}

void CContainerUI::SetDelayedDestroy(bool bDelayed)
{
    m_bDelayedDestroy = bDelayed;
}

bool CContainerUI::IsMouseChildEnabled() const
{
    return m_bMouseChildEnabled;
}

void CContainerUI::SetMouseChildEnabled(bool bEnable)
{
    m_bMouseChildEnabled = bEnable;
}

void CContainerUI::SetScrollStepSize(int nSize)
{
    // Zero or negative sizes are ignored, keeping the previous step.
    if (nSize > 0)
        m_nScrollStepSize = nSize;
}

int CContainerUI::GetScrollStepSize() const
{
    return m_nScrollStepSize;
}

int CContainerUI::FindSelectable(int iIndex, bool bForward) const
{
    // Looks for the first visible, enabled list item, starting at the clamped index and walking in
    // the given direction. In a list of five, -1 is clamped to 0 and 9 to 4. A backward search
    // that finds none falls back to a forward one from 0; a forward search returns -1 as soon as
    // it runs off the end.
    const int count = GetCount();
    if (count == 0)
        return -1;
    if (iIndex < 0)
        iIndex = 0;
    if (iIndex >= count)
        iIndex = count - 1;
    auto selectable = [this](int i) {
        CControlUI* pControl = GetItemAt(i);
        // A list item is recognised by answering the "ListItem" interface.
        return pControl->GetInterface(L"ListItem") != nullptr && pControl->IsVisible() && pControl->IsEnabled();
    };
    if (bForward) {
        for (int i = iIndex; i < count; ++i)
            if (selectable(i))
                return i;
        return -1;
    }
    for (int i = iIndex; i >= 0; --i)
        if (selectable(i))
            return i;
    return FindSelectable(0, true);
}

// State that the children share.

void CContainerUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit)
{
    // Children are initialised before their container. A child this
    // manager already holds under this container holds its subtree too:
    // without an initialisation to run, walking that subtree again would
    // only cost time (the dialog builder lends a control its manager after
    // lending it to the control's children).
    for (int i = 0; i < m_items.GetSize(); ++i) {
        auto* pChild = static_cast<CControlUI*>(m_items[i]);
        if (!bInit && pManager && pChild->GetManager() == pManager && pChild->GetParent() == this)
            continue;
        pChild->SetManager(pManager, this, bInit);
    }
    // The bars get the same manager with this container as their parent; the container itself
    // comes last.
    if (m_pVerticalScrollBar)
        m_pVerticalScrollBar->SetManager(pManager, this, bInit);
    if (m_pHorizontalScrollBar)
        m_pHorizontalScrollBar->SetManager(pManager, this, bInit);
    CControlUI::SetManager(pManager, pParent, bInit);
}

void CContainerUI::SetVisible(bool bVisible)
{
    // An unchanged value skips the walk over the children.
    if (m_bVisible == bVisible)
        return;
    CControlUI::SetVisible(bVisible);
    // Each child is passed the container's IsVisible() after the change, not bVisible.
    for (int i = 0; i < m_items.GetSize(); ++i)
        static_cast<CControlUI*>(m_items[i])->SetInternVisible(IsVisible());
}

void CContainerUI::SetInternVisible(bool bVisible)
{
    CControlUI::SetInternVisible(bVisible);
    // After the base takes the inherited value, the container's resulting visibility is passed on
    // to every child.
    for (int i = 0; i < m_items.GetSize(); ++i)
        static_cast<CControlUI*>(m_items[i])->SetInternVisible(IsVisible());
}

void CContainerUI::SetEnabled(bool bEnabled)
{
    // Unlike visibility, the value is pushed to every child as it is, so enabling a container also
    // enables a child that was disabled on its own; this only repaints, with no relayout.
    if (m_bEnabled == bEnabled)
        return;
    m_bEnabled = bEnabled;
    for (int i = 0; i < m_items.GetSize(); ++i)
        static_cast<CControlUI*>(m_items[i])->SetEnabled(bEnabled);
    Invalidate();
}

void CContainerUI::SetMouseEnabled(bool bEnabled)
{
    // The bars follow the container's mouse setting; the children keep their own.
    if (m_pVerticalScrollBar)
        m_pVerticalScrollBar->SetMouseEnabled(bEnabled);
    if (m_pHorizontalScrollBar)
        m_pHorizontalScrollBar->SetMouseEnabled(bEnabled);
    CControlUI::SetMouseEnabled(bEnabled);
}

void CContainerUI::DoEvent(TEventUI& event)
{
    // With mouse input off, mouse events go to the parent, or to the control base when there is no
    // parent.
    if (!IsMouseEnabled() && event.type >= kMouseEventFirst && event.type <= kMouseEventLast) {
        if (m_pParent)
            m_pParent->DoEvent(event);
        else
            CControlUI::DoEvent(event);
        return;
    }
    // Focus events only set the flag, with no repaint and nothing passed to the base; scroll
    // events are tried next.
    if (event.type == UiEventKind::FocusGained) {
        m_bFocused = true;
        return;
    }
    if (event.type == UiEventKind::FocusLost) {
        m_bFocused = false;
        return;
    }
    if (HandleScrollEvent(event))
        return;
    CControlUI::DoEvent(event);
}

// Search.

RECT CContainerUI::GetInsetRect() const
{
    // The item rectangle shrunk by the inset, e.g. 0 to 200 with an inset of 5 on each side gives
    // 5 to 195.
    return RECT{m_rcItem.left + m_rcInset.left, m_rcItem.top + m_rcInset.top, m_rcItem.right - m_rcInset.right,
                m_rcItem.bottom - m_rcInset.bottom};
}

RECT CContainerUI::GetInnerRect() const
{
    RECT rc = GetInsetRect();
    // The inset rectangle less the room the bars take.
    TakeOffScrollBars(rc);
    return rc;
}

CControlUI* CContainerUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags)
{
    // A point outside the container, or a hidden or disabled container when the flags ask for
    // those tests, rules out the whole subtree.
    if ((uFlags & FindAtPoint) && !ContainsPoint(*static_cast<const POINT*>(pData)))
        return nullptr;
    if ((uFlags & FindVisibleOnly) && !IsVisible())
        return nullptr;
    if ((uFlags & FindEnabledOnly) && !IsEnabled())
        return nullptr;
    if ((uFlags & FindAtPoint) && !m_bMouseChildEnabled) {
        // Without mouse children only the bars and the container itself
        // answer a point.
        CControlUI* pResult = nullptr;
        if (m_pVerticalScrollBar)
            pResult = m_pVerticalScrollBar->FindControl(Proc, pData, uFlags);
        if (!pResult && m_pHorizontalScrollBar)
            pResult = m_pHorizontalScrollBar->FindControl(Proc, pData, uFlags);
        return pResult ? pResult : CControlUI::FindControl(Proc, pData, uFlags);
    }

    // The bars lie over the children's area, so they are asked first.
    if (m_pVerticalScrollBar)
        if (CControlUI* pControl = m_pVerticalScrollBar->FindControl(Proc, pData, uFlags))
            return pControl;
    if (m_pHorizontalScrollBar)
        if (CControlUI* pControl = m_pHorizontalScrollBar->FindControl(Proc, pData, uFlags))
            return pControl;

    // With FindSelfFirst the container is offered to the visitor before its children; otherwise it
    // is offered after them.
    if ((uFlags & FindSelfFirst) != 0) {
        if (CControlUI* pControl = CControlUI::FindControl(Proc, pData, uFlags))
            return pControl;
    }

    // Only a hit test needs the children's area.
    const bool bAtPoint = (uFlags & FindAtPoint) != 0;
    const RECT rcInner = bAtPoint ? GetInnerRect() : RECT{0, 0, 0, 0};
    // A hit test asks only the children that may lie under the point.
    std::pair<int, int> range{0, m_items.GetSize()};
    if (bAtPoint) {
        const POINT pt = *static_cast<const POINT*>(pData);
        // The base ChildrenMeeting gives every child, but derived layouts may narrow the range to
        // those meeting the one-pixel rectangle.
        range = ChildrenMeeting(RECT{pt.x, pt.y, pt.x + 1, pt.y + 1});
    }
    const int count = range.second - range.first;
    for (int n = 0; n < count; ++n) {
        // The list may shrink while a visitor runs.
        if (range.first + n >= m_items.GetSize())
            break;
        // FindReverse walks from the end of the range, so the child painted last, on top, is tried
        // first.
        int index = (uFlags & FindReverse) ? range.second - 1 - n : range.first + n;
        // The index is checked again because a reverse walk can point past a list that has shrunk.
        if (index >= m_items.GetSize())
            continue;
        auto* pChild = static_cast<CControlUI*>(m_items[index]);
        CControlUI* pControl = pChild->FindControl(Proc, pData, uFlags);
        if (!pControl)
            continue;
        // A hit on a non-floating child that falls outside the inner rectangle, under the inset or
        // a bar, is passed over; a floating child may answer anywhere in the container.
        if (bAtPoint && !pControl->IsFloat() &&
            !::PtInRect(&rcInner, *static_cast<const POINT*>(pData)))
            continue;
        return pControl;
    }

    if ((uFlags & FindSelfFirst) == 0)
        return CControlUI::FindControl(Proc, pData, uFlags);
    return nullptr;
}

// Placement and painting.

std::pair<int, int> CContainerUI::ChildrenMeeting(const RECT&) const
{
    // The range is [first, second); here every child may meet any rectangle.
    return {0, m_items.GetSize()};
}

void CContainerUI::SetPos(RECT rc)
{
    CControlUI::SetPos(rc);
    if (m_items.IsEmpty())
        return;
    // The base container places children inside the inset only: it leaves
    // the bars to the layouts.
    const RECT rcInner = GetInsetRect();
    for (int i = 0; i < m_items.GetSize(); ++i) {
        // ChildToPlace skips hidden children and places floating ones itself, so each remaining
        // child is given the whole inset rectangle.
        if (CControlUI* pControl = ChildToPlace(i))
            pControl->SetPos(rcInner);
    }
}

CControlUI* CContainerUI::ChildToPlace(int iIndex)
{
    auto* pControl = static_cast<CControlUI*>(m_items[iIndex]);
    if (!pControl->IsVisible())
        return nullptr;
    if (pControl->IsFloat()) {
        SetFloatPos(iIndex);
        return nullptr;
    }
    return pControl;
}

void CContainerUI::SetFloatPos(int iIndex)
{
    if (iIndex < 0 || iIndex >= m_items.GetSize())
        return;
    auto* pControl = static_cast<CControlUI*>(m_items[iIndex]);
    if (!pControl->IsVisible() || !pControl->IsFloat())
        return;

    // The fixed place, anchored to the left and top edges, or to the
    // right and bottom ones for negative positions. Sums are made in 64
    // bits: a skin may give any position and size.
    const SIZE szXY = pControl->GetFixedXY();
    const long long cx = pControl->GetFixedWidth();
    const long long cy = pControl->GetFixedHeight();
    long long left = 0, top = 0, right = 0, bottom = 0;
    // In a container spanning 100 to 300, x 10 with width 50 gives 110 to 160, while x -10 gives
    // right 290 and left 240.
    if (szXY.cx >= 0) {
        left = static_cast<long long>(m_rcItem.left) + szXY.cx;
        right = left + cx;
    } else {
        right = static_cast<long long>(m_rcItem.right) + szXY.cx;
        left = right - cx;
    }
    if (szXY.cy >= 0) {
        top = static_cast<long long>(m_rcItem.top) + szXY.cy;
        bottom = top + cy;
    } else {
        bottom = static_cast<long long>(m_rcItem.bottom) + szXY.cy;
        top = bottom - cy;
    }

    // Then a relative child moves and grows by its share of the change
    // of the container's size since the last layout.
    if (pControl->IsRelativePos()) {
        const TRelativePosUI tRelativePos = pControl->GetRelativePos();
        const SIZE szParent = {layout::ClampToInt(layout::Width(m_rcItem)),
                               layout::ClampToInt(layout::Height(m_rcItem))};
        // A recorded parent width of 0 means there was no earlier layout, so only the size is
        // recorded.
        if (tRelativePos.szParent.cx != 0) {
            const long long nIncrementX = static_cast<long long>(szParent.cx) - tRelativePos.szParent.cx;
            const long long nIncrementY = static_cast<long long>(szParent.cy) - tRelativePos.szParent.cy;
            // If the parent grew by 100 in width, a 50% move shifts the left edge by 50 and a 20%
            // zoom adds 20 to the width.
            left += nIncrementX * tRelativePos.nMoveXPercent / 100;
            top += nIncrementY * tRelativePos.nMoveYPercent / 100;
            right = left + cx + nIncrementX * tRelativePos.nZoomXPercent / 100;
            bottom = top + cy + nIncrementY * tRelativePos.nZoomYPercent / 100;
        }
        // Recording the current size means the next layout measures its change from here.
        pControl->SetRelativeParentSize(szParent);
    }
    // MakeRect turns the 64-bit edges back into a RECT.
    const RECT rcCtrl = layout::MakeRect(left, top, right, bottom);
    pControl->SetPos(rcCtrl);
}

void CContainerUI::DoPaint(HDC hDC, const RECT& rcPaint)
{
    RECT rcTemp = {0, 0, 0, 0};
    // Nothing is painted when the dirty rectangle misses the container.
    if (!IntersectRect(&rcTemp, &rcPaint, &m_rcItem))
        return;

    CRenderClip clip;
    // The container's own painting and its children run under this clip; the visible bars are
    // painted last, over them.
    CRenderClip::GenerateClip(hDC, rcTemp, clip);
    CControlUI::DoPaint(hDC, rcPaint);
    PaintChildren(hDC, rcPaint, clip);

    // The bars go over everything else.
    for (CScrollBarUI* pBar : {m_pVerticalScrollBar, m_pHorizontalScrollBar}) {
        if (pBar && pBar->IsVisible() && IntersectRect(&rcTemp, &rcPaint, &pBar->GetPos()))
            pBar->DoPaint(hDC, rcPaint);
    }
}

void CContainerUI::PaintChildren(HDC hDC, const RECT& rcPaint, CRenderClip& clip)
{
    RECT rcTemp = {0, 0, 0, 0};
    // An empty container paints no children.
    if (m_items.IsEmpty())
        return;
    const RECT rcInner = GetInnerRect();
    auto paintFloating = [&](CControlUI* pControl) {
        // A floating child may cover the inset and the border. The clip in
        // force comes back afterwards, so the children painted after it
        // stay inside the children's area.
        if (!IntersectRect(&rcTemp, &m_rcItem, &pControl->GetPos()))
            return;
        // The current clip region is saved, the container's wider clip is used for the float, and
        // then the saved region, or no clip at all, is put back.
        HRGN hCurrent = ::CreateRectRgn(0, 0, 0, 0);
        const bool bHadClip = ::GetClipRgn(hDC, hCurrent) == 1;
        CRenderClip::UseOldClipBegin(hDC, clip);
        pControl->DoPaint(hDC, rcPaint);
        ::SelectClipRgn(hDC, bHadClip ? hCurrent : nullptr);
        ::DeleteObject(hCurrent);
    };

    // When the dirty rectangle misses the inner area, only floating children can still need
    // painting.
    if (!IntersectRect(&rcTemp, &rcPaint, &rcInner)) {
        for (int i = 0; i < m_items.GetSize(); ++i) {
            auto* pControl = static_cast<CControlUI*>(m_items[i]);
            if (!pControl->IsVisible() || !IntersectRect(&rcTemp, &rcPaint, &pControl->GetPos()))
                continue;
            if (pControl->IsFloat())
                paintFloating(pControl);
        }
        return;
    }

    CRenderClip childClip;
    // The children's clip limits painting to the dirty part of the inner rectangle.
    CRenderClip::GenerateClip(hDC, rcTemp, childClip);
    const std::pair<int, int> range = ChildrenMeeting(rcPaint);
    for (int i = range.first; i < range.second && i < m_items.GetSize(); ++i) {
        auto* pControl = static_cast<CControlUI*>(m_items[i]);
        if (!pControl->IsVisible() || !IntersectRect(&rcTemp, &rcPaint, &pControl->GetPos()))
            continue;
        if (pControl->IsFloat()) {
            paintFloating(pControl);
        } else if (IntersectRect(&rcTemp, &rcInner, &pControl->GetPos())) {
            pControl->DoPaint(hDC, rcPaint);
        }
    }
}

void CContainerUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    // Each scroll bar attribute keeps the other bar as it is; a style list
    // makes its bar and is applied to it.
    static constexpr auto kAttributes = MakeAttributeTable<CContainerUI>({
        {L"inset", Rect<&CContainerUI::SetInset>},
        {L"mousechild", Bool<&CContainerUI::SetMouseChildEnabled>},
        {L"vscrollbar",
         [](CContainerUI& container, LPCWSTR pstrValue) {
             container.EnableScrollBar(ParseAttributeBool(pstrValue), container.GetHorizontalScrollBar() != nullptr);
         }},
        {L"vscrollbarstyle",
         [](CContainerUI& container, LPCWSTR pstrValue) {
             // On a container with no bars, for example, vscrollbarstyle makes and styles a
             // vertical bar only.
             container.EnableScrollBar(true, container.GetHorizontalScrollBar() != nullptr);
             if (CScrollBarUI* pBar = container.GetVerticalScrollBar())
                 pBar->ApplyAttributeList(pstrValue);
         }},
        {L"hscrollbar",
         [](CContainerUI& container, LPCWSTR pstrValue) {
             container.EnableScrollBar(container.GetVerticalScrollBar() != nullptr, ParseAttributeBool(pstrValue));
         }},
        {L"hscrollbarstyle",
         [](CContainerUI& container, LPCWSTR pstrValue) {
             container.EnableScrollBar(container.GetVerticalScrollBar() != nullptr, true);
             if (CScrollBarUI* pBar = container.GetHorizontalScrollBar())
                 pBar->ApplyAttributeList(pstrValue);
         }},
        {L"childpadding", Int<&CContainerUI::SetChildPadding>},
        {L"scrollstepsize", Int<&CContainerUI::SetScrollStepSize>},
    });
    // Names not in the table go to the control base.
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CControlUI::SetAttribute(pstrName, pstrValue);
}

// Named descendants.

CControlUI* CContainerUI::FindSubControl(LPCWSTR pstrSubControlName)
{
    // Without a manager no name can be looked up.
    if (!m_pManager)
        return nullptr;
    return m_pManager->FindSubControlByName(this, pstrSubControlName);
}

CSkinString CContainerUI::GetSubControlText(LPCWSTR pstrSubControlName)
{
    CControlUI* pControl = FindSubControl(pstrSubControlName);
    // A missing name gives empty text here; the width and height getters give -1, and each setter
    // returns false.
    return pControl ? pControl->GetText() : CSkinString();
}

bool CContainerUI::SetSubControlText(LPCWSTR pstrSubControlName, LPCWSTR pstrText)
{
    CControlUI* pControl = FindSubControl(pstrSubControlName);
    if (!pControl)
        return false;
    pControl->SetText(pstrText);
    return true;
}

int CContainerUI::GetSubControlFixedWdith(LPCWSTR pstrSubControlName)
{
    CControlUI* pControl = FindSubControl(pstrSubControlName);
    return pControl ? pControl->GetFixedWidth() : -1;
}

bool CContainerUI::SetSubControlFixedWdith(LPCWSTR pstrSubControlName, int cx)
{
    CControlUI* pControl = FindSubControl(pstrSubControlName);
    if (!pControl)
        return false;
    pControl->SetFixedWidth(cx);
    return true;
}

int CContainerUI::GetSubControlFixedHeight(LPCWSTR pstrSubControlName)
{
    CControlUI* pControl = FindSubControl(pstrSubControlName);
    return pControl ? pControl->GetFixedHeight() : -1;
}

bool CContainerUI::SetSubControlFixedHeight(LPCWSTR pstrSubControlName, int cy)
{
    CControlUI* pControl = FindSubControl(pstrSubControlName);
    if (!pControl)
        return false;
    pControl->SetFixedHeight(cy);
    return true;
}

CSkinString CContainerUI::GetSubControlUserData(LPCWSTR pstrSubControlName)
{
    CControlUI* pControl = FindSubControl(pstrSubControlName);
    return pControl ? CSkinString(pControl->GetUserData()) : CSkinString();
}

bool CContainerUI::SetSubControlUserData(LPCWSTR pstrSubControlName, LPCWSTR pstrText)
{
    CControlUI* pControl = FindSubControl(pstrSubControlName);
    if (!pControl)
        return false;
    pControl->SetUserData(pstrText);
    return true;
}

} // namespace SkinUI

