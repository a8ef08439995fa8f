// Plays a byte string as skin documents and a user: the bytes hold up to
// three documents (the main one and two that it may include or use as child
// layouts, all in one folder), which the dialog builder builds into a real
// window's manager; the tree is laid out and painted at a few sizes, and
// gets clicks, moves, the wheel, keys and timer ticks. Some controls remove
// themselves when pressed, and the window removes the senders of some
// notifications, as applications do from their handlers.
//
// Shared by the fuzz target and the test that replays its inputs.
#pragma once

#include "SkinUI/control/ContainerUI.h"
#include "SkinUI/control/ControlUI.h"
#include "SkinUI/window/DialogBuilder.h"
#include "SkinUI/window/PaintManagerUI.h"
#include "SkinUI/window/WindowWnd.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrova::fuzz {

// The folder the documents are written to, on the C: drive.
constexpr const wchar_t* kSkinBuildFolder = L"C:\\fuzz_skin_build\\";
// What separates the documents in an input.
constexpr const char* kDocumentSeparator = "\n=====\n";

// A control that takes itself out of its parent when it is pressed.
class SelfRemovingControl : public SkinUI::CControlUI {
public:
    LPCWSTR GetClass() const override { return L"ButtonUI"; }
    void DoEvent(SkinUI::TEventUI& event) override
    {
        if (event.type == SkinUI::LeftButtonDown && m_pParent) {
            auto* parent = static_cast<SkinUI::CContainerUI*>(m_pParent->GetInterface(L"Container"));
            if (parent) {
                parent->Remove(this);
                return;
            }
        }
        if (event.type == SkinUI::LeftButtonUp && m_pManager)
            m_pManager->SendNotify(this, L"click", 0, 0, true);
        SkinUI::CControlUI::DoEvent(event);
    }
};

class SkinBuildWindow : public SkinUI::CWindowWnd,
                        public SkinUI::INotifyUI,
                        public SkinUI::IDialogBuilderCallback {
public:
    ~SkinBuildWindow()
    {
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
    }
    LPCWSTR GetWindowClassName() const override { return L"KestrovaFuzzSkinBuild"; }
    UINT GetClassStyle() const override { return CS_DBLCLKS; }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (uMsg == WM_CREATE)
            pm.Init(m_hWnd);
        LRESULT lRes = 0;
        if (pm.GetPaintWindow() && pm.MessageHandler(uMsg, wParam, lParam, lRes))
            return lRes;
        if (uMsg == WM_CLOSE)
            return 0;
        return SkinUI::CWindowWnd::HandleMessage(uMsg, wParam, lParam);
    }

    // Tags the framework does not know yet: "Button" and "Remover" remove
    // themselves when pressed.
    SkinUI::CControlUI* CreateControl(LPCWSTR pstrClass) override
    {
        const std::wstring tag = pstrClass;
        if (tag == L"Button" || tag == L"Remover")
            return new SelfRemovingControl;
        return nullptr;
    }

    // The senders of clicks and tab and scroll changes go, as a handler
    // that closes a page would take it away.
    void Notify(SkinUI::TNotifyUI& msg) override
    {
        if (!msg.sender || !removeSenders)
            return;
        if (msg.type == L"click" || msg.type == L"tabselect" || msg.type == L"scroll") {
            SkinUI::CControlUI* parent = msg.sender->GetParent();
            auto* container = parent ? static_cast<SkinUI::CContainerUI*>(parent->GetInterface(L"Container")) : nullptr;
            if (container && msg.sender != pm.GetRoot())
                container->Remove(msg.sender);
        }
    }

    SkinUI::CPaintManagerUI pm;
    bool removeSenders = false;
};

inline void PumpSkinMessages()
{
    MSG msg;
    for (int i = 0; i < 64 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT)
            continue;
        if (!SkinUI::CPaintManagerUI::TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

inline bool WriteSkinDocument(const std::wstring& name, const std::string& bytes)
{
    const std::wstring path = std::wstring(kSkinBuildFolder) + name;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = bytes.empty() ||
                    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != FALSE;
    ::CloseHandle(file);
    return ok;
}

inline void RunSkinBuildInput(const uint8_t* data, size_t size)
{
    using namespace SkinUI;
    if (size < 1)
        return;

    // The documents, and the user's actions after them.
    const uint8_t flags = data[0];
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string documents[3];
    std::string actions;
    {
        size_t at = 0;
        int index = 0;
        for (; index < 3; ++index) {
            size_t end = text.find(kDocumentSeparator, at);
            if (end == std::string::npos) {
                documents[index] = text.substr(at);
                at = text.size();
                break;
            }
            documents[index] = text.substr(at, end - at);
            at = end + std::char_traits<char>::length(kDocumentSeparator);
        }
        if (at < text.size())
            actions = text.substr(at);
    }
    ::CreateDirectoryW(kSkinBuildFolder, nullptr);
    CPaintManagerUI::SetResourcePath(kSkinBuildFolder);
    CPaintManagerUI::SetResourceZip(L"", false);
    if (!WriteSkinDocument(L"main.xml", documents[0]) || !WriteSkinDocument(L"a.xml", documents[1]) ||
        !WriteSkinDocument(L"b.xml", documents[2]))
        return;

    // Build into a window's manager and attach.
    SkinBuildWindow window;
    if (!window.Create(nullptr, L"fuzz", WS_POPUP | WS_VISIBLE, 0, 0, 0, 200, 150))
        return;
    window.removeSenders = (flags & 1) != 0;
    window.pm.AddNotifier(&window);
    CControlUI* root = nullptr;
    {
        CDialogBuilder builder;
        root = builder.Create(STRINGorID(L"main.xml"), nullptr, &window, &window.pm, nullptr);
    }
    if (!root)
        return;
    window.pm.AttachDialog(root);
    HWND hwnd = window.GetHWND();

    // Sizes, paints and input.
    static const SIZE kSizes[] = {{200, 150}, {37, 411}, {640, 24}, {1, 1}};
    for (size_t step = 0; step < actions.size() && step < 96; ++step) {
        const uint8_t op = static_cast<uint8_t>(actions[step]);
        const uint8_t arg = step + 1 < actions.size() ? static_cast<uint8_t>(actions[step + 1]) : 0;
        const int x = arg % 200;
        const int y = (arg * 7) % 150;
        switch (op % 10) {
        case 0: {
            const SIZE& sz = kSizes[arg % 4];
            ::SetWindowPos(hwnd, nullptr, 0, 0, sz.cx, sz.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            ::UpdateWindow(hwnd);
            break;
        }
        case 1:
            ::InvalidateRect(hwnd, nullptr, FALSE);
            ::UpdateWindow(hwnd);
            break;
        case 2: ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); break;
        case 3: ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y)); break;
        case 4: ::SendMessageW(hwnd, WM_MOUSEMOVE, (arg & 1) ? MK_LBUTTON : 0, MAKELPARAM(x, y)); break;
        case 5:
            ::SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, (arg & 1) ? WHEEL_DELTA : -WHEEL_DELTA),
                           MAKELPARAM(x, y));
            break;
        case 6: {
            static const UINT kKeys[] = {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END, VK_TAB, VK_RETURN};
            MSG msg = {hwnd, WM_KEYDOWN, kKeys[arg % 8], 0, 0, {0, 0}};
            if (!CPaintManagerUI::TranslateMessage(&msg))
                ::DispatchMessageW(&msg);
            break;
        }
        case 7:
            // The timer of scroll bars' auto-repeat and drags, and others.
            for (UINT id = 0; id < 0x20; ++id)
                ::SendMessageW(hwnd, WM_TIMER, id, 0);
            break;
        case 8: PumpSkinMessages(); break;
        case 9: ::SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y)); break;
        }
    }
    ::InvalidateRect(hwnd, nullptr, FALSE);
    ::UpdateWindow(hwnd);
    PumpSkinMessages();
}

} // namespace kestrova::fuzz
