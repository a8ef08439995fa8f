/*
 * Builds the web view fixture's host and cleans it up: SetUp starts the engine with an empty call
 * log, MakeHost shows a popup parent whose grey container holds one floating control, and TearDown
 * destroys the parent before the base teardown, then checks that every view is gone.
 */
#include "WebkitHost.h"

#include <layer/PathMapping.h>

namespace kestrova::test {

void WebkitHostTest::SetUp()
{
    SkinWindowTest::SetUp();
    wbkInit();
    // Cleared after wbkInit, so the log holds only this test's calls.
    ViewCalls().clear();
}

void WebkitHostTest::TearDown()
{
    // The parent takes its child window with it; the tree goes with the
    // paint manager.
    if (::IsWindow(m_window))
        ::DestroyWindow(m_window);
    SkinWindowTest::TearDown();
    EXPECT_EQ(LiveViewCount(), 0) << "every view is released with its window";
}

void WebkitHostTest::MakeHost()
{
    const RECT& rc = kParentOnScreen;
    ASSERT_NE(m_window.Create(nullptr, L"web view host", WS_POPUP, 0, rc.left, rc.top,
                              rc.right - rc.left, rc.bottom - rc.top),
              nullptr);
    ::ShowWindow(m_window, SW_SHOWNOACTIVATE);
    m_root = new SkinUI::CContainerUI;
    // This is the grey that the tests read as 0x808080 wherever the control does not cover the
    // parent.
    m_root->SetBkColor(0xFF808080);
    m_control = new SkinUI::CWbkWebkitUI;
    m_control->SetAttribute(L"float", L"true");
    // This is the same rectangle as kControlRect, which the tests' screen and client point sums
    // rely on.
    m_control->SetAttribute(L"pos", L"20,30,220,180");
    m_root->Add(m_control);
    m_window.pm.AttachDialog(m_root);
    ::UpdateWindow(m_window);
}

HWND WebkitHostTest::Child() const
{
    SkinUI::CWbkWebkitWnd* window = m_control ? m_control->GetWebkitWindow() : nullptr;
    return window ? window->GetHWND() : nullptr;
}

std::wstring WebkitHostTest::WritePage(const std::string& name, const std::string& html)
{
    std::string path = m_pages.File(name);
    WriteFileBytes(path, html);
    std::string windows = win32::UnmapLinuxPath(path);
    return std::wstring(windows.begin(), windows.end());
}

} // namespace kestrova::test
