// The gallery: every control of the framework in one window, grouped by
// kind, from the skin beside the program (gallery_skin/gallery.xml) or from
// the folder given as the first argument. It tells on its standard output
// when the window is shown ("ready x y width height") and what the controls
// report ("click name", "selectchanged name", "valuechanged name value",
// "textchanged name text", "link name index", "date name text" when a date
// field gives up the focus), so a test can follow it. When a date field's
// calendar drops down it tells where, on the screen, the 15th of the month
// shown is ("calendar x y yyyy-mm-dd").
#include "SkinUI/control/DateTimeUI.h"
#include "SkinUI/control/LabelUI.h"
#include "SkinUI/control/SliderUI.h"
#include "SkinUI/control/TextUI.h"
#include "SkinUI/window/WindowImplBase.h"

#include <commctrl.h>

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
        } else if (msg.type == L"killfocus" && msg.sender && msg.sender->GetInterface(L"DateTime")) {
            Tell("date " + name + " " + Narrow(msg.sender->GetText()));
        }
        WindowImplBase::Notify(msg);
    }

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (uMsg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == DTN_DROPDOWN)
            TellCalendar(reinterpret_cast<NMHDR*>(lParam)->hwndFrom);
        return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
    }

private:
    // Finds the 15th of the month the calendar shows by asking it, and
    // tells its place on the screen.
    static void TellCalendar(HWND hPicker)
    {
        HWND hCalendar = reinterpret_cast<HWND>(::SendMessageW(hPicker, DTM_GETMONTHCAL, 0, 0));
        RECT rc = {0, 0, 0, 0};
        ::GetClientRect(hCalendar, &rc);
        for (int y = 0; y < rc.bottom; ++y) {
            for (int x = 0; x < rc.right; ++x) {
                MCHITTESTINFO info = {};
                info.cbSize = MCHITTESTINFO_V1_SIZE;
                info.pt = POINT{x, y};
                ::SendMessageW(hCalendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
                if (info.uHit == MCHT_CALENDARDATE && info.st.wDay == 15) {
                    // The middle of the cell: the first point found is its
                    // top-left corner.
                    POINT pt = {x + 8, y + 6};
                    ::ClientToScreen(hCalendar, &pt);
                    char date[32];
                    std::snprintf(date, sizeof date, "%04d-%02d-%02d", info.st.wYear, info.st.wMonth, info.st.wDay);
                    Tell("calendar " + std::to_string(pt.x) + " " + std::to_string(pt.y) + " " + date);
                    return;
                }
            }
        }
    }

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
