// The framework control that puts a web view into a window's control tree.
// A view cannot be painted by the paint manager, so the control owns a
// native child window (CWbkWebkitWnd) that holds the view; the control's
// work is to keep that window where the control is, and visible when the
// control is. Pages are loaded and scripts run through it.
//
// The control has no attributes of its own: every markup attribute is the
// control base's.
#pragma once

#include "SkinUI/control/ControlUI.h"
#include "SkinUI/core/SkinString.h"

#include <wbk.h>

namespace SkinUI {

class CWbkWebkitWnd;

class CWbkWebkitUI : public CControlUI {
public:
    CWbkWebkitUI();
    // Asks the child window to close (it deletes itself once it is gone).
    ~CWbkWebkitUI() override;

    LPCWSTR GetClass() const override;
    // This control for "WbkWebkit", compared case-sensitively.
    LPVOID GetInterface(LPCWSTR pstrName) override;
    // Places the child window at exactly the new rectangle, without
    // activating it or changing its z-order.
    void SetPos(RECT rc) override;
    void SetVisible(bool bVisible = true) override;
    void SetInternVisible(bool bVisible = true) override;
    // Creates the child window, and with it the view, at the control's
    // place in the manager's paint window.
    void DoInit() override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;

    // Runs script text in the page and returns its value as text: empty
    // for a script that throws, gives undefined or null, or when there is
    // no view.
    CSkinString RunScript(LPCWSTR pstrScript);
    // Hands the page callbacks to the view; the record must outlive it.
    void SetPageCallbacks(wbkPageCallbacks* pCallbacks);
    // Loads the local document at the path (a Windows path, relative to
    // the current directory or absolute).
    void OpenDocument(LPCWSTR pstrPath);

    // The child window, or null before DoInit and once the window is gone
    // (or could not be made).
    CWbkWebkitWnd* GetWebkitWindow() const { return m_pWindow; }

private:
    friend class CWbkWebkitWnd;

    // The view of the child window, or null when there is none.
    wbkWebView* GetWebView() const;

    // Cleared by the window when its native window ends, so the control
    // never reaches a window object that has deleted itself.
    CWbkWebkitWnd* m_pWindow;
};

} // namespace SkinUI
