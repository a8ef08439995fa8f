// The fixture of the web view host's tests: a real headless window of the
// layer at a known place on the screen, whose paint manager holds a tree
// with one web view control floating at a known rectangle, and helpers to
// write pages and read what the window shows.
#pragma once

#include "ViewRecorder.h"
#include "support/SkinWindow.h"
#include "support/TempDir.h"

#include "SkinUI/control/ContainerUI.h"
#include "webview/WbkWebkitUI.h"
#include "webview/WbkWebkitWnd.h"

#include <wbk.h>

#include <string>

namespace kestrova::test {

class WebkitHostTest : public SkinWindowTest {
protected:
    // The parent's client area on the screen, and the control inside it.
    static constexpr RECT kParentOnScreen = {100, 50, 400, 290};
    static constexpr RECT kControlRect = {20, 30, 220, 180};

    void SetUp() override;
    void TearDown() override;

    // Makes the parent window and its tree, and runs the first layout.
    void MakeHost();

    // The web view's native window, or null when there is none.
    HWND Child() const;

    // Writes a page into the test's folder and answers its Windows path.
    std::wstring WritePage(const std::string& name, const std::string& html);

    // What the parent window shows at a client point, as 0xRRGGBB.
    uint32_t ShownAt(int x, int y) const { return m_window.PixelAt(x, y); }

    SkinTestWindow m_window;
    SkinUI::CContainerUI* m_root = nullptr;
    SkinUI::CWbkWebkitUI* m_control = nullptr;
    TempDir m_pages{"webview_pages"};
};

} // namespace kestrova::test
