// The gallery: every control of the framework in one window, grouped by
// kind, from the skin beside the program (gallery_skin/gallery.xml) or from
// the folder given as the first argument. It tells on its standard output
// when the window is shown ("ready x y width height") and what the controls
// report ("click name", "selectchanged name", "valuechanged name value",
// "textchanged name text", "link name index"), so a test can follow it.
// With --dump-tree (before the other arguments) it also prints its control
// tree once shown, one line a control ("control depth class name left top
// right bottom visible enabled text", text being 1 when the control draws
// text), so the same skin can be compared on two platforms.
#include "SkinUI/control/ContainerUI.h"
#include "SkinUI/control/LabelUI.h"
#include "SkinUI/control/SliderUI.h"
#include "SkinUI/control/TextUI.h"
#include "SkinUI/window/WindowImplBase.h"

#include <cstdio>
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

// Whether the control draws text of its own: its text, or an edit box's tip
// or masked characters.
bool DrawsText(CControlUI* control)
{
    return !control->GetText().IsEmpty() || control->GetInterface(L"Edit") != nullptr;
}

// Prints the tree under control, depth first.
void DumpTree(CControlUI* control, int depth)
{
    const RECT& rc = control->GetPos();
    const std::string name = Narrow(control->GetName());
    std::printf("control %d %s %s %d %d %d %d %d %d %d\n", depth, Narrow(control->GetClass()).c_str(),
                name.empty() ? "-" : name.c_str(), static_cast<int>(rc.left), static_cast<int>(rc.top),
                static_cast<int>(rc.right), static_cast<int>(rc.bottom), control->IsVisible() ? 1 : 0,
                control->IsEnabled() ? 1 : 0, DrawsText(control) ? 1 : 0);
    if (auto* container = static_cast<IContainerUI*>(control->GetInterface(L"IContainer")))
        for (int i = 0; i < container->GetCount(); ++i)
            DumpTree(container->GetItemAt(i), depth + 1);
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
        if (msg.type == L"click" || msg.type == L"selectchanged") {
            Tell(Narrow(msg.type) + " " + name);
        } else if (msg.type == L"valuechanged") {
            auto* slider = static_cast<CSliderUI*>(msg.sender->GetInterface(L"Slider"));
            Tell("valuechanged " + name + " " + std::to_string(slider ? slider->GetValue() : 0));
        } else if (msg.type == L"textchanged") {
            Tell("textchanged " + name + " " + Narrow(msg.sender->GetText()));
        } else if (msg.type == L"link") {
            Tell("link " + name + " " + std::to_string(msg.wParam));
        }
        WindowImplBase::Notify(msg);
    }

    CControlUI* Root() { return m_pm.GetRoot(); }

private:
    static void Tell(const std::string& line)
    {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char** argv)
{
    bool dumpTree = false;
    if (argc > 1 && std::string(argv[1]) == "--dump-tree") {
        dumpTree = true;
        --argc;
        ++argv;
    }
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
    if (dumpTree && window.Root()) {
        DumpTree(window.Root(), 0);
        std::printf("tree end\n");
    }
    std::fflush(stdout);
    CPaintManagerUI::MessageLoop();
    CPaintManagerUI::Term();
    return 0;
}
