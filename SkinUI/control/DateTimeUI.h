// A date field: a label that holds a calendar date and shows it as
// year-month-day ("2026-03-05"). Taking the focus or a click opens the
// system's date-time picker (CDateTimeWnd) over the field; the picker
// writes the chosen date back when it loses the focus, clears the text when
// Delete or Backspace is released, and cancels on Escape. A disabled or
// read-only field opens no picker. No notification is sent: the application
// reads GetTime or the text.
#pragma once

#include "SkinUI/control/LabelUI.h"

namespace SkinUI {

class CDateTimeWnd;

// How the last picker closed; the picker sets it, UpdateText reads it.
enum PickerResult : int {
    PickerResultPending = 0,
    PickerResultAccepted = 1,
    PickerResultCleared = 2,
    PickerResultCancelled = 3,
};

class CDateTimeUI : public CLabelUI {
    friend class CDateTimeWnd;

public:
    CDateTimeUI();
    ~CDateTimeUI() override;

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;

    SYSTEMTIME* GetTime() { return &m_sysTime; }
    // Stores the date; the text stays as it is until a picker closes.
    void SetTime(const SYSTEMTIME* pst);
    bool IsReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(bool bReadOnly);
    // The text by the last picker's result: the date when accepted, empty
    // when cleared, unchanged otherwise.
    void UpdateText();

    // The open picker's window, or null.
    HWND GetNativeWindow() const;

    void DoEvent(TEventUI& event) override;

private:
    // Whether the field may open a picker now.
    bool CanPick() const { return IsEnabled() && !m_bReadOnly; }
    // Makes the picker when there is none, then shows it over the field.
    void OpenPicker();

    SYSTEMTIME m_sysTime;
    int m_nDTUpdateFlag;
    bool m_bReadOnly;
    CDateTimeWnd* m_pWindow;
};

} // namespace SkinUI
