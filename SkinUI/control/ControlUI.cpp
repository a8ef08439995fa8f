// The control's identity, place in the tree, geometry, state and default
// event handling.
#include "SkinUI/control/ControlUI.h"

#include "SkinUI/control/src/LayoutMath.h"
#include "SkinUI/core/SkinRect.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <algorithm>
#include <cwchar>

namespace SkinUI {

// A new control starts visible, enabled and open to mouse and keyboard, with an empty rectangle
// and m_bUpdateNeeded set. That flag stays set until a SetPos with a manager clears it. Without a
// rare block, every rare read sees DefaultRare's values.
CControlUI::CControlUI()
    : m_pManager(nullptr),
      m_pParent(nullptr),
      m_rcItem{0, 0, 0, 0},
      m_cxyFixed{0, 0},
      m_bUpdateNeeded(true),
      m_bVisible(true),
      m_bInternVisible(true),
      m_bEnabled(true),
      m_bMouseEnabled(true),
      m_bKeyboardEnabled(true),
      m_bFocused(false),
      m_bFloat(false),
      m_bSetPos(false),
      m_bColorHSL(false),
      m_dwBackColor(0),
      m_dwBorderColor(0),
      m_nBorderSize(0),
      m_rcPaint{0, 0, 0, 0}
{
}

CControlUI::~CControlUI()
{
    // The destroy handlers run first, while the control is still whole and its manager still knows
    // it; only then does the manager drop its references.
    if (DestroyHandlers)
        DestroyHandlers(this);
    // The manager forgets every reference to the control: focus, hover,
    // capture, timers, its name, queued notifications.
    if (m_pManager)
        m_pManager->ReapObjects(this);
}

CControlUI::TRareState& CControlUI::RareForWrite()
{
    // The block is made on the first write only. From then on Rare() returns it instead of the
    // shared defaults, and it lives as long as the control.
    if (!m_pRare)
        m_pRare = std::make_unique<TRareState>();
    return *m_pRare;
}

const CControlUI::TRareState& CControlUI::DefaultRare()
{
    // A single function-local static, built on first use and shared by every control that has no
    // block of its own.
    static const TRareState defaults;
    return defaults;
}

// Identity and class.

CSkinString CControlUI::GetName() const
{
    return m_sName;
}

void CControlUI::SetName(LPCWSTR pstrName)
{
    m_sName = pstrName;
}

LPCWSTR CControlUI::GetClass() const
{
    return L"ControlUI";
}

LPVOID CControlUI::GetInterface(LPCWSTR pstrName)
{
    // Only the exact name "Control" matches; a null or any other name gives null.
    if (pstrName && wcscmp(pstrName, L"Control") == 0)
        return this;
    return nullptr;
}

UINT CControlUI::GetControlFlags() const
{
    return 0;
}

bool CControlUI::Activate()
{
    // Both checks go through the virtual getters, so a derived class's notion of visible or
    // enabled applies here.
    return IsVisible() && IsEnabled();
}

// Manager and tree.

CPaintManagerUI* CControlUI::GetManager() const
{
    return m_pManager;
}

void CControlUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit)
{
    // A control that leaves a manager is forgotten by it: the dialog
    // builder lends its manager while attributes are applied, and an
    // attribute may give the control the focus or a timer.
    if (m_pManager && m_pManager != pManager)
        m_pManager->ReapObjects(this);
    // The parent is replaced even when the manager stays the same. Init runs only with a parent,
    // so a root control passed without one is not initialised here.
    m_pManager = pManager;
    m_pParent = pParent;
    if (bInit && m_pParent)
        Init();
}

CControlUI* CControlUI::GetParent() const
{
    return m_pParent;
}

void CControlUI::Init()
{
    DoInit();
    if (InitHandlers)
        InitHandlers(this);
}

void CControlUI::DoInit() {}

CSkinString CControlUI::GetVirtualWnd() const
{
    // The control's own name wins; otherwise the nearest ancestor's is used. Example: a button
    // without one inside a panel set to "tab1" answers "tab1", and a tree with no name at all
    // answers empty.
    if (!Rare().sVirtualWnd.IsEmpty())
        return Rare().sVirtualWnd;
    if (m_pParent)
        return m_pParent->GetVirtualWnd();
    return CSkinString();
}

void CControlUI::SetVirtualWnd(LPCWSTR pstrValue)
{
    // An empty value makes no block when none exists yet, but clears the name when one does. The
    // manager is told that virtual windows are in use either way.
    if (m_pRare || (pstrValue && *pstrValue))
        RareForWrite().sVirtualWnd = pstrValue;
    if (m_pManager)
        m_pManager->UsedVirtualWnd(true);
}

// Text and the application's data.

CSkinString CControlUI::GetText() const
{
    return m_sText;
}

void CControlUI::SetText(LPCWSTR pstrText)
{
    // A null text compares as empty, and an unchanged text causes no repaint.
    if (m_sText == (pstrText ? pstrText : L""))
        return;
    m_sText = pstrText;
    Invalidate();
}

CSkinString CControlUI::GetToolTip() const
{
    return Rare().sToolTip;
}

void CControlUI::SetToolTip(LPCWSTR pstrText)
{
    CSkinString text(pstrText);
    // The "<n>" markers are replaced before the emptiness check, so the stored text is always the
    // converted one.
    text.Replace(L"<n>", L"\r\n");
    if (m_pRare || !text.IsEmpty())
        RareForWrite().sToolTip = text;
}

void CControlUI::SetToolTipWidth(int nWidth)
{
    // Comparing with the current value, 300 by default, keeps a control that is set to the default
    // from making a block.
    if (nWidth != GetToolTipWidth())
        RareForWrite().nTooltipWidth = nWidth;
}

int CControlUI::GetToolTipWidth() const
{
    return Rare().nTooltipWidth;
}

WCHAR CControlUI::GetShortcut() const
{
    return Rare().chShortcut;
}

void CControlUI::SetShortcut(WCHAR ch)
{
    if (ch != GetShortcut())
        RareForWrite().chShortcut = ch;
}

bool CControlUI::IsContextMenuUsed() const
{
    return Rare().bMenuUsed;
}

void CControlUI::SetContextMenuUsed(bool bMenuUsed)
{
    if (bMenuUsed != IsContextMenuUsed())
        RareForWrite().bMenuUsed = bMenuUsed;
}

const CSkinString& CControlUI::GetUserData() const
{
    return Rare().sUserData;
}

void CControlUI::SetUserData(LPCWSTR pstrText)
{
    // Same pattern as the virtual window: an empty value allocates nothing, but it clears the data
    // of an existing block.
    if (m_pRare || (pstrText && *pstrText))
        RareForWrite().sUserData = pstrText;
}

UINT_PTR CControlUI::GetTag() const
{
    return Rare().pTag;
}

void CControlUI::SetTag(UINT_PTR pTag)
{
    if (pTag != GetTag())
        RareForWrite().pTag = pTag;
}

// Geometry.

const RECT& CControlUI::GetPos() const
{
    return m_rcItem;
}

bool CControlUI::ClipToAncestors(RECT& rc) const
{
    // Every placement and repaint request walks up here, so the rectangles
    // are intersected in place, as IntersectRect would intersect them.
    for (const CControlUI* pParent = m_pParent; pParent; pParent = pParent->m_pParent) {
        const RECT& rcParent = pParent->m_rcItem;
        // Example: rc {0,0,100,100} inside a parent at {50,50,200,200} becomes {50,50,100,100}. A
        // grandparent at {120,0,300,300} then leaves nothing.
        rc = RECT{std::max(rc.left, rcParent.left), std::max(rc.top, rcParent.top), std::min(rc.right, rcParent.right),
                  std::min(rc.bottom, rcParent.bottom)};
        // Edges that only touch count as empty. The result is zeroed so that callers never see a
        // reversed rectangle.
        if (rc.left >= rc.right || rc.top >= rc.bottom) {
            rc = RECT{0, 0, 0, 0};
            return false;
        }
    }
    return true;
}

void CControlUI::SetPos(RECT rc)
{
    // Normalise, and remember what has to be repainted.
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    // The old place is repainted if the control had one. A control placed for the first time
    // repaints only its new place, which is joined in below.
    RECT invalidate = IsRectEmpty(&m_rcItem) ? rc : m_rcItem;

    m_rcItem = rc;
    // Without a manager, only the rectangle is stored: no handlers, no anchoring, no repaint, and
    // m_bUpdateNeeded stays set.
    if (!m_pManager)
        return;

    // Tell the size handlers, unless they are the ones moving us.
    if (!m_bSetPos) {
        // While the handlers run, m_bSetPos is true. A handler that calls SetPos on this control
        // stores the rectangle without calling the handlers again.
        m_bSetPos = true;
        if (SizeHandlers)
            SizeHandlers(this);
        m_bSetPos = false;
    }

    // A floating control keeps its anchoring to the parent's edges.
    if (m_bFloat && m_pParent) {
        // In 64 bits and saturated: a skin may place a control anywhere.
        const RECT& rcParent = m_pParent->GetPos();
        // The sign of the stored offset picks the edge it is measured from. Example: parent right
        // 400, item right 380, cx -50 gives cx -20; with cx 0 and item left 300, parent left 0, it
        // gives 300. This write always makes the rare block.
        SIZE& cXY = RareForWrite().cXY;
        cXY.cx = layout::ClampToInt(cXY.cx >= 0 ? static_cast<long long>(m_rcItem.left) - rcParent.left
                                                    : static_cast<long long>(m_rcItem.right) - rcParent.right);
        cXY.cy = layout::ClampToInt(cXY.cy >= 0 ? static_cast<long long>(m_rcItem.top) - rcParent.top
                                                    : static_cast<long long>(m_rcItem.bottom) - rcParent.bottom);
        m_cxyFixed.cx = layout::ClampToInt(layout::Width(m_rcItem));
        m_cxyFixed.cy = layout::ClampToInt(layout::Height(m_rcItem));
    }

    // Only a placement with a manager counts as a finished layout of this control.
    m_bUpdateNeeded = false;

    // Repaint the old and the new place, as far as the ancestors
    // show them.
    CSkinRect area(invalidate);
    // The union of the old and new places is clipped once. Nothing is invalidated when no ancestor
    // shows any of it.
    area.Join(m_rcItem);
    if (ClipToAncestors(area))
        m_pManager->Invalidate(area);
}

int CControlUI::GetWidth() const
{
    return m_rcItem.right - m_rcItem.left;
}

int CControlUI::GetHeight() const
{
    return m_rcItem.bottom - m_rcItem.top;
}

int CControlUI::GetX() const
{
    return m_rcItem.left;
}

int CControlUI::GetY() const
{
    return m_rcItem.top;
}

RECT CControlUI::GetPadding() const
{
    return Rare().rcPadding;
}

void CControlUI::SetPadding(RECT rcPadding)
{
    // Always makes the block. The parent is asked to relayout, since padding changes how the
    // parent places this control.
    RareForWrite().rcPadding = rcPadding;
    NeedParentUpdate();
}

void CControlUI::UpdateAfterSizeChange()
{
    if (m_bFloat)
        NeedUpdate();
    else
        NeedParentUpdate();
}

SIZE CControlUI::GetFixedXY() const
{
    return Rare().cXY;
}

void CControlUI::SetFixedXY(SIZE szXY)
{
    RareForWrite().cXY = szXY;
    UpdateAfterSizeChange();
}

int CControlUI::GetFixedWidth() const
{
    return m_cxyFixed.cx;
}

void CControlUI::SetFixedWidth(int cx)
{
    // A negative width is ignored. Any other value, even the current one, asks for a layout.
    if (cx < 0)
        return;
    m_cxyFixed.cx = cx;
    UpdateAfterSizeChange();
}

int CControlUI::GetFixedHeight() const
{
    return m_cxyFixed.cy;
}

void CControlUI::SetFixedHeight(int cy)
{
    if (cy < 0)
        return;
    m_cxyFixed.cy = cy;
    UpdateAfterSizeChange();
}

int CControlUI::GetMinWidth() const
{
    return Rare().cxyMin.cx;
}

void CControlUI::SetMinWidth(int cx)
{
    // Negative or unchanged limits are ignored. The equality check keeps a control that is given
    // the defaults (0 minimum, 9999 maximum) from making a block.
    if (cx < 0 || GetMinWidth() == cx)
        return;
    RareForWrite().cxyMin.cx = cx;
    UpdateAfterSizeChange();
}

int CControlUI::GetMaxWidth() const
{
    return Rare().cxyMax.cx;
}

void CControlUI::SetMaxWidth(int cx)
{
    if (cx < 0 || GetMaxWidth() == cx)
        return;
    RareForWrite().cxyMax.cx = cx;
    UpdateAfterSizeChange();
}

int CControlUI::GetMinHeight() const
{
    return Rare().cxyMin.cy;
}

void CControlUI::SetMinHeight(int cy)
{
    if (cy < 0 || GetMinHeight() == cy)
        return;
    RareForWrite().cxyMin.cy = cy;
    UpdateAfterSizeChange();
}

int CControlUI::GetMaxHeight() const
{
    return Rare().cxyMax.cy;
}

void CControlUI::SetMaxHeight(int cy)
{
    if (cy < 0 || GetMaxHeight() == cy)
        return;
    RareForWrite().cxyMax.cy = cy;
    UpdateAfterSizeChange();
}

void CControlUI::SetRelativePos(SIZE szMove, SIZE szZoom)
{
    TRelativePosUI& pos = RareForWrite().tRelativePos;
    // This marks the control as relative but asks for no layout, and it leaves szParent as it was;
    // SetRelativeParentSize sets that.
    pos.bRelative = true;
    pos.nMoveXPercent = szMove.cx;
    pos.nMoveYPercent = szMove.cy;
    pos.nZoomXPercent = szZoom.cx;
    pos.nZoomYPercent = szZoom.cy;
}

void CControlUI::SetRelativeParentSize(SIZE sz)
{
    RareForWrite().tRelativePos.szParent = sz;
}

TRelativePosUI CControlUI::GetRelativePos() const
{
    return Rare().tRelativePos;
}

bool CControlUI::IsRelativePos() const
{
    return Rare().tRelativePos.bRelative;
}

SIZE CControlUI::EstimateSize(SIZE)
{
    // The available size is ignored: the base always wants its fixed size, where 0 means stretch.
    return m_cxyFixed;
}

// State.

bool CControlUI::IsVisible() const
{
    return m_bVisible && m_bInternVisible;
}

void CControlUI::SetVisible(bool bVisible)
{
    if (m_bVisible == bVisible)
        return;
    // Only a change of the combined visibility relayouts the parent. Example: a control that its
    // parent hid (m_bInternVisible false) changes no layout when its own flag flips. Focus is
    // cleared when showing as well as when hiding.
    bool wasVisible = IsVisible();
    m_bVisible = bVisible;
    m_bFocused = false;
    if (!bVisible && m_pManager && m_pManager->GetFocus() == this)
        m_pManager->SetFocus(nullptr);
    if (IsVisible() != wasVisible)
        NeedParentUpdate();
}

void CControlUI::SetInternVisible(bool bVisible)
{
    // No equality check and no layout request here; the parent that calls this handles layout
    // itself.
    m_bInternVisible = bVisible;
    if (!bVisible && m_pManager && m_pManager->GetFocus() == this)
        m_pManager->SetFocus(nullptr);
}

bool CControlUI::IsEnabled() const
{
    return m_bEnabled;
}

void CControlUI::SetEnabled(bool bEnabled)
{
    if (m_bEnabled == bEnabled)
        return;
    m_bEnabled = bEnabled;
    // Only a repaint is needed; focus and layout are left as they are.
    Invalidate();
}

bool CControlUI::IsMouseEnabled() const
{
    return m_bMouseEnabled;
}

void CControlUI::SetMouseEnabled(bool bEnabled)
{
    m_bMouseEnabled = bEnabled;
}

bool CControlUI::IsKeyboardEnabled() const
{
    return m_bKeyboardEnabled;
}

void CControlUI::SetKeyboardEnabled(bool bEnabled)
{
    m_bKeyboardEnabled = bEnabled;
}

bool CControlUI::IsFocused() const
{
    return m_bFocused;
}

void CControlUI::SetFocus()
{
    // m_bFocused is not set here; DoEvent sets it when the manager delivers FocusGained.
    if (m_pManager)
        m_pManager->SetFocus(this);
}

bool CControlUI::IsFloat() const
{
    return m_bFloat;
}

void CControlUI::SetFloat(bool bFloat)
{
    if (m_bFloat == bFloat)
        return;
    m_bFloat = bFloat;
    // A float change alters how the parent lays out its children, so the parent is asked.
    NeedParentUpdate();
}

// Invalidation and layout requests.

void CControlUI::Invalidate()
{
    // A control not laid out yet has nothing on the screen to repaint: an
    // empty area stops here, as a clipped one does below.
    if (!IsVisible() || IsRectEmpty(&m_rcItem))
        return;
    RECT area = m_rcItem;
    // Without a manager, the clipped area is computed but nothing is repainted.
    if (ClipToAncestors(area) && m_pManager)
        m_pManager->Invalidate(area);
}

void CControlUI::NeedUpdate()
{
    // A hidden control is not marked; m_bUpdateNeeded is left unchanged.
    if (!IsVisible())
        return;
    m_bUpdateNeeded = true;
    Invalidate();
    if (m_pManager)
        m_pManager->NeedUpdate();
}

void CControlUI::NeedParentUpdate()
{
    if (m_pParent) {
        // The parent's NeedUpdate returns early when the parent is hidden. The manager call below
        // still asks for a layout pass in that case.
        m_pParent->NeedUpdate();
        m_pParent->Invalidate();
    } else {
        NeedUpdate();
    }
    if (m_pManager)
        m_pManager->NeedUpdate();
}

// Search and events.

CControlUI* CControlUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags)
{
    // The point rules out most controls of a hit test, so it goes first.
    if ((uFlags & FindAtPoint) &&
        (!ContainsPoint(*static_cast<const POINT*>(pData)) || !IsMouseEnabled()))
        return nullptr;
    // With FindAtPoint, pData must point to a POINT; the cast assumes it does.
    if ((uFlags & FindVisibleOnly) && !IsVisible())
        return nullptr;
    if ((uFlags & FindEnabledOnly) && !IsEnabled())
        return nullptr;
    // The visitor decides the result: this control, another one, or null to go on searching.
    return Proc(this, pData);
}

void CControlUI::Event(TEventUI& event)
{
    // Most controls have no handlers; an empty source would answer true.
    if (!EventHandlers || EventHandlers(&event))
        DoEvent(event);
}

void CControlUI::DoEvent(TEventUI& event)
{
    switch (event.type) {
    case UiEventKind::CursorQuery:
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        return;
    case UiEventKind::FocusGained:
        m_bFocused = true;
        Invalidate();
        return;
    case UiEventKind::FocusLost:
        m_bFocused = false;
        Invalidate();
        return;
    case UiEventKind::TimerFired:
        if (m_pManager)
            m_pManager->SendNotify(this, L"timer", event.wParam, event.lParam);
        return;
    case UiEventKind::ContextMenu:
        if (IsContextMenuUsed()) {
            if (m_pManager)
                m_pManager->SendNotify(this, L"menu", event.wParam, event.lParam);
            return;
        }
        // Without the menu attribute, a context menu bubbles up like an unhandled event.
        break;
    default:
        break;
    }
    // Bubbling calls the parent's DoEvent directly, so the parent's EventHandlers are not asked
    // again.
    if (m_pParent)
        m_pParent->DoEvent(event);
}

} // namespace SkinUI
