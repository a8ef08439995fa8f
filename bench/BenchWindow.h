// For the framework's benchmarks: a window whose messages go through its
// paint manager, as a skin window's do.
#pragma once

#include "SkinUI/window/PaintManagerUI.h"
#include "SkinUI/window/WindowWnd.h"

namespace kestrova::bench {

class BenchWindow : public SkinUI::CWindowWnd {
public:
    explicit BenchWindow(LPCWSTR className) : m_className(className) {}
    LPCWSTR GetWindowClassName() const override { return m_className; }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (uMsg == WM_CREATE)
            pm.Init(m_hWnd);
        LRESULT lRes = 0;
        if (pm.GetPaintWindow() && pm.MessageHandler(uMsg, wParam, lParam, lRes))
            return lRes;
        return SkinUI::CWindowWnd::HandleMessage(uMsg, wParam, lParam);
    }
    SkinUI::CPaintManagerUI pm;

private:
    LPCWSTR m_className;
};

} // namespace kestrova::bench
