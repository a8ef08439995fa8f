// The base of every skin-driven top-level window. A derived window names
// its window class and its skin file; the base builds the control tree from
// that file when the native window is created, hands it to its paint
// manager, makes the window frameless (caption, size borders and round
// corners come from the skin), handles the standard caption buttons
// ("minbtn", "maxbtn", "restorebtn", "closebtn") and routes notifications
// to handlers through its message map.
#pragma once

#include "SkinUI/core/SkinString.h"
#include "SkinUI/window/DialogBuilderCallback.h"
#include "SkinUI/window/MessageFilterUI.h"
#include "SkinUI/window/NotifyPump.h"
#include "SkinUI/window/NotifyUI.h"
#include "SkinUI/window/PaintManagerUI.h"
#include "SkinUI/window/WindowWnd.h"

#include <windows.h>

namespace SkinUI {

class WindowImplBase : public CWindowWnd,
                       public CNotifyPump,
                       public INotifyUI,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback {
public:
    // What the window shows when its skin cannot be built, before the
    // process ends with kMissingSkinExitCode.
    static constexpr LPCWSTR kMissingSkinText = L"加载资源文件失败";
    static constexpr LPCWSTR kMissingSkinCaption = L"SkinUI";
    static constexpr UINT kMissingSkinExitCode = 1;

    WindowImplBase() = default;
    ~WindowImplBase() override = default;

    LPCWSTR GetSuperClassName() const override;
    UINT GetClassStyle() const override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // Detaches the window from its paint manager; the object stays.
    void OnFinalMessage(HWND hWnd) override;

    // Called once the skin's tree is attached.
    virtual void InitWindow();
    // The standard caption buttons, by the sender's name.
    virtual void OnClick(TNotifyUI& msg);
    // The skin file, relative to the resource folder or zip.
    virtual CSkinString GetLayoutFileName() = 0;
    // Enter and Escape, before the keys are dispatched: 0 for Enter, 1 for
    // Escape. The window stays open either way.
    virtual LRESULT ResponseDefaultKeyEvent(WPARAM wParam);

    // Message handlers. Those that do nothing here leave the message
    // unhandled, for derived windows to take.
    virtual LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnNcActivate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnNcCalcSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnNcPaint(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnNcHitTest(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnGetMinMaxInfo(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnMouseWheel(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnMouseHover(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnChar(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnKeyDown(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnKillFocus(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnSetFocus(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnLButtonDown(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnLButtonUp(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnMouseMove(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    // Every message the table of HandleMessage does not name.
    virtual LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    // The window's style without a caption.
    virtual LONG GetStyle();

    // INotifyUI: the message map.
    void Notify(TNotifyUI& msg) override;
    // IMessageFilterUI: Enter and Escape go to ResponseDefaultKeyEvent.
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
    // IDialogBuilderCallback: no controls of its own.
    CControlUI* CreateControl(LPCWSTR pstrClass) override;

    CPaintManagerUI& GetPaintManager() { return m_pm; }

protected:
    CPaintManagerUI m_pm;

    SKIN_DECLARE_MESSAGE_MAP()
};

} // namespace SkinUI
