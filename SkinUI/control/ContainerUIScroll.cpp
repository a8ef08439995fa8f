// The container's scroll bars: creating and destroying them, scrolling the
// children by lines, pages and to either end, the keys and the wheel, and
// the bars' coming and going as the layouts find the content larger or
// smaller than the children's area.
#include "SkinUI/control/ContainerUI.h"

#include "SkinUI/control/ScrollBarUI.h"
#include "SkinUI/control/src/LayoutMath.h"
#include "SkinUI/window/PaintManagerUI.h"

namespace SkinUI {

using layout::ClampToInt;

namespace {

// The step of a line without a step size, where no font says otherwise.
constexpr int kDefaultLineStep = 8;

} // namespace

// The bar itself, visible or not; null when EnableScrollBar has not created it or has removed it.
CScrollBarUI* CContainerUI::GetVerticalScrollBar() const
{
    return m_pVerticalScrollBar;
}

CScrollBarUI* CContainerUI::GetHorizontalScrollBar() const
{
    return m_pHorizontalScrollBar;
}

CScrollBarUI* CContainerUI::VisibleVerticalBar() const
{
    return m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible() ? m_pVerticalScrollBar : nullptr;
}

CScrollBarUI* CContainerUI::VisibleHorizontalBar() const
{
    return m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible() ? m_pHorizontalScrollBar : nullptr;
}

// The sums are widened to long long and clamped, so a rectangle near the int limits cannot
// overflow when a bar's width or height is taken off.
void CContainerUI::TakeOffScrollBars(RECT& rc) const
{
    if (CScrollBarUI* pBar = VisibleVerticalBar())
        rc.right = ClampToInt(static_cast<long long>(rc.right) - pBar->GetFixedWidth());
    if (CScrollBarUI* pBar = VisibleHorizontalBar())
        rc.bottom = ClampToInt(static_cast<long long>(rc.bottom) - pBar->GetFixedHeight());
}

void CContainerUI::EnableScrollBar(bool bEnableVertical, bool bEnableHorizontal)
{
    auto create = [this](bool bHorizontal, LPCWSTR pstrDefaultList) {
        auto* pBar = new CScrollBarUI;
        if (bHorizontal)
            pBar->SetHorizontal(true);
        pBar->SetOwner(this);
        // The bar gets this container's manager but no parent (ownership comes through SetOwner
        // instead), and no init pass.
        pBar->SetManager(m_pManager, nullptr, false);
        // Skin defaults for the bar apply only when the container already has a manager; a bar
        // created earlier keeps its built-in look.
        if (m_pManager)
            if (LPCWSTR pDefaultAttributes = m_pManager->GetDefaultAttributeList(pstrDefaultList))
                pBar->ApplyAttributeList(pDefaultAttributes);
        return pBar;
    };
    if (bEnableVertical && !m_pVerticalScrollBar) {
        m_pVerticalScrollBar = create(false, L"VScrollBar");
    } else if (!bEnableVertical && m_pVerticalScrollBar) {
        // The container owns its bars, so a bar that is no longer asked for is deleted here and
        // the pointer cleared so later calls see no bar.
        delete m_pVerticalScrollBar;
        m_pVerticalScrollBar = nullptr;
    }
    if (bEnableHorizontal && !m_pHorizontalScrollBar) {
        m_pHorizontalScrollBar = create(true, L"HScrollBar");
    } else if (!bEnableHorizontal && m_pHorizontalScrollBar) {
        delete m_pHorizontalScrollBar;
        m_pHorizontalScrollBar = nullptr;
    }
    // Adding or removing a bar changes the children's area, so a new layout is requested.
    NeedUpdate();
}

// A hidden bar counts as position 0, so a caller that reads, changes and writes back one axis
// leaves the other axis untouched.
SIZE CContainerUI::GetScrollPos() const
{
    SIZE sz = {0, 0};
    if (CScrollBarUI* pBar = VisibleVerticalBar())
        sz.cy = pBar->GetScrollPos();
    if (CScrollBarUI* pBar = VisibleHorizontalBar())
        sz.cx = pBar->GetScrollPos();
    return sz;
}

SIZE CContainerUI::GetScrollRange() const
{
    SIZE sz = {0, 0};
    if (CScrollBarUI* pBar = VisibleVerticalBar())
        sz.cy = pBar->GetScrollRange();
    if (CScrollBarUI* pBar = VisibleHorizontalBar())
        sz.cx = pBar->GetScrollRange();
    return sz;
}

void CContainerUI::SetScrollPos(SIZE szPos)
{
    // The bars take the new positions, each within its range; the
    // children move by what the bars actually moved.
    long long dx = 0;
    long long dy = 0;
    // Example: bar at 40 with range 100, asked for 150; the bar stops at 100, so dy is 60 and each
    // child moves up 60 pixels.
    if (CScrollBarUI* pBar = VisibleVerticalBar()) {
        const int old = pBar->GetScrollPos();
        pBar->SetScrollPos(szPos.cy);
        dy = static_cast<long long>(pBar->GetScrollPos()) - old;
    }
    if (CScrollBarUI* pBar = VisibleHorizontalBar()) {
        const int old = pBar->GetScrollPos();
        pBar->SetScrollPos(szPos.cx);
        dx = static_cast<long long>(pBar->GetScrollPos()) - old;
    }
    if (dx == 0 && dy == 0)
        return;

    // Move the children in the flow; floating ones stay.
    for (int i = 0; i < m_items.GetSize(); ++i) {
        auto* pControl = static_cast<CControlUI*>(m_items[i]);
        if (!pControl->IsVisible() || pControl->IsFloat())
            continue;
        const RECT& rc = pControl->GetPos();
        pControl->SetPos(layout::MakeRect(rc.left - dx, rc.top - dy, rc.right - dx, rc.bottom - dy));
    }
    // Children were moved without NeedUpdate, so only a repaint is needed.
    Invalidate();
}

int CContainerUI::VerticalLineStep() const
{
    if (m_nScrollStepSize > 0)
        return m_nScrollStepSize;
    if (!m_pManager)
        return kDefaultLineStep;
    // Example: a default font 16 pixels high gives a line step of 24.
    return m_pManager->GetDefaultFontInfo()->tm.tmHeight + kDefaultLineStep;
}

namespace {

// A scroll position moved by a step, within the int range.
LONG Moved(LONG position, long long step)
{
    // The step is added in long long and clamped, so moving far past either int limit saturates
    // instead of wrapping; the bar then pulls the value back into its range.
    return ClampToInt(position + step);
}

} // namespace

void CContainerUI::LineUp()
{
    SIZE sz = GetScrollPos();
    sz.cy = Moved(sz.cy, -static_cast<long long>(VerticalLineStep()));
    SetScrollPos(sz);
}

void CContainerUI::LineDown()
{
    SIZE sz = GetScrollPos();
    sz.cy = Moved(sz.cy, VerticalLineStep());
    SetScrollPos(sz);
}

void CContainerUI::PageUp()
{
    SIZE sz = GetScrollPos();
    // A page is the children's visible height. Example: item 300 high, inset 10 top and 10 bottom,
    // horizontal bar 17 high, giving a page of 263.
    long long page = layout::Height(m_rcItem) - m_rcInset.top - m_rcInset.bottom;
    if (CScrollBarUI* pBar = VisibleHorizontalBar())
        page -= pBar->GetFixedHeight();
    sz.cy = Moved(sz.cy, -page);
    SetScrollPos(sz);
}

void CContainerUI::PageDown()
{
    SIZE sz = GetScrollPos();
    long long page = layout::Height(m_rcItem) - m_rcInset.top - m_rcInset.bottom;
    if (CScrollBarUI* pBar = VisibleHorizontalBar())
        page -= pBar->GetFixedHeight();
    sz.cy = Moved(sz.cy, page);
    SetScrollPos(sz);
}

void CContainerUI::HomeUp()
{
    SIZE sz = GetScrollPos();
    sz.cy = 0;
    SetScrollPos(sz);
}

void CContainerUI::EndDown()
{
    SIZE sz = GetScrollPos();
    // Scrolling to the range puts the bottom of the content at the bottom of the area.
    sz.cy = GetScrollRange().cy;
    SetScrollPos(sz);
}

void CContainerUI::LineLeft()
{
    SIZE sz = GetScrollPos();
    // Horizontal lines use the step size or the fixed default only; the font height is not added
    // as it is for vertical lines.
    sz.cx = Moved(sz.cx, -static_cast<long long>(m_nScrollStepSize > 0 ? m_nScrollStepSize : kDefaultLineStep));
    SetScrollPos(sz);
}

void CContainerUI::LineRight()
{
    SIZE sz = GetScrollPos();
    sz.cx = Moved(sz.cx, m_nScrollStepSize > 0 ? m_nScrollStepSize : kDefaultLineStep);
    SetScrollPos(sz);
}

void CContainerUI::PageLeft()
{
    SIZE sz = GetScrollPos();
    // The horizontal page is the inner width less the vertical bar, when that bar is visible.
    long long page = layout::Width(m_rcItem) - m_rcInset.left - m_rcInset.right;
    if (CScrollBarUI* pBar = VisibleVerticalBar())
        page -= pBar->GetFixedWidth();
    sz.cx = Moved(sz.cx, -page);
    SetScrollPos(sz);
}

void CContainerUI::PageRight()
{
    SIZE sz = GetScrollPos();
    long long page = layout::Width(m_rcItem) - m_rcInset.left - m_rcInset.right;
    if (CScrollBarUI* pBar = VisibleVerticalBar())
        page -= pBar->GetFixedWidth();
    sz.cx = Moved(sz.cx, page);
    SetScrollPos(sz);
}

void CContainerUI::HomeLeft()
{
    SIZE sz = GetScrollPos();
    sz.cx = 0;
    SetScrollPos(sz);
}

void CContainerUI::EndRight()
{
    SIZE sz = GetScrollPos();
    sz.cx = GetScrollRange().cx;
    SetScrollPos(sz);
}

bool CContainerUI::HandleScrollEvent(const TEventUI& event)
{
    // Only key-down and wheel events can scroll; every other event returns false so the caller
    // keeps routing it.
    const bool bKey = event.type == UiEventKind::KeyDown;
    const bool bWheel = event.type == UiEventKind::Wheel;
    if (!bKey && !bWheel)
        return false;

    // The vertical bar takes the keys and the wheel when it can; the
    // horizontal one otherwise.
    if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible() && m_pVerticalScrollBar->IsEnabled()) {
        // The wheel direction is read from the low word of wParam: 0 scrolls up one line and 1
        // down; any other value is left unhandled.
        if (bWheel) {
            switch (LOWORD(event.wParam)) {
            case 0: LineUp(); return true;
            case 1: LineDown(); return true;
            default: return false;
            }
        }
        switch (event.key) {
        case VK_PRIOR: PageUp(); return true;
        case VK_NEXT: PageDown(); return true;
        case VK_END: EndDown(); return true;
        case VK_HOME: HomeUp(); return true;
        case VK_UP: LineUp(); return true;
        case VK_DOWN: LineDown(); return true;
        default: return false;
        }
    }
    // Reached only when the vertical bar is missing, hidden or disabled; the same keys then scroll
    // sideways, with up and down moving one line left and right.
    if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible() && m_pHorizontalScrollBar->IsEnabled()) {
        if (bWheel) {
            switch (LOWORD(event.wParam)) {
            case 0: LineLeft(); return true;
            case 1: LineRight(); return true;
            default: return false;
            }
        }
        switch (event.key) {
        case VK_PRIOR: PageLeft(); return true;
        case VK_NEXT: PageRight(); return true;
        case VK_END: EndRight(); return true;
        case VK_HOME: HomeLeft(); return true;
        case VK_UP: LineLeft(); return true;
        case VK_DOWN: LineRight(); return true;
        default: return false;
        }
    }
    return false;
}

// The required width is not used here; only the vertical bar's visibility and range follow the
// content.
void CContainerUI::ProcessScrollBar(RECT rc, int, int cyRequired)
{
    // The horizontal bar runs along the bottom of the area.
    if (CScrollBarUI* pBar = VisibleHorizontalBar())
        pBar->SetPos(layout::MakeRect(rc.left, rc.bottom, rc.right,
                                      static_cast<long long>(rc.bottom) + pBar->GetFixedHeight()));

    // The vertical bar comes, changes its range or goes.
    CScrollBarUI* pBar = m_pVerticalScrollBar;
    // Without a vertical bar the content is simply clipped; there is nothing to show or hide.
    if (!pBar)
        return;
    // The amount of content beyond the area's height. Example: area 200 high, content 500, range
    // 300.
    const long long range = static_cast<long long>(cyRequired) - layout::Height(rc);
    if (layout::Height(rc) < cyRequired && !pBar->IsVisible()) {
        // The bar narrows the children's area, so everything is laid out
        // again; the guard keeps the bar while that runs.
        pBar->SetVisible(true);
        pBar->SetScrollRange(ClampToInt(range));
        pBar->SetScrollPos(0);
        // The nested SetPos runs the layout again, which calls back here with a narrower rc. The
        // flag keeps the bar shown during that pass even if the narrower layout yields no positive
        // range.
        m_bScrollProcess = true;
        SetPos(m_rcItem);
        m_bScrollProcess = false;
        return;
    }
    if (!pBar->IsVisible())
        return;
    // Here the bar is already shown: it is placed along the right edge of rc and its range is
    // refreshed.
    if (range > 0 || m_bScrollProcess) {
        pBar->SetPos(layout::MakeRect(rc.right, rc.top, static_cast<long long>(rc.right) + pBar->GetFixedWidth(),
                                      rc.bottom));
        const int newRange = ClampToInt(range < 0 ? -range : range);
        // Nothing changes while the range stays the same, which stops repeated layouts from
        // looping.
        if (pBar->GetScrollRange() != newRange) {
            const int oldPos = pBar->GetScrollPos();
            pBar->SetScrollRange(newRange);
            // A range that became 0 hides the bar and resets its position.
            if (pBar->GetScrollRange() == 0) {
                pBar->SetVisible(false);
                pBar->SetScrollPos(0);
            }
            // When the smaller range pulled the position back, the children are laid out again to
            // follow the bar.
            if (pBar->GetScrollPos() < oldPos)
                SetPos(m_rcItem);
        }
        return;
    }
    // Nothing to scroll: the bar goes and the children get its room.
    pBar->SetVisible(false);
    // Position and range are cleared before the new layout, so the children start unscrolled and
    // regain the bar's width.
    pBar->SetScrollPos(0);
    pBar->SetScrollRange(0);
    SetPos(m_rcItem);
}

} // namespace SkinUI
