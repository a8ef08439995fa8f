// The gallery: every control of the framework in one window, grouped by
// kind, from the skin beside the program (gallery_skin/gallery.xml) or from
// the folder given as the first argument. It tells on its standard output
// when the window is shown ("ready x y width height") and what the controls
// report ("click name", "selectchanged name", "valuechanged name value",
// "textchanged name text", "link name index", "setfocus name"), and the
// item chosen from the menu button's context menu with its check state
// ("menuopen x y width height" when it opens, "menuclick name 0|1" when an
// item is chosen), so a test can follow it.
#include "SkinUI/control/LabelUI.h"
#include "SkinUI/control/MenuWnd.h"
#include "SkinUI/control/SliderUI.h"
#include "SkinUI/control/TextUI.h"
#include "SkinUI/window/WindowImplBase.h"

#include <cstdio>
#include <memory>
#include <string>

using namespace SkinUI;

namespace {

std::string Narrow(const CSkinString& text)
{
    std::string out;
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size > 1) {
        out.resize(static_cast<size_t>(size));
        ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
        out.resize(static_cast<size_t>(size - 1));
    }
    return out;
}

class GalleryWindow : public WindowImplBase {
public:
    LPCWSTR GetWindowClassName() const override { return L"KestrovaGallery"; }
    CSkinString GetLayoutFileName() override { return L"gallery.xml"; }
    void OnFinalMessage(HWND hWnd) override
    {
        WindowImplBase::OnFinalMessage(hWnd);
        ::PostQuitMessage(0);
    }
    void Notify(TNotifyUI& msg) override
    {
        const std::string name = msg.sender ? Narrow(msg.sender->GetName()) : std::string();
        if (msg.type == L"click" || msg.type == L"selectchanged" || msg.type == L"setfocus") {
            Tell(Narrow(msg.type) + " " + name);
        } else if (msg.type == L"valuechanged") {
            auto* slider = static_cast<CSliderUI*>(msg.sender->GetInterface(L"Slider"));
            Tell("valuechanged " + name + " " + std::to_string(slider ? slider->GetValue() : 0));
        } else if (msg.type == L"textchanged") {
            Tell("textchanged " + name + " " + Narrow(msg.sender->GetText()));
        } else if (msg.type == L"link") {
            Tell("link " + name + " " + std::to_string(msg.wParam));
        } else if (msg.type == L"menu" && name == "menubtn") {
            OpenMenu();
        }
        WindowImplBase::Notify(msg);
    }
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override
    {
        if (uMsg == WM_MENUCLICK) {
            // The chosen item's name is the gallery's to free.
            auto* pName = reinterpret_cast<CSkinString*>(wParam);
            Tell("menuclick " + Narrow(*pName) + " " + std::to_string(lParam));
            delete pName;
            bHandled = TRUE;
            return 0;
        }
        return WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
    }

private:
    // Opens the context menu at the pointer, below and right of it. The
    // window keeps the menu object; the menu keeps its check marks here.
    void OpenMenu()
    {
        POINT pt = {0, 0};
        ::GetCursorPos(&pt);
        m_menu = std::make_unique<CMenuWnd>();
        m_menu->Init(nullptr, STRINGorID(L"menu.xml"), pt, &m_pm, &m_menuChecks);
        RECT rc = {0, 0, 0, 0};
        ::GetWindowRect(m_menu->GetHWND(), &rc);
        Tell("menuopen " + std::to_string(rc.left) + " " + std::to_string(rc.top) + " " +
             std::to_string(rc.right - rc.left) + " " + std::to_string(rc.bottom - rc.top));
    }

    std::unique_ptr<CMenuWnd> m_menu;
    MenuCheckInfo m_menuChecks;

    static void Tell(const std::string& line)
    {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const int x = argc > 3 ? std::stoi(argv[2]) : 40;
    const int y = argc > 3 ? std::stoi(argv[3]) : 30;
    CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
    if (argc > 1) {
        const std::string folder = argv[1];
        CPaintManagerUI::SetResourcePath(std::wstring(folder.begin(), folder.end()).c_str());
    } else {
        CPaintManagerUI::SetResourcePath(CPaintManagerUI::GetInstancePath() + L"gallery_skin");
    }

    // Created without a size, as skin windows are: the skin sizes it.
    GalleryWindow window;
    if (!window.Create(nullptr, L"Kestrova gallery", WS_POPUP | WS_CAPTION, 0, 0, 0, 0, 0))
        return 1;
    ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    window.ShowWindow(true, true);
    ::UpdateWindow(window);
    RECT rc = {0, 0, 0, 0};
    ::GetWindowRect(window, &rc);
    std::printf("ready %d %d %d %d\n", static_cast<int>(rc.left), static_cast<int>(rc.top),
                static_cast<int>(rc.right - rc.left), static_cast<int>(rc.bottom - rc.top));
    std::fflush(stdout);
    CPaintManagerUI::MessageLoop();
    CPaintManagerUI::Term();
    return 0;
}
