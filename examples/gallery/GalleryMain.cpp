// The gallery: every control of the framework in one window, grouped by
// kind, from the skin beside the program (gallery_skin/gallery.xml) or from
// the folder given as the first argument, placed at the second and third
// arguments and, with a fourth and fifth, sized to them. It fills its report
// view with a few hundred rows, as a program fills a list from its data.
//
// It tells on its standard output what a person would see, so that a test
// can follow it:
//   ready x y width height          the window is shown
//   place name x y width height     where a named control shows on the
//                                   screen, cut to its ancestors; a tree
//                                   node's folder button and check box are
//                                   "node/folder" and "node/check"
//   placed                          the places told after a change are all
//                                   told (they follow each line below)
//   click name, selectchanged name, valuechanged name value,
//   textchanged name text, link name index,
//   itemselect name index text      a list or combo box selected a row
//   dropdown name                   a combo box opened its list
//   setfocus name                   a control took the focus
//   expand node 0|1, check node 0|1 a tree node's folder or check box
//   menuopen x y width height       the caption's menu button opened its
//                                   context menu
//   menuclick name 0|1              an item of the menu was chosen, with
//                                   its check state
//   date name text                  a date field gave up the focus
//   calendar x y yyyy-mm-dd left top width height
//                                   a date field's calendar dropped down
//                                   where the last four say on the
//                                   screen; a day of the month it shows,
//                                   neither the chosen day nor today (the
//                                   15th, 16th or 17th), is at (x, y)
//
// With --dump-tree (before the other arguments) it also prints its control
// tree once shown (ControlTreeDump.h), so the same skin can be compared on
// two platforms.
#include "SkinUI/control/CheckBoxUI.h"
#include "SkinUI/control/ComboUI.h"
#include "SkinUI/control/ContainerUI.h"
#include "SkinUI/control/DateTimeUI.h"
#include "SkinUI/control/LabelUI.h"
#include "SkinUI/control/ListTextElementUI.h"
#include "SkinUI/control/ListUI.h"
#include "SkinUI/control/MenuWnd.h"
#include "SkinUI/control/RichEditUI.h"
#include "SkinUI/control/SliderUI.h"
#include "SkinUI/control/TextUI.h"
#include "SkinUI/control/TreeNodeUI.h"
#include "SkinUI/window/WindowImplBase.h"

#include "ControlTreeDump.h"

#include <commctrl.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace SkinUI;

namespace {

// Posted so that places are told once the change that moved them is laid
// out and painted.
constexpr UINT kTellPlacesMessage = WM_APP + 51;
constexpr int kReportRows = 300;

void Tell(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

CTreeNodeUI* NodeOfPart(CControlUI* pPart)
{
    CControlUI* pRow = pPart ? pPart->GetParent() : nullptr;
    CControlUI* pNode = pRow ? pRow->GetParent() : nullptr;
    return pNode ? static_cast<CTreeNodeUI*>(pNode->GetInterface(L"TreeNode")) : nullptr;
}

// Tells where the control shows on the screen: its rectangle cut to those of
// its ancestors; nothing when none of it shows.
void TellPlace(const std::string& name, CControlUI* pControl)
{
    RECT rc = pControl->GetPos();
    for (CControlUI* pAncestor = pControl->GetParent(); pAncestor; pAncestor = pAncestor->GetParent())
        if (!::IntersectRect(&rc, &rc, &pAncestor->GetPos()))
            return;
    if (::IsRectEmpty(&rc) || !pControl->GetManager())
        return;
    POINT pt = {rc.left, rc.top};
    ::ClientToScreen(pControl->GetManager()->GetPaintWindow(), &pt);
    Tell("place " + name + " " + std::to_string(pt.x) + " " + std::to_string(pt.y) + " " +
         std::to_string(rc.right - rc.left) + " " + std::to_string(rc.bottom - rc.top));
}

CControlUI* CALLBACK TellNamedPlace(CControlUI* pControl, LPVOID)
{
    const std::string name = Utf8(pControl->GetName());
    if (name.empty())
        return nullptr;
    TellPlace(name, pControl);
    if (auto* pNode = static_cast<CTreeNodeUI*>(pControl->GetInterface(L"TreeNode"))) {
        TellPlace(name + "/folder", pNode->GetFolderButton());
        TellPlace(name + "/check", pNode->GetCheckBox());
    }
    return nullptr;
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

    void InitWindow() override
    {
        if (auto* notes = static_cast<CRichEditUI*>(m_pm.FindControl(L"richedit_notes")))
            notes->SetEventMask(ENM_CHANGE);
        auto* report = static_cast<CListUI*>(m_pm.FindControl(L"report"));
        if (!report)
            return;
        static const wchar_t* const kVersions[] = {L"2.0", L"3.0", L"3.5", L"4.0", L"4.5", L"4.6"};
        for (int i = 0; i < kReportRows; ++i) {
            auto* row = new CListTextElementUI;
            row->SetName((L"report_row" + std::to_wstring(i)).c_str());
            // A fixed height, not the font's: the gallery is compared with
            // itself on other platforms, whose fonts differ.
            row->SetFixedHeight(24);
            report->Add(row);
            const std::wstring version = std::wstring(L".NET ") + kVersions[i % 6] + L" #" + std::to_wstring(i);
            row->SetText(0, version.c_str());
            row->SetText(1, i % 3 == 0 ? L"installed" : L"missing");
            row->SetText(2, (std::to_wstring(20 + (i * 37) % 80) + L" MB").c_str());
        }
    }

    // Tells the places of every named control that shows, in this window and
    // in the pop-ups open over it.
    void TellPlaces()
    {
        // An open combo box's items are laid out in its pop-up, which has
        // a manager of its own.
        ::UpdateWindow(m_hWnd);
        if (auto* combo = static_cast<CComboUI*>(m_pm.FindControl(L"combo")))
            if (combo->GetCount() > 0 && combo->GetItemAt(0)->GetManager() != &m_pm)
                ::UpdateWindow(combo->GetItemAt(0)->GetManager()->GetPaintWindow());
        if (CControlUI* root = m_pm.GetRoot())
            root->FindControl(TellNamedPlace, nullptr, FindVisibleOnly);
        Tell("placed");
    }

    void Notify(TNotifyUI& msg) override
    {
        const std::string name = msg.sender ? Utf8(msg.sender->GetName()) : std::string();
        if (msg.type == L"click") {
            Tell("click " + name);
            if (name == "richedit_bold")
                MakeNotesBold();
        } else if (msg.type == L"selectchanged") {
            if (CTreeNodeUI* node = NodeOfPart(msg.sender)) {
                const bool folder = msg.sender == node->GetFolderButton();
                const bool on = static_cast<COptionUI*>(msg.sender)->IsSelected();
                Tell(std::string(folder ? "expand " : "check ") + Utf8(node->GetName()) + (on ? " 1" : " 0"));
            } else {
                Tell("selectchanged " + name);
            }
        } else if (msg.type == L"valuechanged") {
            auto* slider = static_cast<CSliderUI*>(msg.sender->GetInterface(L"Slider"));
            Tell("valuechanged " + name + " " + std::to_string(slider ? slider->GetValue() : 0));
        } else if (msg.type == L"textchanged") {
            Tell("textchanged " + name + " " + Utf8(msg.sender->GetText()));
        } else if (msg.type == L"link") {
            Tell("link " + name + " " + std::to_string(msg.wParam));
        } else if (msg.type == L"itemselect") {
            Tell("itemselect " + name + " " + std::to_string(msg.wParam) + " " + SelectedText(msg.sender));
        } else if (msg.type == L"dropdown") {
            Tell("dropdown " + name);
        } else if (msg.type == L"setfocus") {
            Tell("setfocus " + name);
        } else if (msg.type == L"menu" && name == "menubtn") {
            OpenMenu();
        } else if (msg.type == L"killfocus" && msg.sender && msg.sender->GetInterface(L"DateTime")) {
            Tell("date " + name + " " + Utf8(msg.sender->GetText()));
        }
        if (msg.type != L"windowinit" && msg.type != L"timer" && msg.type != L"setfocus" && msg.type != L"killfocus")
            PostMessageW(kTellPlacesMessage, 0, 0);
        WindowImplBase::Notify(msg);
    }

    CControlUI* Root() { return m_pm.GetRoot(); }

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (uMsg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == DTN_DROPDOWN)
            TellCalendar(reinterpret_cast<NMHDR*>(lParam)->hwndFrom);
        return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
    }

    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override
    {
        if (uMsg == WM_MENUCLICK) {
            // The chosen item's name is the gallery's to free.
            auto* pName = reinterpret_cast<CSkinString*>(wParam);
            Tell("menuclick " + Utf8(*pName) + " " + std::to_string(lParam));
            delete pName;
            bHandled = TRUE;
            return 0;
        }
        if (uMsg != kTellPlacesMessage) {
            bHandled = FALSE;
            return 0;
        }
        // Many changes may have asked; the places are told once for all.
        MSG pending;
        while (::PeekMessageW(&pending, m_hWnd, kTellPlacesMessage, kTellPlacesMessage, PM_REMOVE)) {
        }
        TellPlaces();
        return 0;
    }

private:
    // Finds a day in the middle of the month the calendar shows by asking
    // it, and tells its place on the screen. The chosen day and today are
    // drawn apart from the others, so the day told is neither.
    static void TellCalendar(HWND hPicker)
    {
        HWND hCalendar = reinterpret_cast<HWND>(::SendMessageW(hPicker, DTM_GETMONTHCAL, 0, 0));
        SYSTEMTIME chosen = {}, today = {};
        ::SendMessageW(hCalendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&chosen));
        ::SendMessageW(hCalendar, MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(&today));
        WORD wDay = 15;
        while (wDay == chosen.wDay || wDay == today.wDay)
            ++wDay;
        RECT rc = {0, 0, 0, 0};
        ::GetClientRect(hCalendar, &rc);
        for (int y = 0; y < rc.bottom; ++y) {
            for (int x = 0; x < rc.right; ++x) {
                MCHITTESTINFO info = {};
                info.cbSize = MCHITTESTINFO_V1_SIZE;
                info.pt = POINT{x, y};
                ::SendMessageW(hCalendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
                if (info.uHit == MCHT_CALENDARDATE && info.st.wDay == wDay) {
                    // The middle of the cell: the first point found is its
                    // top-left corner.
                    POINT pt = {x + 8, y + 6};
                    ::ClientToScreen(hCalendar, &pt);
                    char date[32];
                    std::snprintf(date, sizeof date, "%04d-%02d-%02d", info.st.wYear, info.st.wMonth, info.st.wDay);
                    RECT rcWindow = {0, 0, 0, 0};
                    ::GetWindowRect(hCalendar, &rcWindow);
                    Tell("calendar " + std::to_string(pt.x) + " " + std::to_string(pt.y) + " " + date + " " +
                         std::to_string(rcWindow.left) + " " + std::to_string(rcWindow.top) + " " +
                         std::to_string(rcWindow.right - rcWindow.left) + " " +
                         std::to_string(rcWindow.bottom - rcWindow.top));
                    return;
                }
            }
        }
    }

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

    // The text a list or combo box shows for its selected row: the combo's
    // face, or the first column of the report's row.
    static std::string SelectedText(CControlUI* sender)
    {
        if (auto* combo = static_cast<CComboUI*>(sender->GetInterface(L"Combo")))
            return Utf8(combo->GetText());
        auto* list = static_cast<CListUI*>(sender->GetInterface(L"List"));
        if (!list || list->GetCurSel() < 0)
            return std::string();
        auto* row = static_cast<CListTextElementUI*>(list->GetItemAt(list->GetCurSel())->GetInterface(L"ListTextElement"));
        return row ? Utf8(row->GetText(0)) : std::string();
    }

    void MakeNotesBold()
    {
        auto* notes = static_cast<CRichEditUI*>(m_pm.FindControl(L"richedit_notes"));
        if (!notes)
            return;
        CHARFORMAT2W cf = {};
        cf.dwMask = CFM_BOLD;
        cf.dwEffects = CFE_BOLD;
        notes->SetSelectionCharFormat(cf);
    }

    std::unique_ptr<CMenuWnd> m_menu;
    MenuCheckInfo m_menuChecks;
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

    // Created without a size, as skin windows are: the skin sizes it, unless
    // a size is given.
    GalleryWindow window;
    if (!window.Create(nullptr, L"Kestrova gallery", WS_POPUP | WS_CAPTION, 0, 0, 0, 0, 0))
        return 1;
    if (argc > 5)
        ::SetWindowPos(window, nullptr, x, y, std::stoi(argv[4]), std::stoi(argv[5]), SWP_NOZORDER);
    else
        ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    window.ShowWindow(true, true);
    ::UpdateWindow(window);
    RECT rc = {0, 0, 0, 0};
    ::GetWindowRect(window, &rc);
    std::printf("ready %d %d %d %d\n", static_cast<int>(rc.left), static_cast<int>(rc.top),
                static_cast<int>(rc.right - rc.left), static_cast<int>(rc.bottom - rc.top));
    std::fflush(stdout);
    if (dumpTree)
        DumpControlTree(window, window.Root());
    window.TellPlaces();
    CPaintManagerUI::MessageLoop();
    CPaintManagerUI::Term();
    return 0;
}
