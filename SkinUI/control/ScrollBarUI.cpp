// The scroll bar's geometry, input and settings. Geometry is worked out for
// a vertical bar; a horizontal bar is the same along x, through the axis.
#include "SkinUI/control/ScrollBarUI.h"

#include "SkinUI/control/ContainerUI.h"
#include "SkinUI/control/src/LayoutAxis.h"
#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>

namespace SkinUI {

using layout::ClampToInt;

CScrollBarUI::CScrollBarUI()
    : m_bHorizontal(false),
      m_nRange(100),
      m_nScrollPos(0),
      m_nLineSize(8),
      m_pOwner(nullptr),
      m_ptLastMouse{0, 0},
      m_nLastScrollPos(0),
      m_nLastScrollOffset(0),
      m_nScrollRepeatDelay(0),
      m_bShowButton1(true),
      m_rcButton1{0, 0, 0, 0},
      m_uButton1State(0),
      m_bShowButton2(true),
      m_rcButton2{0, 0, 0, 0},
      m_uButton2State(0),
      m_rcThumb{0, 0, 0, 0},
      m_uThumbState(0)
{
    m_cxyFixed.cx = 16;
}

CScrollBarUI::~CScrollBarUI() = default;

LPCWSTR CScrollBarUI::GetClass() const
{
    return L"ScrollBarUI";
}

LPVOID CScrollBarUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"ScrollBar") == 0)
        return this;
    return CControlUI::GetInterface(pstrName);
}

int CScrollBarUI::Thickness() const
{
    return m_bHorizontal ? m_cxyFixed.cy : m_cxyFixed.cx;
}

// Settings.

void CScrollBarUI::SetHorizontal(bool bHorizontal)
{
    // Returning early when nothing changes avoids asking for a fresh layout.
    if (m_bHorizontal == bHorizontal)
        return;
    m_bHorizontal = bHorizontal;
    // Only a zero thickness on the new axis is replaced, and the whole size is replaced with it,
    // so the other axis becomes 0. For example, a vertical bar with {16, 0} turned horizontal gets
    // {0, 16}.
    if (m_bHorizontal && m_cxyFixed.cy == 0)
        m_cxyFixed = SIZE{0, 16};
    else if (!m_bHorizontal && m_cxyFixed.cx == 0)
        m_cxyFixed = SIZE{16, 0};
    // An owned bar is laid out by its container, so the owner is asked to update rather than the
    // parent.
    if (m_pOwner)
        m_pOwner->NeedUpdate();
    else
        NeedParentUpdate();
}

void CScrollBarUI::SetScrollRange(int nRange)
{
    if (m_nRange == nRange)
        return;
    m_nRange = nRange < 0 ? 0 : nRange;
    // Shrinking the range pulls the position back inside it before the parts are placed again.
    if (m_nScrollPos > m_nRange)
        m_nScrollPos = m_nRange;
    // Passing the current rectangle recomputes the button and thumb rectangles for the new range
    // without moving the bar.
    SetPos(m_rcItem);
}

void CScrollBarUI::SetScrollPos(int nPos)
{
    if (m_nScrollPos == nPos)
        return;
    // The early return above compares the value before clamping. For example, with a range of 100,
    // 150 is stored as 100 and -5 as 0.
    m_nScrollPos = nPos < 0 ? 0 : (nPos > m_nRange ? m_nRange : nPos);
    SetPos(m_rcItem);
}

void CScrollBarUI::SetShowButton1(bool bShow)
{
    // There is no check for a change, so the parts are always placed again.
    m_bShowButton1 = bShow;
    SetPos(m_rcItem);
}

void CScrollBarUI::SetShowButton2(bool bShow)
{
    m_bShowButton2 = bShow;
    SetPos(m_rcItem);
}

void CScrollBarUI::SetPartImage(CImageAttribute& image, LPCWSTR pStrImage)
{
    image.SetAttributeString(pStrImage);
    Invalidate();
}

void CScrollBarUI::SetVisible(bool bVisible)
{
    // The base class is not called, so the bar does not ask for an update here.
    if (m_bVisible == bVisible)
        return;
    // The owner lays its bars out itself, so no update is asked for.
    m_bVisible = bVisible;
    m_bFocused = false;
}

void CScrollBarUI::SetEnabled(bool bEnable)
{
    CControlUI::SetEnabled(bEnable);
    // Hot, pushed and captured bits are cleared so that a disabled bar shows no pressed or hot
    // part. Painting sets the disabled bit from IsEnabled.
    if (!IsEnabled()) {
        m_uButton1State = 0;
        m_uButton2State = 0;
        m_uThumbState = 0;
    }
}

void CScrollBarUI::SetFocus()
{
    // Focus goes to the owner, so the bar itself does not take keyboard focus from its container.
    if (m_pOwner)
        m_pOwner->SetFocus();
    else
        CControlUI::SetFocus();
}

// Geometry.

void CScrollBarUI::SetPos(RECT rc)
{
    // The base call may adjust the rectangle, so the geometry below works from the stored m_rcItem
    // rather than the argument.
    CControlUI::SetPos(rc);
    rc = m_rcItem;
    const layout::Axis axis{m_bHorizontal};
    // Sums are done in long long and clamped back to int, so wide rectangles do not overflow.
    const long long t = Thickness();
    const LONG start = axis.AlongStart(rc);
    const LONG end = axis.AlongEnd(rc);
    const LONG across = axis.AcrossStart(rc);
    const long long length = static_cast<long long>(end) - start;
    long long free = length;
    if (m_bShowButton1)
        free -= t;
    if (m_bShowButton2)
        free -= t;

    // The thumb is laid out only when the track left after the shown buttons is longer than the
    // bar is thick. For example, a bar 16 thick and 100 long with both buttons has 68 free, which
    // is more than 16.
    if (t < free) {
        // Square buttons at both ends, or empty ones where hidden.
        m_rcButton1 = m_bShowButton1 ? axis.MakeRect(across, start, ClampToInt(across + t), ClampToInt(start + t))
                                     : axis.MakeRect(across, start, across, start);
        m_rcButton2 = m_bShowButton2 ? axis.MakeRect(across, ClampToInt(end - t), ClampToInt(across + t), end)
                                     : axis.MakeRect(across, end, across, end);
        const long long trackStart = axis.AlongEnd(m_rcButton1);
        const long long trackEnd = axis.AlongStart(m_rcButton2);

        // Then the thumb, as long as the visible share of the content,
        // never shorter than the bar is thick.
        long long thumbStart = trackStart;
        long long thumbEnd = trackEnd;
        // With a range of 0 the thumb fills the whole track and the division below is skipped.
        if (m_nRange >= 1) {
            // For example, with length 100, free 68 and range 100, h is 6800 / 200 = 34. At
            // position 50 the thumb starts at (68 - 34) * 50 / 100 + 16 = 33 and ends at 67.
            long long h = length * free / (m_nRange + length);
            if (h < t)
                h = t;
            thumbStart = (free - h) * m_nScrollPos / m_nRange + trackStart;
            thumbEnd = thumbStart + h;
            // When h was raised to the thickness, the thumb can run past the track at the end of
            // the range, so it is pinned to the track's end.
            if (thumbEnd > trackEnd) {
                thumbStart = trackEnd - h;
                thumbEnd = trackEnd;
            }
        }
        m_rcThumb = axis.MakeRect(across, ClampToInt(thumbStart), ClampToInt(across + t), ClampToInt(thumbEnd));
        return;
    }

    // Too short for a thumb: the buttons share the length.
    long long half = length / 2;
    // For example, a bar 20 long and 16 thick gets half = 10, so each shown button is 10 long and
    // they meet in the middle.
    if (half > t)
        half = t;
    m_rcButton1 = m_bShowButton1 ? axis.MakeRect(across, start, ClampToInt(across + t), ClampToInt(start + half))
                                 : axis.MakeRect(across, start, across, start);
    m_rcButton2 = m_bShowButton2 ? axis.MakeRect(across, ClampToInt(end - half), ClampToInt(across + t), end)
                                 : axis.MakeRect(across, end, across, end);
    // The all-zero thumb is the value that painting treats as "no thumb", and PtInRect never hits
    // it.
    m_rcThumb = RECT{0, 0, 0, 0};
}

// Input.

void CScrollBarUI::LineBack()
{
    // An owned bar asks the owner to take the step and leaves its own position alone here.
    if (m_pOwner) {
        if (m_bHorizontal)
            m_pOwner->LineLeft();
        else
            m_pOwner->LineUp();
        return;
    }
    // SetScrollPos clamps again to 0 .. range, so a step past either end stops there.
    SetScrollPos(ClampToInt(static_cast<long long>(m_nScrollPos) - m_nLineSize));
}

void CScrollBarUI::LineForward()
{
    if (m_pOwner) {
        if (m_bHorizontal)
            m_pOwner->LineRight();
        else
            m_pOwner->LineDown();
        return;
    }
    SetScrollPos(ClampToInt(static_cast<long long>(m_nScrollPos) + m_nLineSize));
}

void CScrollBarUI::PageBack()
{
    if (m_pOwner) {
        if (m_bHorizontal)
            m_pOwner->PageLeft();
        else
            m_pOwner->PageUp();
        return;
    }
    // A page is the bar's own length along its axis.
    const int length = m_bHorizontal ? GetWidth() : GetHeight();
    SetScrollPos(ClampToInt(static_cast<long long>(m_nScrollPos) - length));
}

void CScrollBarUI::PageForward()
{
    if (m_pOwner) {
        if (m_bHorizontal)
            m_pOwner->PageRight();
        else
            m_pOwner->PageDown();
        return;
    }
    const int length = m_bHorizontal ? GetWidth() : GetHeight();
    SetScrollPos(ClampToInt(static_cast<long long>(m_nScrollPos) + length));
}

void CScrollBarUI::ApplyDrag()
{
    // The drag target is the position at the press plus the offset that MouseMove last measured.
    const int pos = ClampToInt(static_cast<long long>(m_nLastScrollPos) + m_nLastScrollOffset);
    if (!m_pOwner) {
        SetScrollPos(pos);
        return;
    }
    // Only the bar's own axis of the owner's position changes; the other axis is kept.
    SIZE sz = m_pOwner->GetScrollPos();
    if (m_bHorizontal)
        sz.cx = pos;
    else
        sz.cy = pos;
    m_pOwner->SetScrollPos(sz);
}

void CScrollBarUI::NotifyScroll()
{
    // An owned bar stays silent, because its owner does the scrolling.
    if (m_pManager && !m_pOwner)
        m_pManager->SendNotify(this, L"scroll");
}

void CScrollBarUI::DoEvent(TEventUI& event)
{
    auto passOn = [&] {
        if (m_pOwner)
            m_pOwner->DoEvent(event);
        else
            CControlUI::DoEvent(event);
    };
    // When mouse input is off, every mouse event is handed on untouched.
    if (!IsMouseEnabled() && event.type >= kMouseEventFirst && event.type <= kMouseEventLast) {
        passOn();
        return;
    }
    const layout::Axis axis{m_bHorizontal};

    switch (event.type) {
    case UiEventKind::FocusGained:
    case UiEventKind::FocusLost:
    case UiEventKind::ContextMenu:
        return;

    case UiEventKind::LeftButtonDown:
    case UiEventKind::DoubleClick: {
        if (!IsEnabled())
            return;
        // The repeat counter and drag offset are reset before the timer starts. One timer drives
        // both the auto-repeat and drag updates.
        m_nScrollRepeatDelay = 0;
        m_nLastScrollOffset = 0;
        if (m_pManager)
            m_pManager->SetTimer(this, kRepeatTimerId, kRepeatElapse);
        const POINT pt = event.mousePos;
        // Buttons are tested before the thumb, and the thumb before the track, so the first match
        // decides.
        if (::PtInRect(&m_rcButton1, pt)) {
            m_uButton1State |= kStatePushed;
            LineBack();
        } else if (::PtInRect(&m_rcButton2, pt)) {
            m_uButton2State |= kStatePushed;
            LineForward();
        } else if (::PtInRect(&m_rcThumb, pt)) {
            // The press point and position are kept as the base that every later drag offset is
            // measured from.
            m_uThumbState |= kStatePushed | kStateCaptured;
            m_ptLastMouse = pt;
            m_nLastScrollPos = m_nScrollPos;
        } else if (axis.Along(pt) < axis.AlongStart(m_rcThumb)) {
            PageBack();
        } else if (axis.Along(pt) > axis.AlongEnd(m_rcThumb)) {
            PageForward();
        }
        NotifyScroll();
        return;
    }

    // A release is handled even when the bar is disabled, so a part cannot stay pushed. Only the
    // first pushed part, in this order, is cleared.
    case UiEventKind::LeftButtonUp:
        m_nScrollRepeatDelay = 0;
        m_nLastScrollOffset = 0;
        if (m_pManager)
            m_pManager->KillTimer(this, kRepeatTimerId);
        if (m_uThumbState & kStateCaptured)
            m_uThumbState &= ~(kStatePushed | kStateCaptured);
        else if (m_uButton1State & kStatePushed)
            m_uButton1State &= ~kStatePushed;
        else if (m_uButton2State & kStatePushed)
            m_uButton2State &= ~kStatePushed;
        Invalidate();
        return;

    case UiEventKind::MouseMove:
        if (m_uThumbState & kStateCaptured) {
            // The offset is applied at the next timer tick. The free track
            // counts only the buttons that are shown; with no room to move
            // the thumb there is no drag.
            long long free = static_cast<long long>(m_bHorizontal ? GetWidth() : GetHeight()) -
                             (static_cast<long long>(axis.AlongEnd(m_rcThumb)) - axis.AlongStart(m_rcThumb));
            if (m_bShowButton1)
                free -= axis.AlongEnd(m_rcButton1) - axis.AlongStart(m_rcButton1);
            if (m_bShowButton2)
                free -= axis.AlongEnd(m_rcButton2) - axis.AlongStart(m_rcButton2);
            // Without room there is nothing to divide by, so the offset stays as it was.
            if (free > 0)
                m_nLastScrollOffset = ClampToInt((static_cast<long long>(axis.Along(event.mousePos)) -
                                                  axis.Along(m_ptLastMouse)) *
                                                 m_nRange / free);
            return;
        }
        // Hot tracking of the thumb invalidates only when its hot bit actually changes.
        if (IsEnabled() && ::PtInRect(&m_rcThumb, event.mousePos)) {
            if (!(m_uThumbState & kStateHot)) {
                m_uThumbState |= kStateHot;
                Invalidate();
            }
        } else if (m_uThumbState & kStateHot) {
            m_uThumbState &= ~kStateHot;
            Invalidate();
        }
        return;

    case UiEventKind::TimerFired:
        // Other timers leave the switch and are handed on.
        if (event.wParam != kRepeatTimerId)
            break;
        ++m_nScrollRepeatDelay;
        if (m_uThumbState & kStateCaptured) {
            // A drag is applied once per tick, whatever the repeat delay.
            ApplyDrag();
            Invalidate();
        } else {
            // A held button or track repeats only from the sixth tick on.
            if (m_nScrollRepeatDelay <= kRepeatDelayTicks)
                return;
            if (m_uButton1State & kStatePushed) {
                LineBack();
            } else if (m_uButton2State & kStatePushed) {
                LineForward();
            } else {
                // A held track reads the current cursor position in client coordinates, so paging
                // stops once the thumb reaches the pointer.
                POINT pt = {0, 0};
                ::GetCursorPos(&pt);
                if (m_pManager)
                    ::ScreenToClient(m_pManager->GetPaintWindow(), &pt);
                if (axis.Along(pt) < axis.AlongStart(m_rcThumb))
                    PageBack();
                else if (axis.Along(pt) > axis.AlongEnd(m_rcThumb))
                    PageForward();
            }
        }
        NotifyScroll();
        return;

    case UiEventKind::MouseEnter:
        if (IsEnabled()) {
            // Entering the bar marks both buttons hot wherever the pointer is, but the thumb only
            // when the pointer is on it.
            m_uButton1State |= kStateHot;
            m_uButton2State |= kStateHot;
            if (::PtInRect(&m_rcThumb, event.mousePos))
                m_uThumbState |= kStateHot;
            Invalidate();
        }
        return;

    case UiEventKind::MouseLeave:
        if (IsEnabled()) {
            m_uButton1State &= ~kStateHot;
            m_uButton2State &= ~kStateHot;
            m_uThumbState &= ~kStateHot;
            Invalidate();
        }
        return;

    default:
        break;
    }
    // Keys, the wheel, other timers and the rest: a bar's wheel scrolls its
    // container.
    passOn();
}

void CScrollBarUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    // The table is built once. A name it does not hold falls through to the base control's
    // attributes.
    static constexpr auto kAttributes = MakeAttributeTable<CScrollBarUI>({
        // The image slots: part, state, then "image".
        {L"button1normalimage", Text<&CScrollBarUI::SetButton1NormalImage>},
        {L"button1hotimage", Text<&CScrollBarUI::SetButton1HotImage>},
        {L"button1pushedimage", Text<&CScrollBarUI::SetButton1PushedImage>},
        {L"button1disabledimage", Text<&CScrollBarUI::SetButton1DisabledImage>},
        {L"button2normalimage", Text<&CScrollBarUI::SetButton2NormalImage>},
        {L"button2hotimage", Text<&CScrollBarUI::SetButton2HotImage>},
        {L"button2pushedimage", Text<&CScrollBarUI::SetButton2PushedImage>},
        {L"button2disabledimage", Text<&CScrollBarUI::SetButton2DisabledImage>},
        {L"thumbnormalimage", Text<&CScrollBarUI::SetThumbNormalImage>},
        {L"thumbhotimage", Text<&CScrollBarUI::SetThumbHotImage>},
        {L"thumbpushedimage", Text<&CScrollBarUI::SetThumbPushedImage>},
        {L"thumbdisabledimage", Text<&CScrollBarUI::SetThumbDisabledImage>},
        {L"railnormalimage", Text<&CScrollBarUI::SetRailNormalImage>},
        {L"railhotimage", Text<&CScrollBarUI::SetRailHotImage>},
        {L"railpushedimage", Text<&CScrollBarUI::SetRailPushedImage>},
        {L"raildisabledimage", Text<&CScrollBarUI::SetRailDisabledImage>},
        {L"bknormalimage", Text<&CScrollBarUI::SetBkNormalImage>},
        {L"bkhotimage", Text<&CScrollBarUI::SetBkHotImage>},
        {L"bkpushedimage", Text<&CScrollBarUI::SetBkPushedImage>},
        {L"bkdisabledimage", Text<&CScrollBarUI::SetBkDisabledImage>},
        {L"hor", Bool<&CScrollBarUI::SetHorizontal>},
        {L"linesize", Int<&CScrollBarUI::SetLineSize>},
        {L"range", Int<&CScrollBarUI::SetScrollRange>},
        {L"value", Int<&CScrollBarUI::SetScrollPos>},
        {L"showbutton1", Bool<&CScrollBarUI::SetShowButton1>},
        {L"showbutton2", Bool<&CScrollBarUI::SetShowButton2>},
    });
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CControlUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
