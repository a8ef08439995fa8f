/*
 * Implements the date field: it keeps a SYSTEMTIME and a result flag, and hands editing to a
 * CDateTimeWnd picker that OpenPicker creates on demand. The picker writes the chosen date and the
 * flag straight into this object, then calls UpdateText, which turns the flag into the label's
 * text; when the picker's window ends it clears m_pWindow. Focus and clicks drive opening, and
 * CanPick bars it for a disabled or read-only field.
 */
#include "SkinUI/control/DateTimeUI.h"

#include "SkinUI/control/DateTimeWnd.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>

namespace SkinUI {

CDateTimeUI::CDateTimeUI() : m_sysTime{}, m_nDTUpdateFlag(PickerResultPending), m_bReadOnly(false), m_pWindow(nullptr)
{
    // A new field shows today's date.
    ::GetLocalTime(&m_sysTime);
    // UpdateText writes only for Accepted or Cleared, so the flag is Accepted just long enough to
    // format the date; %4d pads the year to four columns and %02d gives month 3 as 03.
    m_nDTUpdateFlag = PickerResultAccepted;
    UpdateText();
    m_nDTUpdateFlag = PickerResultPending;
}

CDateTimeUI::~CDateTimeUI()
{
    // An open picker outlives nothing it points at: it forgets the field,
    // then goes.
    if (m_pWindow) {
        // CloseWith and OnFinalMessage skip the field once m_pOwner is null, so destroying the
        // window below cannot write into this object.
        m_pWindow->m_pOwner = nullptr;
        if (::IsWindow(m_pWindow->GetHWND()))
            ::DestroyWindow(m_pWindow->GetHWND());
    }
}

LPCWSTR CDateTimeUI::GetClass() const
{
    return L"DateTimeUI";
}

LPVOID CDateTimeUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"DateTime") == 0)
        return this;
    return CLabelUI::GetInterface(pstrName);
}

void CDateTimeUI::SetTime(const SYSTEMTIME* pst)
{
    if (!pst)
        return;
    m_sysTime = *pst;
    Invalidate();
}

void CDateTimeUI::SetReadOnly(bool bReadOnly)
{
    m_bReadOnly = bReadOnly;
    Invalidate();
}

void CDateTimeUI::UpdateText()
{
    // Pending and Cancelled match neither test and leave the text as it is.
    if (m_nDTUpdateFlag == PickerResultCleared) {
        SetText(L"");
    } else if (m_nDTUpdateFlag == PickerResultAccepted) {
        CSkinString sText;
        sText.SmallFormat(L"%4d-%02d-%02d", m_sysTime.wYear, m_sysTime.wMonth, m_sysTime.wDay);
        SetText(sText);
    }
}

HWND CDateTimeUI::GetNativeWindow() const
{
    return m_pWindow ? m_pWindow->GetHWND() : nullptr;
}

void CDateTimeUI::OpenPicker()
{
    if (!m_pManager || !m_pManager->GetPaintWindow())
        return;
    if (!m_pWindow)
        m_pWindow = new CDateTimeWnd;
    CDateTimeWnd* pWindow = m_pWindow;
    pWindow->Init(this);
    if (!pWindow->GetHWND()) {
        // A picker that could not be made had no final message to free it:
        // the field stays a plain label.
        if (m_pWindow == pWindow)
            m_pWindow = nullptr;
        delete pWindow;
        return;
    }
    pWindow->ShowWindow(true, true);
}

void CDateTimeUI::DoEvent(TEventUI& event)
{
    // With mouse input off, each mouse event in the kind range goes to the parent, or to the label
    // when there is none.
    if (!IsMouseEnabled() && event.type >= kMouseEventFirst && event.type <= kMouseEventLast) {
        if (m_pParent)
            m_pParent->DoEvent(event);
        else
            CLabelUI::DoEvent(event);
        return;
    }
    if (event.type == UiEventKind::CursorQuery && IsEnabled()) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_IBEAM));
        return;
    }
    switch (event.type) {
    case UiEventKind::Resized:
        if (m_pWindow && m_pManager)
            m_pManager->SetFocusNeeded(this);
        break;
    case UiEventKind::Wheel:
        if (m_pWindow)
            return;
        break;
    case UiEventKind::FocusGained:
        // A read-only field is a label that takes the focus.
        if (CanPick()) {
            // An open picker is left alone, so a second focus does not reinitialise it.
            if (m_pWindow)
                return;
            OpenPicker();
        }
        break;
    case UiEventKind::FocusLost:
        if (IsEnabled())
            Invalidate();
        break;
    case UiEventKind::LeftButtonDown:
    case UiEventKind::DoubleClick:
    case UiEventKind::RightButtonDown:
        if (CanPick()) {
            if (m_pManager)
                m_pManager->ReleaseCapture();
            // A click opens the picker only on a focused field or one whose picker is already
            // open; the click is consumed either way.
            if (IsFocused() || m_pWindow)
                OpenPicker();
        }
        return;
    case UiEventKind::MouseMove:
    case UiEventKind::LeftButtonUp:
    case UiEventKind::ContextMenu:
    case UiEventKind::MouseEnter:
    case UiEventKind::MouseLeave:
        return;
    default:
        break;
    }
    CLabelUI::DoEvent(event);
}

} // namespace SkinUI
