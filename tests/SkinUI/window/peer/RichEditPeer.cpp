// The rich edit's group as a program of its own, for the display test: it
// opens tests/SkinUI/window/richedit/richedit_window.xml as a skin window on
// the display the environment names and tells on its standard output what
// a person would see:
//   ready x y width height      the window is shown
//   notes x y width height      the notes edit's text area, on the screen
//   bold x y                    the middle of the "Bold" button
//   text min max bold x y text  the notes changed and are painted: the
//                               selection, whether it is bold, the middle
//                               of the last word and the text (UTF-8)
//   sel min max                 the notes' selection changed and is painted
// The "Bold" button makes the notes' selection bold through the control's
// operation.
#include "SkinUI/control/RichEditUI.h"
#include "SkinUI/window/WindowImplBase.h"
#include "SkinUI/window/peer/PeerStartup.h"


#include <cstdio>
#include <string>

using namespace SkinUI;

namespace {

// Posted so that a change is reported once it is painted.
constexpr UINT kReportTextMessage = WM_APP + 41;
constexpr UINT kReportSelectionMessage = WM_APP + 42;

std::string Utf8(const CSkinString& text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, text.GetLength(), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text, text.GetLength(), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

class RichEditWindow : public WindowImplBase {
public:
    LPCWSTR GetWindowClassName() const override { return L"KestrovaRichEditGroup"; }
    CSkinString GetLayoutFileName() override { return L"richedit_window.xml"; }
    void OnFinalMessage(HWND hWnd) override
    {
        WindowImplBase::OnFinalMessage(hWnd);
        ::PostQuitMessage(0);
    }
    void InitWindow() override
    {
        if (CRichEditUI* notes = Notes())
            notes->SetEventMask(ENM_CHANGE | ENM_SELCHANGE);
    }

    CRichEditUI* Notes() { return static_cast<CRichEditUI*>(m_pm.FindControl(L"richedit_notes")); }

    // Screen coordinates of a point of the client area.
    POINT OnScreen(POINT pt) const
    {
        ::ClientToScreen(m_hWnd, &pt);
        return pt;
    }

    void ReportPlaces()
    {
        CRichEditUI* notes = Notes();
        CControlUI* bold = m_pm.FindControl(L"richedit_bold");
        if (!notes || !bold)
            return;
        const RECT& rc = notes->GetPos();
        const POINT topLeft = OnScreen(POINT{rc.left, rc.top});
        std::printf("notes %d %d %d %d\n", static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
                    static_cast<int>(rc.right - rc.left), static_cast<int>(rc.bottom - rc.top));
        const RECT& rcBold = bold->GetPos();
        const POINT middle = OnScreen(POINT{(rcBold.left + rcBold.right) / 2, (rcBold.top + rcBold.bottom) / 2});
        std::printf("bold %d %d\n", static_cast<int>(middle.x), static_cast<int>(middle.y));
        std::fflush(stdout);
    }

    void ReportText()
    {
        CRichEditUI* notes = Notes();
        if (!notes)
            return;
        const CSkinString text = notes->GetText();
        LONG selMin = 0, selMax = 0;
        notes->GetSel(selMin, selMax);
        int bold = 0;
        if (selMin < selMax) {
            CHARFORMAT2W cf = {};
            const DWORD mask = notes->GetSelectionCharFormat(cf);
            bold = (mask & CFM_BOLD) && (cf.dwEffects & CFE_BOLD) ? 1 : 0;
        }
        // The middle of the last word, between its first and last
        // character's left edges, half a line down.
        const int wordStart = text.ReverseFind(L' ') + 1;
        const int wordEnd = text.GetLength();
        const POINT first = notes->PosFromChar(static_cast<UINT>(wordStart));
        const POINT last = notes->PosFromChar(static_cast<UINT>(wordEnd > 0 ? wordEnd - 1 : 0));
        const POINT middle = OnScreen(POINT{(first.x + last.x) / 2, first.y + 7});
        std::printf("text %d %d %d %d %d %s\n", static_cast<int>(selMin), static_cast<int>(selMax), bold,
                    static_cast<int>(middle.x), static_cast<int>(middle.y), Utf8(text).c_str());
        std::fflush(stdout);
    }

    void ReportSelection()
    {
        CRichEditUI* notes = Notes();
        if (!notes)
            return;
        LONG selMin = 0, selMax = 0;
        notes->GetSel(selMin, selMax);
        std::printf("sel %d %d\n", static_cast<int>(selMin), static_cast<int>(selMax));
        std::fflush(stdout);
    }

    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override
    {
        bHandled = TRUE;
        switch (uMsg) {
        case WM_NOTIFY:
            // The notes' selection moved.
            if (reinterpret_cast<const NMHDR*>(lParam)->code == EN_SELCHANGE)
                PostMessageW(kReportSelectionMessage, 0, 0);
            bHandled = FALSE;
            return 0;
        case kReportTextMessage:
        case kReportSelectionMessage:
            ::UpdateWindow(m_hWnd);
            ::GdiFlush();
            if (uMsg == kReportTextMessage)
                ReportText();
            else
                ReportSelection();
            return 0;
        default:
            bHandled = FALSE;
            (void)wParam;
            return 0;
        }
    }

    void OnTextChanged(TNotifyUI&) { PostMessageW(kReportTextMessage, 0, 0); }

    void OnBold(TNotifyUI&)
    {
        CRichEditUI* notes = Notes();
        if (!notes)
            return;
        CHARFORMAT2W cf = {};
        cf.dwMask = CFM_BOLD;
        cf.dwEffects = CFE_BOLD;
        notes->SetSelectionCharFormat(cf);
    }

    SKIN_DECLARE_MESSAGE_MAP()
};

SKIN_BEGIN_MESSAGE_MAP(RichEditWindow, WindowImplBase)
SKIN_ON_MSGTYPE_CTRNAME(L"textchanged", L"richedit_notes", &RichEditWindow::OnTextChanged)
SKIN_ON_CLICK_CTRNAME(L"richedit_bold", &RichEditWindow::OnBold)
SKIN_END_MESSAGE_MAP()

} // namespace

int main(int argc, char** argv)
{
    if (!kestrova::test::UsePeerSkinFolder(argc, argv, "richedit_window.xml"))
        return 2;
    RichEditWindow window;
    if (!kestrova::test::ShowPeerWindow(window, L"Kestrova rich edit", argc, argv))
        return 1;
    window.ReportPlaces();
    CPaintManagerUI::MessageLoop();
    return 0;
}
