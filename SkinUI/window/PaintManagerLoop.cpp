// The framework's message loop and what happens to a queued message before
// it is dispatched: accelerators, pre-message filters, Tab navigation, Alt
// shortcuts and system keys. Also the lists of listeners.
#include "SkinUI/window/PaintManagerUI.h"

#include "SkinUI/control/ControlUI.h"
#include "SkinUI/window/CaretOwnerUI.h"
#include "SkinUI/window/MessageFilterUI.h"
#include "SkinUI/window/TranslateAccelerator.h"

#include <cwchar>
#include <cwctype>

namespace SkinUI {

// Runs until GetMessageW returns zero; a message is translated and dispatched only when no manager
// consumed it first.
void CPaintManagerUI::MessageLoop()
{
    MSG msg = {};
    while (::GetMessageW(&msg, nullptr, 0, 0)) {
        if (!CPaintManagerUI::TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

// Returns true when a manager consumed the message, in which case the loop neither translates nor
// dispatches it.
bool CPaintManagerUI::TranslateMessage(const MSG* pMsg)
{
    // A message of a child window (an embedded view, say) always reaches
    // that window: only an accelerator may consume it. The managers of its
    // ancestors still see it.
    UINT uStyle = static_cast<UINT>(::GetWindowLongW(pMsg->hwnd, GWL_STYLE));
    if (uStyle & WS_CHILD) {
        // Handlers may add or remove managers, so the list is re-measured.
        for (int i = 0; i < m_aPreMessages.GetSize(); ++i) {
            auto* pManager = static_cast<CPaintManagerUI*>(m_aPreMessages[i]);
            // Walks the child's ancestors, so every registered manager whose window is one of
            // them, or is the child itself, sees the message.
            for (HWND hWndParent = ::GetParent(pMsg->hwnd); hWndParent; hWndParent = ::GetParent(hWndParent)) {
                if (pMsg->hwnd != pManager->GetPaintWindow() && hWndParent != pManager->GetPaintWindow())
                    continue;
                if (pManager->TranslateAcceleratorW(const_cast<MSG*>(pMsg)))
                    return true;
                LRESULT lRes = 0;
                // The handler's result is ignored here, so a child's message always goes on to
                // dispatch unless an accelerator took it.
                pManager->PreMessageHandler(pMsg->message, pMsg->wParam, pMsg->lParam, lRes);
                // The manager's handlers may have destroyed it.
                if (m_aPreMessages.Find(pManager) < 0)
                    break;
            }
        }
        return false;
    }
    // For a top-level window only the first manager painting that window decides; the ones after
    // it are never asked.
    for (int i = 0; i < m_aPreMessages.GetSize(); ++i) {
        auto* pManager = static_cast<CPaintManagerUI*>(m_aPreMessages[i]);
        if (pMsg->hwnd != pManager->GetPaintWindow())
            continue;
        if (pManager->TranslateAcceleratorW(const_cast<MSG*>(pMsg)))
            return true;
        LRESULT lRes = 0;
        // The message is consumed exactly when a pre-message filter or the built-in key handling
        // returns true.
        return pManager->PreMessageHandler(pMsg->message, pMsg->wParam, pMsg->lParam, lRes);
    }
    return false;
}

// Accelerators are asked in the order they were added; the first one that returns 0 counts as
// handling the message and stops the search.
bool CPaintManagerUI::TranslateAcceleratorW(MSG* pMsg)
{
    for (int i = 0; i < m_aTranslateAccelerator.GetSize(); ++i) {
        auto* pAccelerator = static_cast<ITranslateAccelerator*>(m_aTranslateAccelerator[i]);
        if (pAccelerator->TranslateAcceleratorW(pMsg) == 0)
            return true;
    }
    return false;
}

namespace {

// The search state of an Alt shortcut.
struct TFindShortcut {
    // The key being sought, already upper-cased.
    WCHAR ch;
    // Becomes true once a control's shortcut matches; from then on, the next non-label control the
    // search visits is the one returned.
    bool bPickNext;
};

} // namespace

// Example: a label with shortcut N followed by an edit: Alt+N matches the label, which returns
// null, so the edit is found and focused.
CControlUI* CALLBACK CPaintManagerUI::FindControlFromShortcut(CControlUI* pThis, LPVOID pData)
{
    if (!pThis->IsVisible())
        return nullptr;
    auto* pFS = static_cast<TFindShortcut*>(pData);
    const WCHAR chShortcut = pThis->GetShortcut();
    // Both sides are upper-cased, so the match ignores case.
    if (chShortcut != L'\0' && pFS->ch == static_cast<WCHAR>(towupper(chShortcut)))
        pFS->bPickNext = true;
    // A label hands its shortcut to the control that follows it.
    if (wcsstr(pThis->GetClass(), L"LabelUI") != nullptr)
        return nullptr;
    return pFS->bPickNext ? pThis : nullptr;
}

bool CPaintManagerUI::PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT&)
{
    // Filters run in the order they were added; the first that sets bHandled consumes the message,
    // and the later filters and the key handling are skipped.
    for (int i = 0; i < m_aPreMessageFilters.GetSize(); ++i) {
        bool bHandled = false;
        static_cast<IMessageFilterUI*>(m_aPreMessageFilters[i])->MessageHandler(uMsg, wParam, lParam, bHandled);
        if (bHandled)
            return true;
    }

    switch (uMsg) {
    case WM_KEYDOWN:
        if (wParam != VK_TAB)
            break;
        // A rich edit that takes Tab characters keeps the key.
        if (m_pFocus && m_pFocus->IsVisible() && m_pFocus->IsEnabled() &&
            wcsstr(m_pFocus->GetClass(), L"RichEditUI") != nullptr) {
            auto* pOwner = dynamic_cast<ICaretOwnerUI*>(m_pFocus);
            if (pOwner && pOwner->IsWantTab())
                return false;
        }
        // GetKeyState is non-negative when Shift is up, so Tab and Shift+Tab pass opposite values;
        // returning true keeps the Tab from being dispatched.
        SetNextTabControl(::GetKeyState(VK_SHIFT) >= 0);
        return true;
    case WM_SYSCHAR: {
        if (!m_pRoot)
            break;
        TFindShortcut fs = {static_cast<WCHAR>(towupper(static_cast<wint_t>(wParam))), false};
        CControlUI* pControl =
            m_pRoot->FindControl(FindControlFromShortcut, &fs, FindEnabledOnly | FindReverse | FindSelfFirst);
        if (pControl) {
            pControl->SetFocus();
            pControl->Activate();
            return true;
        }
        break;
    }
    case WM_SYSKEYDOWN:
        // The focused control sees the system key, but false is returned, so the message is still
        // dispatched.
        if (m_pFocus)
            SendKeyEvent(m_pFocus, UiEventKind::SystemKey, wParam, lParam);
        break;
    default:
        break;
    }
    return false;
}

// Listeners.

namespace {

// Removes only the first occurrence; false when the item is absent. Adding does not check for
// duplicates, so an item added twice stays listed once after one removal.
bool RemoveFirst(CStdPtrArray& list, LPVOID pItem)
{
    int index = list.Find(pItem);
    return index >= 0 && list.Remove(index);
}

} // namespace

bool CPaintManagerUI::AddNotifier(INotifyUI* pNotifier)
{
    return m_aNotifiers.Add(pNotifier);
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* pNotifier)
{
    return RemoveFirst(m_aNotifiers, pNotifier);
}

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* pFilter)
{
    return m_aPreMessageFilters.Add(pFilter);
}

bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* pFilter)
{
    return RemoveFirst(m_aPreMessageFilters, pFilter);
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* pFilter)
{
    return m_aMessageFilters.Add(pFilter);
}

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* pFilter)
{
    return RemoveFirst(m_aMessageFilters, pFilter);
}

bool CPaintManagerUI::AddTranslateAccelerator(ITranslateAccelerator* pTranslateAccelerator)
{
    return m_aTranslateAccelerator.Add(pTranslateAccelerator);
}

bool CPaintManagerUI::RemoveTranslateAccelerator(ITranslateAccelerator* pTranslateAccelerator)
{
    return RemoveFirst(m_aTranslateAccelerator, pTranslateAccelerator);
}

bool CPaintManagerUI::AddPostPaint(CControlUI* pControl)
{
    return m_aPostPaintControls.Add(pControl);
}

bool CPaintManagerUI::RemovePostPaint(CControlUI* pControl)
{
    return RemoveFirst(m_aPostPaintControls, pControl);
}

// Moves the control: the index counts positions after the removal. Example: with [A, B, C], moving
// A to 2 gives [B, C] and then [B, C, A]. A control not yet listed is simply inserted.
bool CPaintManagerUI::SetPostPaintIndex(CControlUI* pControl, int iIndex)
{
    RemovePostPaint(pControl);
    return m_aPostPaintControls.InsertAt(iIndex, pControl);
}

} // namespace SkinUI
