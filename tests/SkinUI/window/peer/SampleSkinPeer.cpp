// The sample skin as a program of its own, for the display test: it opens
// tests/SkinUI/window/sample/sample_skin.xml as a skin window on the display
// the environment names, and tells on its standard output when the window
// is shown ("ready x y width height") and when a tab button has shown its
// page ("shown <index>"). The tab buttons select the pages; the caption
// buttons work as in every skin window.
#include "SkinUI/control/TabLayoutUI.h"
#include "SkinUI/window/WindowImplBase.h"
#include "SkinUI/window/peer/PeerStartup.h"

#include <layer/Display.h>

#include <cstdio>
#include <string>

using namespace SkinUI;

namespace {

// Posted when a page has been selected, so it is reported once painted.
constexpr UINT kPageShownMessage = WM_APP + 40;

class SampleWindow : public WindowImplBase {
public:
    LPCWSTR GetWindowClassName() const override { return L"KestrovaSampleSkin"; }
    CSkinString GetLayoutFileName() override { return L"sample_skin.xml"; }
    void OnFinalMessage(HWND hWnd) override
    {
        WindowImplBase::OnFinalMessage(hWnd);
        ::PostQuitMessage(0);
    }
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM, BOOL& bHandled) override
    {

        if (uMsg != kPageShownMessage) {
            bHandled = FALSE;
            return 0;
        }
        ::UpdateWindow(m_hWnd);
        win32::FlushDisplay();
        std::printf("shown %d\n", static_cast<int>(wParam));
        std::fflush(stdout);
        bHandled = TRUE;
        return 0;
    }

    void OnTab(TNotifyUI& msg)
    {
        auto* pages = static_cast<CTabLayoutUI*>(m_pm.FindControl(L"pages"));
        const int index = msg.sender->GetName() == L"tab1" ? 1 : 0;
        if (pages && pages->SelectItem(index))
            PostMessageW(kPageShownMessage, static_cast<WPARAM>(index));
    }

    SKIN_DECLARE_MESSAGE_MAP()
};

SKIN_BEGIN_MESSAGE_MAP(SampleWindow, WindowImplBase)
SKIN_ON_CLICK_CTRNAME(L"tab0", &SampleWindow::OnTab)
SKIN_ON_CLICK_CTRNAME(L"tab1", &SampleWindow::OnTab)
SKIN_END_MESSAGE_MAP()

} // namespace

int main(int argc, char** argv)
{
    if (!kestrova::test::UsePeerSkinFolder(argc, argv, "sample_skin.xml"))
        return 2;
    SampleWindow window;
    if (!kestrova::test::ShowPeerWindow(window, L"Kestrova sample", argc, argv))
        return 1;
    CPaintManagerUI::MessageLoop();
    return 0;
}
