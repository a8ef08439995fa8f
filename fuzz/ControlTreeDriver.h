// Plays a byte string as a user and an application acting on a small
// control tree in a real window of the layer: mouse, keys, Tab and Alt
// shortcuts, timers, focus, sizes, paints, notifications sent at once or
// queued, controls removed from their own handlers, trees replaced,
// attributes, the caret, option groups, layered painting, and a real rich
// edit's operations with the input's text, positions and formats.
//
// Shared by the fuzz target and the test that replays its inputs. Every
// control the driver acts on is looked up in the live tree first, so the
// driver itself never holds a control that may be gone.
#pragma once

#include "SkinUI/control/ContainerUI.h"
#include "SkinUI/control/ControlUI.h"
#include "SkinUI/control/CheckBoxUI.h"
#include "SkinUI/control/ComboUI.h"
#include "SkinUI/control/ComboWnd.h"
#include "SkinUI/control/ListTextElementUI.h"
#include "SkinUI/control/ListUI.h"
#include "SkinUI/control/RichEditUI.h"
#include "SkinUI/control/TreeNodeUI.h"
#include "SkinUI/control/TreeViewUI.h"
#include "SkinUI/window/CaretOwnerUI.h"
#include "SkinUI/window/DialogBuilder.h"
#include "SkinUI/window/PaintManagerUI.h"
#include "SkinUI/window/WindowWnd.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrova::fuzz {

// A control with the flags and classes the manager treats specially.
class DriverControl : public SkinUI::CControlUI, public SkinUI::ICaretOwnerUI {
public:
    DriverControl(UINT flags, LPCWSTR className) : m_flags(flags), m_class(className) {}
    LPCWSTR GetClass() const override { return m_class.c_str(); }
    UINT GetControlFlags() const override { return m_flags; }
    DWORD GetTextColor() override { return 0xFF102030; }
    bool IsWantTab() override { return (m_flags & 0x100) != 0; }
    void DoPostPaint(HDC hDC, const RECT&) override { PaintBorder(hDC); }

private:
    UINT m_flags;
    std::wstring m_class;
};

// Reads the input byte by byte; past the end it reads zeros.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_at < m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    int Coordinate() { return static_cast<int>(Byte()) - 16; }
    std::wstring Text(size_t maxLength)
    {
        size_t length = Byte() % (maxLength + 1);
        std::wstring text;
        for (size_t i = 0; i < length; ++i) {
            uint8_t ch = Byte();
            // Mostly the characters attribute lists are made of.
            static const wchar_t kAlphabet[] = L"=\" ,#0123456789abcdefFtruesizposwhtnamebkcolorfloat-<>";
            text += ch < 200 ? kAlphabet[ch % (sizeof(kAlphabet) / sizeof(wchar_t) - 1)] : static_cast<wchar_t>(ch);
        }
        return text;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

class DriverWindow : public SkinUI::CWindowWnd, public SkinUI::INotifyUI {
public:
    // Destroys the window while the member pm still exists, since the destructor body runs before
    // members are destroyed, so the manager still handles the window's last messages.
    ~DriverWindow()
    {
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
    }
    LPCWSTR GetWindowClassName() const override { return L"KestrovaFuzzWindow"; }
    // Lets the window class receive double-click messages from real mouse input as well as the
    // ones the driver sends.
    UINT GetClassStyle() const override { return CS_DBLCLKS; }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        // The manager is bound to the window on WM_CREATE. Messages that come before it, and any
        // after a failed init, skip the manager because GetPaintWindow is still null.
        if (uMsg == WM_CREATE)
            pm.Init(m_hWnd);
        LRESULT lRes = 0;
        if (pm.GetPaintWindow() && pm.MessageHandler(uMsg, wParam, lParam, lRes))
            return lRes;
        // The window stays for the whole input.
        if (uMsg == WM_CLOSE)
            return 0;
        return SkinUI::CWindowWnd::HandleMessage(uMsg, wParam, lParam);
    }

    // Every notification's sender is read, so a dangling one shows at once;
    // some notifications remove their sender, as a close button's handler
    // removes a page.
    void Notify(SkinUI::TNotifyUI& msg) override
    {
        // Operations 11 and 12 can pick no control, so notifications may arrive without a sender.
        if (!msg.sender)
            return;
        const SkinUI::CSkinString name = msg.sender->GetName();
        // Both a "remove" notification and a timer notification for the control named "t" take the
        // sender out of its parent, from inside the manager's own dispatch.
        if (msg.type == L"remove" || (msg.type == L"timer" && name == L"t")) {
            auto* parent = msg.sender->GetParent();
            if (parent && parent->GetInterface(L"IContainer"))
                static_cast<SkinUI::CContainerUI*>(parent->GetInterface(L"Container"))->Remove(msg.sender);
        }
    }

    // Public so the free functions below can drive it. It is usable only after Create has sent
    // WM_CREATE.
    SkinUI::CPaintManagerUI pm;
};

// A small tree: tab stops, a label with a shortcut, a floating control, a
// nested container, a control that asks for cursors, two that answer to
// a rich edit's class, and a real rich edit.
inline SkinUI::CContainerUI* BuildTree(ByteReader& in)
{
    using namespace SkinUI;
    auto* root = new CContainerUI;
    // The first byte the tree reads comes after the whole tree is built, so building takes exactly
    // one input byte.
    root->ApplyAttributeList(L"name=\"root\" bkcolor=\"#FFFFFFFF\" inset=\"2,2,2,2\"");
    auto* inner = new CContainerUI;
    inner->ApplyAttributeList(L"name=\"inner\" float=\"true\" pos=\"100,10,200,90\" bkcolor=\"#80FF0000\" "
                              L"bordersize=\"1\" bordercolor=\"#FF000000\" borderround=\"4,4\"");
    root->Add(inner);
    // Each entry becomes a DriverControl with the given flags and class name, its attributes
    // applied, and is added to the given parent.
    const struct {
        UINT flags;
        LPCWSTR className;
        LPCWSTR attributes;
        CContainerUI* parent;
    } controls[] = {
        {ControlFlagTabStop, L"ButtonUI", L"name=\"a\" float=\"true\" pos=\"0,0,40,40\" tooltip=\"tip<n>a\"", root},
        {0, L"LabelUI", L"name=\"label\" float=\"true\" pos=\"40,0,80,20\" shortcut=\"n\"", root},
        {ControlFlagTabStop | ControlFlagCursor, L"EditUI", L"name=\"b\" float=\"true\" pos=\"-50,-50,-10,-10\"",
         root},
        {ControlFlagTabStop, L"RichEditUI", L"name=\"t\" float=\"true\" pos=\"5,5,50,30\" bordersize=\"0,2,0,2\" "
                                            L"bordercolor=\"#FF0000FF\" menu=\"true\"",
         inner},
        {ControlFlagTabStop | 0x100, L"RichEditUI", L"name=\"w\" relativepos=\"50,50,10,10\" float=\"true\" "
                                                    L"pos=\"10,40,60,70\" bkcolor=\"#FF00FF00\" bkcolor2=\"#FF0000FF\"",
         inner},
        {0, L"ControlUI", L"name=\"plain\" bkcolor=\"#FF112233\" bkcolor2=\"#FF445566\" bkcolor3=\"#FF778899\"",
         root},
    };
    // The driver keeps no pointer to these controls; later operations find them again through the
    // manager.
    for (const auto& c : controls) {
        auto* control = new DriverControl(c.flags, c.className);
        control->ApplyAttributeList(c.attributes);
        c.parent->Add(control);
    }
    // A real rich edit, unlike the DriverControls that only report its class name. The driver
    // looks it up by the name "re" before each operation.
    auto* edit = new CRichEditUI;
    edit->ApplyAttributeList(L"name=\"re\" float=\"true\" pos=\"120,60,230,110\" vscrollbar=\"true\" "
                             L"textpadding=\"2,2,2,2\" tipvalue=\"tip\" maxchar=\"400\"");
    // The text has three lines separated by carriage returns, so line, position and scroll
    // operations have something to work on.
    edit->SetText(L"first line\rsecond, longer line of the edit\rthird");
    root->Add(edit);
    // The list family: a report view, a tree with check boxes and a combo.
    static const wchar_t kLists[] =
        L"<Container><List name=\"list\" float=\"true\" pos=\"0,40,120,120\" vscrollbar=\"true\" hscrollbar=\"true\" "
        L"itemshowhtml=\"true\"><ListHeader height=\"16\"><ListHeaderItem text=\"A\" width=\"70\"/>"
        L"<ListHeaderItem text=\"B\" width=\"90\"/></ListHeader><ListTextElement name=\"r0\"/>"
        L"<ListLabelElement text=\"label\"/><ListTextElement name=\"r2\"/><ListContainerElement height=\"20\">"
        L"<Control/><Control/></ListContainerElement></List>"
        L"<TreeView name=\"tree\" float=\"true\" pos=\"120,40,240,120\" visiblecheckbtn=\"true\">"
        L"<TreeNode text=\"n\" defaultexpand=\"true\"><TreeNode text=\"n1\"><TreeNode text=\"n11\"/></TreeNode>"
        L"<TreeNode text=\"n2\"/></TreeNode><TreeNode text=\"m\"/></TreeView>"
        L"<Combo name=\"combo\" float=\"true\" pos=\"150,0,230,20\"><ListLabelElement text=\"x\"/>"
        L"<ListLabelElement text=\"y\"/><ListLabelElement text=\"z\"/></Combo></Container>";
    CDialogBuilder builder;
    // If building from the markup fails, the tree simply has no lists, and the operations on them
    // find nothing.
    if (CControlUI* lists = builder.Create(STRINGorID(kLists), nullptr, nullptr, nullptr, nullptr)) {
        lists->ApplyAttributeList(L"name=\"lists\" float=\"true\" pos=\"0,0,240,120\"");
        root->Add(lists);
    }
    // One input byte decides whether the root's children receive the mouse at all.
    if (in.Byte() & 1)
        root->SetMouseChildEnabled(false);
    return root;
}

// One operation of the rich edit, if it is still in the tree, with
// arguments from the input.
inline void ActOnRichEdit(SkinUI::CPaintManagerUI& pm, ByteReader& in)
{
    using namespace SkinUI;
    // The rich edit may have been removed, or the whole tree replaced, since the last step. If it
    // is gone, the operation does nothing and consumes no further bytes.
    CControlUI* found = pm.FindControl(L"re");
    auto* edit = found ? static_cast<CRichEditUI*>(found->GetInterface(L"RichEdit")) : nullptr;
    if (!edit)
        return;
    // Each range is -8 to 247, so negative and past-the-end positions both occur; for example,
    // byte 3 gives -5.
    const LONG from = static_cast<LONG>(in.Byte()) - 8;
    const LONG to = static_cast<LONG>(in.Byte()) - 8;
    switch (in.Byte() % 16) {
    case 0: edit->SetText(in.Text(60).c_str()); break;
    case 1: edit->SetSel(from, to); break;
    // These calls read their text first and one more byte for the second argument.
    case 2: edit->ReplaceSel(in.Text(20).c_str(), in.Byte() & 1); break;
    case 3: edit->AppendText(in.Text(20).c_str(), in.Byte() & 1); break;
    case 4: edit->InsertText(from, in.Text(20).c_str(), in.Byte() & 1); break;
    case 5: (void)edit->GetTextRange(from, to); break;
    case 6: (void)edit->GetLine(from, to); break;
    case 7: (void)edit->GetText(); (void)edit->GetSelText(); break;
    case 8: edit->SetZoom(from, to); break;
    // The limit can be negative or small, down to -8.
    case 9: edit->SetLimitText(from); break;
    case 10: (in.Byte() & 1) ? (void)edit->Undo() : (void)edit->Redo(); break;
    case 11: {
        CHARFORMAT2W cf {};
        cf.dwMask = CFM_BOLD | CFM_SIZE | CFM_COLOR;
        cf.dwEffects = (in.Byte() & 1) ? CFE_BOLD : 0;
        // yHeight is in twips, 20 to a point, so from is a size in points; a negative from gives a
        // negative height.
        cf.yHeight = from * 20;
        cf.crTextColor = RGB(in.Byte(), in.Byte(), in.Byte());
        edit->SetSelectionCharFormat(cf);
        break;
    }
    case 12: edit->LineScroll(from, to); break;
    case 13: edit->SetScrollPos(SIZE {from * 4, to * 4}); break;
    // A negative to wraps around when cast to UINT; for example, -8 becomes 4294967288.
    case 14: (void)edit->CharFromPos(POINT {from, to}); (void)edit->PosFromChar(static_cast<UINT>(to)); break;
    case 15:
        // Four bytes, one for each flag.
        edit->SetWantReturn(in.Byte() & 1);
        edit->SetWantCtrlReturn(in.Byte() & 1);
        edit->SetReadOnly(in.Byte() & 1);
        edit->SetWordWrap(in.Byte() & 1);
        break;
    }
}

inline SkinUI::CTreeNodeUI* AsNode(SkinUI::CControlUI* control)
{
    // Null for a null control or for one that is not a tree node.
    return control ? static_cast<SkinUI::CTreeNodeUI*>(control->GetInterface(L"TreeNode")) : nullptr;
}

// What an application does with the lists, the tree and the combo.
inline void ActOnLists(SkinUI::CPaintManagerUI& pm, ByteReader& in)
{
    using namespace SkinUI;
    // Each control is looked up in the live tree on every call; a control that is missing or
    // answers to no interface of that kind skips the operations on it.
    auto* list = static_cast<CListUI*>(pm.FindControl(L"list") ? pm.FindControl(L"list")->GetInterface(L"List") : nullptr);
    auto* tree = static_cast<CTreeViewUI*>(pm.FindControl(L"tree") ? pm.FindControl(L"tree")->GetInterface(L"TreeView") : nullptr);
    auto* combo = static_cast<CComboUI*>(pm.FindControl(L"combo") ? pm.FindControl(L"combo")->GetInterface(L"Combo") : nullptr);
    // Index -1 to 6. Byte 0 gives -1, and the lists have only a few rows, so both negative and
    // past-the-end indices occur.
    const int index = static_cast<int>(in.Byte() % 8) - 1;
    switch (in.Byte() % 12) {
    case 0: if (list) list->SelectItem(index, in.Byte() & 1); break;
    case 1: if (list) list->RemoveAt(index); break;
    case 2:
        if (list) {
            auto* row = new CListTextElementUI;
            // If AddAt refuses the row, nothing owns it, so it is deleted here. If AddAt takes it,
            // its text is set in column 0, 1 or 2.
            if (!list->AddAt(row, index))
                delete row;
            else
                row->SetText(in.Byte() % 3, in.Text(12).c_str());
        }
        break;
    case 3:
        if (list)
            list->SortItems([](CControlUI* a, CControlUI* b, UINT_PTR) { return a < b ? -1 : (a > b ? 1 : 0); }, 0);
        break;
    case 4: if (list) list->SetScrollPos(SIZE{in.Coordinate(), in.Coordinate()}); break;
    case 5: if (tree) tree->RemoveAt(index); break;
    case 6:
        if (tree) {
            // A negative index is clamped to the first node. The new child goes at position 0, 1
            // or 2 under that node.
            if (auto* node = AsNode(tree->GetItemAt(index < 0 ? 0 : index))) {
                auto* child = new CTreeNodeUI;
                if (!node->AddAt(child, in.Byte() % 3))
                    delete child;
            }
        }
        break;
    case 7:
        if (tree)
            if (auto* node = AsNode(tree->GetItemAt(index < 0 ? 0 : index))) {
                // One byte sets the check box and the next sets the folder button, so both
                // tree-node notifications can be raised from code rather than from clicks.
                node->CheckBoxSelected(in.Byte() & 1);
                node->GetFolderButton()->Selected(in.Byte() & 1);
            }
        break;
    case 8: if (combo) combo->Activate(); break;
    case 9:
        // The key is sent straight to the drop-down's window, choosing among Enter, Escape, Down
        // and Up.
        if (combo && combo->GetDropDown()) {
            static const WPARAM kKeys[] = {VK_RETURN, VK_ESCAPE, VK_DOWN, VK_UP};
            ::SendMessageW(combo->GetDropDown()->GetHWND(), WM_KEYDOWN, kKeys[in.Byte() % 4], 0);
        }
        break;
    case 10: if (combo) combo->RemoveAt(index); break;
    case 11: if (combo) combo->SelectItem(index); break;
    }
}

// Every control of the live tree, in search order.
inline SkinUI::CControlUI* PickControl(SkinUI::CPaintManagerUI& pm, ByteReader& in)
{
    SkinUI::CStdPtrArray* all = pm.FindSubControlsByClass(nullptr, L"*");
    // Byte 0xFF returns no control, so callers also meet a null target; any other byte selects by
    // modulo over the controls found.
    uint8_t choice = in.Byte();
    if (all->GetSize() == 0 || choice == 0xFF)
        return nullptr;
    return static_cast<SkinUI::CControlUI*>(all->GetAt(choice % all->GetSize()));
}

inline SkinUI::CContainerUI* AsContainer(SkinUI::CControlUI* control)
{
    // Null for a null control or for one that is not a container.
    return control ? static_cast<SkinUI::CContainerUI*>(control->GetInterface(L"Container")) : nullptr;
}

inline void Pump()
{
    MSG msg;
    // At most 64 messages are handled, so a message that keeps re-posting itself cannot keep the
    // driver here. WM_QUIT is dropped so it ends nothing.
    for (int i = 0; i < 64 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT)
            continue;
        // The manager sees each message first, as in its own loop; only messages it does not take
        // are translated and dispatched.
        if (!SkinUI::CPaintManagerUI::TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

inline void RunControlTreeInput(const uint8_t* data, size_t size)
{
    using namespace SkinUI;
    ByteReader in(data, size);
    DriverWindow window;
    // Chosen before Create, so the first paints already use the layered mode this byte picks.
    window.pm.SetUseLayeredWindow(in.Byte() & 1);
    // The window is 240 by 120, which matches the range of Coordinate in x and partly in y.
    if (!window.Create(nullptr, L"fuzz", WS_POPUP | WS_VISIBLE, 0, 0, 0, 240, 120))
        return;
    // The window becomes a notifier before the tree is attached, so notifications raised while
    // attaching already reach Notify.
    window.pm.AddNotifier(&window);
    window.pm.AttachDialog(BuildTree(in));
    HWND hwnd = window.GetHWND();
    LRESULT lRes = 0;

    // At most 256 operations, each chosen by op % 30; the loop stops early once the input runs
    // out.
    for (int step = 0; step < 256 && in.More(); ++step) {
        const uint8_t op = in.Byte();
        switch (op % 30) {
        case 0: ::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(in.Coordinate(), in.Coordinate())); break;
        case 1: ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(in.Coordinate(), in.Coordinate())); break;
        case 2: ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(in.Coordinate(), in.Coordinate())); break;
        case 3:
            ::SendMessageW(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(in.Coordinate(), in.Coordinate()));
            ::SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                           MAKELPARAM(in.Coordinate(), in.Coordinate()));
            break;
        case 4: ::SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(in.Coordinate(), in.Coordinate())); break;
        case 5:
            ::SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, (in.Byte() & 1) ? WHEEL_DELTA : -WHEEL_DELTA),
                           MAKELPARAM(in.Coordinate(), in.Coordinate()));
            break;
        case 6:
            ::SendMessageW(hwnd, (in.Byte() & 1) ? WM_MOUSELEAVE : WM_MOUSEHOVER, 0,
                           MAKELPARAM(in.Coordinate(), in.Coordinate()));
            break;
        case 7: {
            static const UINT kKeyMessages[] = {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSCHAR};
            // The virtual key or character comes from a byte. The message goes through the
            // manager's TranslateMessage and is dispatched only if the manager did not take it, so
            // the Alt shortcut and Tab handling are reached.
            MSG msg = {hwnd, kKeyMessages[in.Byte() % 5], in.Byte(), 0, 0, {0, 0}};
            if (!CPaintManagerUI::TranslateMessage(&msg))
                ::DispatchMessageW(&msg);
            break;
        }
        case 8: {
            // Tab goes only to the manager and is never dispatched, so only the manager's focus
            // movement runs.
            MSG msg = {hwnd, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
            CPaintManagerUI::TranslateMessage(&msg);
            break;
        }
        case 9:
            if (CControlUI* control = PickControl(window.pm, in)) {
                // Id 0 to 3. A set timer fires every 10 ms; clearing with id 3 uses the overload
                // without an id, and ids 0 to 2 are killed one by one.
                UINT id = in.Byte() % 4;
                if (in.Byte() & 1)
                    window.pm.SetTimer(control, id, 10);
                else if (id == 3)
                    window.pm.KillTimer(control);
                else
                    window.pm.KillTimer(control, id);
            }
            break;
        case 10: ::SendMessageW(hwnd, WM_TIMER, in.Byte(), 0); break;
        case 11:
            // Focus is either moved now or only requested for later; the target may be null.
            if (in.Byte() & 1)
                window.pm.SetFocus(PickControl(window.pm, in));
            else
                window.pm.SetFocusNeeded(PickControl(window.pm, in));
            break;
        case 12: {
            static const LPCWSTR kTypes[] = {L"click", L"remove", L"timer", L"selectchanged"};
            // "remove" and "timer" reach Notify's removal, and the sender may be null. The last
            // byte picks whether the notification is sent at once or queued.
            window.pm.SendNotify(PickControl(window.pm, in), kTypes[in.Byte() % 4], 0, 0, in.Byte() & 1);
            break;
        }
        case 13:
            ::SetWindowPos(hwnd, nullptr, 0, 0, in.Byte() + 1, in.Byte() / 2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            ::UpdateWindow(hwnd);
            break;
        case 14:
            ::InvalidateRect(hwnd, nullptr, FALSE);
            ::UpdateWindow(hwnd);
            break;
        case 15:
            if (CControlUI* control = PickControl(window.pm, in)) {
                if (CContainerUI* parent = AsContainer(control->GetParent())) {
                    // The parent's delayed-destroy setting comes from the input before the
                    // removal, so both immediate and delayed destruction are reached.
                    parent->SetDelayedDestroy(in.Byte() & 1);
                    parent->Remove(control);
                }
            }
            break;
        case 16:
            if (CContainerUI* container = AsContainer(PickControl(window.pm, in))) {
                // The flags are the low two bits of a byte, and the class is either a label or a
                // button. The name "new" and the shortcut "n" make it another target for Alt+n.
                auto* control = new DriverControl(in.Byte() & 3, (in.Byte() & 1) ? L"LabelUI" : L"ButtonUI");
                control->ApplyAttributeList(L"float=\"true\" pos=\"10,10,30,30\" name=\"new\" shortcut=\"n\"");
                container->AddAt(control, in.Byte() % 4);
                // The container does not take a child beyond its end.
                if (container->GetItemIndex(control) < 0)
                    delete control;
            }
            break;
        case 17:
            if (CControlUI* control = PickControl(window.pm, in))
                control->ApplyAttributeList(in.Text(40).c_str());
            break;
        case 18: Pump(); break;
        // Replaces the whole tree. Every operation looks its target up again for this reason.
        case 19: window.pm.AttachDialog(BuildTree(in)); break;
        case 20: window.pm.MessageHandler(WM_CLOSE, 0, 0, lRes); break;
        case 21:
            // A caret 2 pixels wide and 0 to 19 high, then placed on a control that may be null.
            window.pm.CreateCaret(nullptr, 2, in.Byte() % 20);
            window.pm.SetCaretPos(PickControl(window.pm, in), in.Coordinate(), in.Coordinate());
            window.pm.ShowCaret(in.Byte() & 1);
            break;
        case 22:
            if (in.Byte() & 1)
                window.pm.AddOptionGroup(L"group", PickControl(window.pm, in));
            else
                window.pm.RemoveOptionGroup(L"group", PickControl(window.pm, in));
            break;
        case 23:
            window.pm.SetUseLayeredWindow(in.Byte() & 1);
            // Transparency from -100 to 410: byte 0 gives -100, byte 255 gives 410.
            window.pm.SetTransparent(static_cast<int>(in.Byte()) * 2 - 100);
            window.pm.SetRichEditCorner(RECT{in.Coordinate(), in.Coordinate(), in.Coordinate(), in.Coordinate()});
            break;
        case 24:
            if (CControlUI* control = PickControl(window.pm, in)) {
                if (in.Byte() & 1)
                    window.pm.SetPostPaintIndex(control, in.Byte() % 3);
                else
                    window.pm.RemovePostPaint(control);
            }
            break;
        case 25:
            if (CControlUI* control = PickControl(window.pm, in)) {
                control->SetVisible(in.Byte() & 1);
                control->SetEnabled(in.Byte() & 1);
                control->SetMouseEnabled(in.Byte() & 1);
                // Several state changes in a row, then one relayout request, as an application
                // would make.
                control->NeedUpdate();
            }
            break;
        case 26: {
            // Alt+n or Alt+N, matching the shortcut "n" on the label and on the controls added by
            // operation 16.
            MSG msg = {hwnd, WM_SYSCHAR, static_cast<WPARAM>(in.Byte() & 1 ? L'n' : L'N'), 0, 0, {0, 0}};
            CPaintManagerUI::TranslateMessage(&msg);
            break;
        }
        // A restore with a zero size in lParam.
        case 27: ::SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, 0); break;
        case 28: ActOnRichEdit(window.pm, in); break;
        case 29: ActOnLists(window.pm, in); break;
        }
    }
    // Handles up to 64 messages still queued by the last operations before the window is
    // destroyed.
    Pump();
}

} // namespace kestrova::fuzz
