// The pop-up of a combo box: a borderless tool window with its own paint
// manager, sharing the combo's resources, that shows the combo's items in
// a scrolling vertical layout. Enter, a click on an item, or the focus
// leaving closes it; Escape closes it and restores the selection it opened
// with. It frees itself after its window's last message.
#pragma once

#include "SkinUI/window/NotifyUI.h"
#include "SkinUI/window/PaintManagerUI.h"
#include "SkinUI/window/WindowWnd.h"

namespace SkinUI {

class CComboUI;
class CVerticalLayoutUI;

class CComboWnd final : public CWindowWnd, public INotifyUI {
public:
    // Places, creates and shows the pop-up for the combo.
    void ShowDropDown(CComboUI* pOwner);
    // Scrolls the item at the index into view.
    void RevealItem(int iIndex);
    void ScrollDropDown(int dx, int dy);

    LPCWSTR GetWindowClassName() const override;
    UINT GetClassStyle() const override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void Notify(TNotifyUI& msg) override;

    // The layout that shows the items.
    CVerticalLayoutUI* GetLayout() const { return m_pLayout; }
    CPaintManagerUI& GetManager() { return m_pm; }

protected:
    void OnFinalMessage(HWND hWnd) override;

private:
    // Gives the combo its items back, once.
    void ReturnItems();

    CPaintManagerUI m_pm;
    CComboUI* m_pOwner = nullptr;
    CVerticalLayoutUI* m_pLayout = nullptr;
    int m_iOldSel = -1;
    bool m_bItemsReturned = false;
};

} // namespace SkinUI
