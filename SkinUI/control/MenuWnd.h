// A menu window: a borderless top-most pop-up whose own paint manager
// shows a menu list. A top-level menu is built from its skin document and
// opened at a screen point; a sub-menu is opened beside its item and shows
// the item's nested items. Every open menu window is a receiver of the
// process's one menu observer, through which a choice, a click elsewhere or
// a pointer moving to another item closes the windows it concerns.
#pragma once

#include "SkinUI/control/MenuObserver.h"
#include "SkinUI/window/DialogBuilder.h"
#include "SkinUI/window/DialogBuilderCallback.h"
#include "SkinUI/window/NotifyUI.h"
#include "SkinUI/window/PaintManagerUI.h"
#include "SkinUI/window/WindowWnd.h"

namespace SkinUI {

class CMenuUI;
class CMenuElementUI;

// The message a chosen item posts to the application's window: wParam is a
// new CSkinString* with the item's name that the receiver deletes, lParam
// is 1 when the item is checked after the click.
constexpr UINT WM_MENUCLICK = 0x479;

// Where a top-level menu opens from its point (bits of the alignment).
constexpr DWORD eMenuAlignment_Left = 0x2;
constexpr DWORD eMenuAlignment_Top = 0x4;
constexpr DWORD eMenuAlignment_Right = 0x8;
constexpr DWORD eMenuAlignment_Bottom = 0x10;

class CMenuWnd : public CWindowWnd, public ContextMenuReceiver, public INotifyUI, public IDialogBuilderCallback {
    friend class CMenuElementUI;

public:
    CMenuWnd();
    ~CMenuWnd() override;

    static ContextMenuObserver& GetGlobalContextMenuObserver();

    // Opens the window. A top-level menu: no owner, its skin document, a
    // screen point, the paint manager of the window it belongs to and,
    // optionally, the application's check map. A sub-menu: its item.
    void Init(CMenuElementUI* pOwner, STRINGorID xml, POINT point, CPaintManagerUI* pMainPaintManager,
              MenuCheckInfo* pMenuCheckInfo = nullptr, DWORD dwAlignment = eMenuAlignment_Left | eMenuAlignment_Top);

    CMenuUI* GetMenuUI();
    CPaintManagerUI& GetManager() { return m_pm; }
    CMenuElementUI* GetOwnerItem() const { return m_pOwner; }

    void ResizeMenu();
    void ResizeSubMenu();

    LPCWSTR GetWindowClassName() const override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    int Receive(ContextMenuParam param) override;
    void Notify(TNotifyUI& msg) override;
    CControlUI* CreateControl(LPCWSTR pstrClassName) override;

protected:
    void OnFinalMessage(HWND hWnd) override;

    LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnKillFocus(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);

private:
    // Gives the sub-menu's items back to their item, once, and the item the
    // framework focus when asked.
    void ReturnItems(bool bFocus);
    // The item went before its sub-menu: the window forgets it.
    void ForgetOwner();

    POINT m_BasedPoint;
    STRINGorID m_xml;
    CPaintManagerUI m_pm;
    CMenuElementUI* m_pOwner;
    CMenuUI* m_pLayout;
    DWORD m_dwAlignment;
    bool m_bItemsReturned;
    // Opened for an item: the window frees itself at its end.
    bool m_bSubMenu;
};

} // namespace SkinUI
