// The tool's only top-level window: a skin window whose layout file
// (main_wnd.xml in the skin folder) holds one web view control, "wbkWnd".
// The page in that control is the whole user interface.
//
// The window sets up the web view and the page bridge when it is created, is
// the single receiver of the tool's private messages (from the page bridge on
// the UI thread and from install workers), turns them into page calls,
// window moves, browser launches and install runs, and ends the program when
// it is closed.
#pragma once

#include "SkinUI/window/WindowImplBase.h"

#include <wbk.h>

#include <string>

namespace SkinUI {
class CWbkWebkitUI;
}

class MainWnd : public SkinUI::WindowImplBase {
public:
    // The height of the strip at the window's top inside which a drag moves
    // the window.
    static constexpr int kDragBandHeight = 150;

    MainWnd();
    // Forgets the window as the main window and destroys it if it is still
    // there, so that an install worker that outlives this object has its
    // page calls dropped instead of reaching a window without an object.
    ~MainWnd() override;

    LPCWSTR GetWindowClassName() const override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // Records the start event, binds the page functions and loads the page.
    void InitWindow() override;
    SkinUI::CSkinString GetLayoutFileName() override;
    // Asks the page first when the close would leave versions of a run
    // uninstalled (unless the page itself asked for the close). Else hides
    // the window at once, records the close event and the closing notice,
    // and posts the quit message; the window itself stays until the object
    // goes.
    LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    // The whole client area moves the window; the web view, which covers it,
    // answers its own hit tests.
    LRESULT OnNcHitTest(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    void Notify(SkinUI::TNotifyUI& msg) override;
    // "wbkWebkit", in any letter case, is the web view control.
    SkinUI::CControlUI* CreateControl(LPCWSTR pstrClass) override;

    // The web view control, or null when the skin has none.
    SkinUI::CWbkWebkitUI* GetWebView() const { return m_pWebView; }

private:
    // The web view control, looked up again by name.
    SkinUI::CWbkWebkitUI* FindWebView();

    void OnDragMove(int dx, int dy);
    void OnCallPage(LPCWSTR pstrFunction, LPCWSTR pstrArgument);
    // Runs function(argument); in the page, when there is one.
    void CallPage(const std::wstring& function, std::wstring argument);
    void OnOpenClientPage(int page);
    void OnInstallFinished(int code);
    void OnStartInstall(LPCWSTR pstrVersionList);

    SkinUI::CWbkWebkitUI* m_pWebView;
    // Kept by the engine for the view's life: only the second entry is set.
    wbkPageCallbacks m_pageCallbacks;
};
