// The picker of a date field: the system's "SysDateTimePick32" class
// superclassed as "DateTimeWnd", laid over the field while it edits. It
// closes with its date when the focus leaves it for a point outside it,
// empty on a released Delete or Backspace, and unchanged on Escape; its
// drop-down calendar taking the focus does not close it.
#pragma once

#include "SkinUI/window/WindowWnd.h"

namespace SkinUI {

class CDateTimeUI;

// Final: the picker deletes itself on its last message, through its own type.
class CDateTimeWnd final : public CWindowWnd {
    friend class CDateTimeUI;

public:
    CDateTimeWnd();

    // Binds the picker to the field, makes its window the first time, and
    // shows it with the field's date and the keyboard focus.
    void Init(CDateTimeUI* pOwner);

    LPCWSTR GetWindowClassName() const override;
    LPCWSTR GetSuperClassName() const override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnFinalMessage(HWND hWnd) override;

private:
    ~CDateTimeWnd();
    LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam);
    // The default procedure handles the message, the field gets the result,
    // and the picker closes.
    LRESULT CloseWith(int nResult, UINT uMsg, WPARAM wParam, LPARAM lParam);

    CDateTimeUI* m_pOwner;
};

} // namespace SkinUI
