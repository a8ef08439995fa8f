// The sample skin as a program of its own, for the display test and for the
// check beside Wine: it opens tests/SkinUI/window/sample/sample_skin.xml as a
// skin window on the display the environment names, and tells on its
// standard output when the window is shown ("ready x y width height") and
// when a tab button has shown its page ("shown <index>"). The tab buttons
// select the pages; the caption buttons work as in every skin window.
//
// With --dump-tree (before the other arguments) it also prints its control
// tree once shown (examples/gallery/ControlTreeDump.h).
#include "SkinUI/control/TabLayoutUI.h"
#include "SkinUI/window/WindowImplBase.h"
#include "SkinUI/window/peer/PeerStartup.h"

#include "examples/gallery/ControlTreeDump.h"

#include <cstdio>
#include <cstring>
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
        ::GdiFlush();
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

    CControlUI* Root() { return m_pm.GetRoot(); }

    SKIN_DECLARE_MESSAGE_MAP()
};

SKIN_BEGIN_MESSAGE_MAP(SampleWindow, WindowImplBase)
SKIN_ON_CLICK_CTRNAME(L"tab0", &SampleWindow::OnTab)
SKIN_ON_CLICK_CTRNAME(L"tab1", &SampleWindow::OnTab)
SKIN_END_MESSAGE_MAP()

} // namespace

int main(int argc, char** argv)
{
    const bool dumpTree = argc > 1 && std::strcmp(argv[1], "--dump-tree") == 0;
    if (dumpTree) {
        --argc;
        ++argv;
    }
    if (!kestrova::test::UsePeerSkinFolder(argc, argv, "sample_skin.xml"))
        return 2;
    SampleWindow window;
    if (!kestrova::test::ShowPeerWindow(window, L"Kestrova sample", argc, argv))
        return 1;
    if (dumpTree)
        DumpControlTree(window, window.Root());
    CPaintManagerUI::MessageLoop();
    return 0;
}
