// The paint manager's life: its fields, binding to a window, attaching and
// forgetting controls, delayed cleanup, and the order in which it gives its
// resources back.
#include "SkinUI/window/PaintManagerUI.h"

#include "SkinUI/control/ControlUI.h"

#include <cassert>
#include <vector>

namespace SkinUI {

CStdPtrArray CPaintManagerUI::m_aPreMessages;

CPaintManagerUI::CPaintManagerUI()
    : m_hWndPaint(nullptr),
      m_nOpacity(255),
      m_hDcPaint(nullptr),
      m_bLayered(false),
      m_rcLayeredUpdate{0, 0, 0, 0},
      m_rcRichEditCorner{0, 0, 0, 0},
      m_bLayeredChanged(false),
      m_bUseGdiplusText(false),
      m_rcCaret{0, 0, 0, 0},
      m_bCaretShowing(false),
      m_bCaretActive(false),
      m_pCurrentCaretObject(nullptr),
      m_hwndTooltip(nullptr),
      m_ToolTip{},
      m_pRoot(nullptr),
      m_pFocus(nullptr),
      m_pEventHover(nullptr),
      m_pEventClick(nullptr),
      m_pEventKey(nullptr),
      m_ptLastMousePos{-1, -1},
      m_szMinWindow{0, 0},
      m_szMaxWindow{0, 0},
      m_szInitWindowSize{0, 0},
      m_rcSizeBox{0, 0, 0, 0},
      m_szRoundCorner{0, 0},
      m_rcCaption{0, 0, 0, 0},
      m_uTimerID(0x1000),
      m_bFirstLayout(true),
      m_bUpdateNeeded(false),
      m_bFocusNeeded(false),
      m_bMouseTracking(false),
      m_bMouseCapture(false),
      m_bUsedVirtualWnd(false),
      m_dwMessageTime(0),
      m_nHandlerDepth(0),
      m_pParentResourcePM(nullptr)
{
    // The tooltip window class comes with the common controls.
    static const bool s_commonControls = [] {
        InitCommonControls();
        return true;
    }();
    (void)s_commonControls;
}

CPaintManagerUI::~CPaintManagerUI()
{
    // Controls waiting for cleanup are already detached from every manager.
    for (int i = 0; i < m_aDelayedCleanup.GetSize(); ++i)
        delete static_cast<CControlUI*>(m_aDelayedCleanup[i]);
    m_aDelayedCleanup.Empty();
    for (int i = 0; i < m_aAsyncNotify.GetSize(); ++i)
        delete static_cast<TNotifyUI*>(m_aAsyncNotify[i]);
    m_aAsyncNotify.Empty();
    m_mNameHash.RemoveAll();
    // Deleting the tree reaps each control from the lists still kept here.
    delete m_pRoot;
    m_pRoot = nullptr;

    m_resources.RemoveAll();
    RemoveAllOptionGroups();
    RemoveAllTimers();

    if (m_hwndTooltip) {
        DestroyWindow(m_hwndTooltip);
        m_hwndTooltip = nullptr;
    }
    DeleteOffscreen();
    if (m_hDcPaint)
        ReleaseDC(m_hWndPaint, m_hDcPaint);
    int index = m_aPreMessages.Find(this);
    if (index >= 0)
        m_aPreMessages.Remove(index);
}

void CPaintManagerUI::Init(HWND hWnd)
{
    m_hWndPaint = hWnd;
    m_hDcPaint = GetDC(hWnd);
    m_resources.SetMeasureDC(m_hDcPaint);
    if (m_aPreMessages.Find(this) < 0)
        m_aPreMessages.Add(this);
}

SIZE CPaintManagerUI::GetClientSize() const
{
    RECT rcClient = {0, 0, 0, 0};
    ::GetClientRect(m_hWndPaint, &rcClient);
    return SIZE{rcClient.right - rcClient.left, rcClient.bottom - rcClient.top};
}

void CPaintManagerUI::SetInitSize(int cx, int cy)
{
    m_szInitWindowSize = SIZE{cx, cy};
    if (!m_pRoot && m_hWndPaint)
        ::SetWindowPos(m_hWndPaint, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

void CPaintManagerUI::SetCapture()
{
    ::SetCapture(m_hWndPaint);
    m_bMouseCapture = true;
}

void CPaintManagerUI::ReleaseCapture()
{
    ::ReleaseCapture();
    m_bMouseCapture = false;
}

// The tree.

bool CPaintManagerUI::AttachDialog(CControlUI* pControl)
{
    assert(::IsWindow(m_hWndPaint));
    SetFocus(nullptr);
    m_pEventKey = nullptr;
    m_pEventHover = nullptr;
    m_pEventClick = nullptr;
    if (m_pRoot) {
        m_aPostPaintControls.Empty();
        AddDelayedCleanup(m_pRoot);
    }
    m_pRoot = pControl;
    m_bUpdateNeeded = true;
    m_bFirstLayout = true;
    m_bFocusNeeded = true;
    m_shadow.Create(this);
    return InitControls(pControl, nullptr);
}

bool CPaintManagerUI::InitControls(CControlUI* pControl, CControlUI* pParent)
{
    if (!pControl)
        return false;
    pControl->SetManager(this, pParent ? pParent : pControl->GetParent(), true);
    pControl->FindControl(FindControlFromNameHash, this, 0);
    return true;
}

CControlUI* CALLBACK CPaintManagerUI::FindControlFromNameHash(CControlUI* pThis, LPVOID pData)
{
    auto* pManager = static_cast<CPaintManagerUI*>(pData);
    const CSkinString sName = pThis->GetName();
    if (sName.IsEmpty())
        return nullptr;
    // A later control of the same name replaces an earlier one.
    pManager->m_mNameHash.Set(sName, pThis);
    return nullptr;
}

namespace {

void RemoveEvery(CStdPtrArray& list, LPVOID pItem)
{
    for (int i = list.GetSize() - 1; i >= 0; --i)
        if (list[i] == pItem)
            list.Remove(i);
}

} // namespace

void CPaintManagerUI::ReapObjects(CControlUI* pControl)
{
    if (!pControl)
        return;
    if (pControl == m_pEventKey)
        m_pEventKey = nullptr;
    if (pControl == m_pEventHover)
        m_pEventHover = nullptr;
    if (pControl == m_pEventClick)
        m_pEventClick = nullptr;
    if (pControl == m_pFocus)
        m_pFocus = nullptr;
    // A root deleted by its owner leaves the window without a tree.
    if (pControl == m_pRoot)
        m_pRoot = nullptr;
    // The lists below are empty for most controls most of the time (the
    // dialog builder takes its lent manager back from every control it
    // built), so each is looked at only when it holds something.
    if (!m_aTimers.IsEmpty())
        KillTimer(pControl);
    if (m_mNameHash.GetSize() > 0) {
        const CSkinString sName = pControl->GetName();
        if (!sName.IsEmpty() && m_mNameHash.Find(sName, false) == pControl)
            m_mNameHash.Remove(sName);
    }
    for (int i = 0; i < m_aAsyncNotify.GetSize(); ++i) {
        auto* pMsg = static_cast<TNotifyUI*>(m_aAsyncNotify[i]);
        if (pMsg->sender == pControl)
            pMsg->sender = nullptr;
    }
    // A destroyed control must not be painted, found or blinked for at the
    // next paint, nor stay selectable in a radio group.
    RemoveEvery(m_aPostPaintControls, pControl);
    RemoveEvery(m_aFoundControls, pControl);
    if (pControl == m_pCurrentCaretObject)
        m_pCurrentCaretObject = nullptr;
    if (m_mOptionGroup.GetSize() > 0) {
        // Removing may empty and drop a group, and look-ups reorder the
        // map, so the names are taken first.
        std::vector<CSkinString> groups;
        for (int i = 0; i < m_mOptionGroup.GetSize(); ++i)
            groups.emplace_back(m_mOptionGroup.GetAt(i));
        for (const CSkinString& group : groups)
            RemoveOptionGroup(group, pControl);
    }
}

CControlUI* CALLBACK CPaintManagerUI::FindEveryControl(CControlUI* pThis, LPVOID pData)
{
    static_cast<CStdPtrArray*>(pData)->Add(pThis);
    return nullptr;
}

void CPaintManagerUI::AddDelayedCleanup(CControlUI* pControl)
{
    if (!pControl)
        return;
    // The subtree is detached now and deleted later, when no manager can
    // reach it any more; so every manager forgets its controls now, or the
    // name map and the timers would point at them after the deletion.
    CStdPtrArray subtree;
    pControl->FindControl(FindEveryControl, &subtree, 0);
    for (int i = 0; i < subtree.GetSize(); ++i) {
        auto* pChild = static_cast<CControlUI*>(subtree[i]);
        if (CPaintManagerUI* pManager = pChild->GetManager())
            pManager->ReapObjects(pChild);
    }
    pControl->SetManager(nullptr, nullptr, false);
    m_aDelayedCleanup.Add(pControl);
    ::PostMessageW(m_hWndPaint, kDelayedCleanupMessage, 0, 0);
}

// Until a tree is attached, the whole window stands for the root control.
void CPaintManagerUI::InvalidateRoot()
{
    if (m_pRoot)
        m_pRoot->Invalidate();
    else if (m_hWndPaint)
        InvalidateRect(m_hWndPaint, nullptr, FALSE);
}

} // namespace SkinUI
