// For the framework's tests: a real window of the layer whose messages go
// through a paint manager, controls that log the events they get, a
// notifier that logs the notifications, and the pixels a window shows.
// Header-only, because only the framework's test programs link the
// framework.
#pragma once

#include "SkinUI/control/ContainerUI.h"
#include "SkinUI/control/ControlUI.h"
#include "SkinUI/window/DialogBuilder.h"
#include "SkinUI/window/PaintManagerUI.h"
#include "SkinUI/window/WindowWnd.h"
#include "support/PumpUntil.h"

#include <layer/WindowSurface.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Rectangles compare and print in test expectations; RECT lives in the
// global namespace, so these do too.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& rc)
{
    return out << "(" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << ")";
}

namespace kestrova::test {

// One event a logged control received, or one notification a window got.
struct LoggedEvent {
    std::wstring control;
    int type;
    WPARAM wParam = 0;

    bool operator==(const LoggedEvent& other) const
    {
        return control == other.control && type == other.type && wParam == other.wParam;
    }
};

inline std::ostream& operator<<(std::ostream& out, const LoggedEvent& event)
{
    return out << std::string(event.control.begin(), event.control.end()) << ":" << event.type << ":"
               << event.wParam;
}

struct LoggedNotify {
    std::wstring type;
    // The sender's name, or "(null)" for a notification without a sender.
    std::wstring sender;
    WPARAM wParam = 0;

    bool operator==(const LoggedNotify& other) const
    {
        return type == other.type && sender == other.sender && wParam == other.wParam;
    }
};

inline std::ostream& operator<<(std::ostream& out, const LoggedNotify& notify)
{
    return out << std::string(notify.type.begin(), notify.type.end()) << " from "
               << std::string(notify.sender.begin(), notify.sender.end()) << " (" << notify.wParam << ")";
}

inline std::vector<LoggedEvent>& EventLog()
{
    static std::vector<LoggedEvent> log;
    return log;
}

// A control that logs every event that reaches its DoEvent, then handles
// it as the control base does. Its class and flags are chosen by the test.
class LoggedControl : public SkinUI::CControlUI {
public:
    explicit LoggedControl(LPCWSTR name, UINT flags = 0, LPCWSTR className = L"ControlUI")
        : m_flags(flags), m_class(className)
    {
        SetName(name);
    }
    LPCWSTR GetClass() const override { return m_class.c_str(); }
    UINT GetControlFlags() const override { return m_flags; }
    void DoEvent(SkinUI::TEventUI& event) override
    {
        EventLog().push_back({GetName().GetData(), event.type, event.wParam});
        SkinUI::CControlUI::DoEvent(event);
    }
    bool Activate() override
    {
        ++activations;
        return SkinUI::CControlUI::Activate();
    }
    int activations = 0;

private:
    UINT m_flags;
    std::wstring m_class;
};

// Events of one kind removed from a log, for tables that leave them out.
inline std::vector<LoggedEvent> Without(const std::vector<LoggedEvent>& log, int type)
{
    std::vector<LoggedEvent> kept;
    for (const LoggedEvent& event : log)
        if (event.type != type)
            kept.push_back(event);
    return kept;
}

class NotifyLog : public SkinUI::INotifyUI {
public:
    void Notify(SkinUI::TNotifyUI& msg) override
    {
        entries.push_back({msg.type.GetData(), msg.sender ? msg.sender->GetName().GetData() : L"(null)",
                           msg.wParam});
        if (hook)
            hook(msg);
    }
    // The entries of one type.
    std::vector<LoggedNotify> Of(const std::wstring& type) const
    {
        std::vector<LoggedNotify> found;
        for (const LoggedNotify& entry : entries)
            if (entry.type == type)
                found.push_back(entry);
        return found;
    }
    std::vector<LoggedNotify> entries;
    std::function<void(SkinUI::TNotifyUI&)> hook;
};

// A window whose messages go through its paint manager first. The test may
// look at a message before the manager does through `hook`.
class SkinTestWindow : public SkinUI::CWindowWnd {
public:
    SkinTestWindow() = default;
    ~SkinTestWindow()
    {
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
    }

    LPCWSTR GetWindowClassName() const override { return L"KestrovaSkinTestWindow"; }
    UINT GetClassStyle() const override { return CS_DBLCLKS; }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back(uMsg);
        if (uMsg == WM_TIMER)
            timerIds.push_back(wParam);
        if (hook)
            if (std::optional<LRESULT> answer = hook(uMsg, wParam, lParam))
                return *answer;
        if (uMsg == WM_CREATE)
            pm.Init(m_hWnd);
        LRESULT lRes = 0;
        if (pm.GetPaintWindow() && pm.MessageHandler(uMsg, wParam, lParam, lRes))
            return lRes;
        return SkinUI::CWindowWnd::HandleMessage(uMsg, wParam, lParam);
    }

    // A visible pop-up of the given client size at x, y.
    HWND CreatePopup(int x, int y, int cx, int cy, DWORD exStyle = 0, HWND owner = nullptr)
    {
        HWND hwnd = Create(owner, L"skin test", WS_POPUP, exStyle, x, y, cx, cy);
        if (hwnd)
            ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        return hwnd;
    }

    // Repaints everything now.
    void Repaint()
    {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        ::UpdateWindow(m_hWnd);
    }

    // What the window shows, 0xAARRGGBB per pixel, top-down.
    std::vector<uint32_t> Pixels(int* width = nullptr, int* height = nullptr) const
    {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        win32::ReadWindowSurface(m_hWnd, pixels, &w, &h);
        if (width)
            *width = w;
        if (height)
            *height = h;
        return pixels;
    }
    uint32_t PixelAt(int x, int y) const
    {
        int width = 0;
        std::vector<uint32_t> pixels = Pixels(&width);
        return pixels.at(static_cast<size_t>(y) * width + x) & 0x00FFFFFF;
    }

    SkinUI::CPaintManagerUI pm;
    std::function<std::optional<LRESULT>(UINT, WPARAM, LPARAM)> hook;
    std::vector<UINT> messages;
    std::vector<WPARAM> timerIds;
};

// Dispatches a message the way the framework's loop does: the paint
// managers see it first, and what they leave is translated and dispatched.
// The dispatch of every pump in the framework's window tests.
inline void SkinDispatch(MSG& msg)
{
    if (!SkinUI::CPaintManagerUI::TranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// The fixture of the framework's window tests: the framework knows its
// instance, and the event log starts empty.
class SkinWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        SkinUI::CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
        EventLog().clear();
    }
    void TearDown() override
    {
        PumpPending(SkinDispatch);
        EventLog().clear();
    }
};

// The fixture of the controls' tests: skin markup built into a 300 x 200
// window, laid out and painted, with its notifications logged and the
// window's mouse at hand.
class SkinMarkupTest : public SkinWindowTest {
protected:
    // The markup is the children of a Window element: resources, then one
    // root control.
    void Build(const std::wstring& markup)
    {
        ASSERT_TRUE(window.CreatePopup(0, 0, 300, 200));
        SkinUI::CDialogBuilder builder;
        const std::wstring document = L"<Window>" + markup + L"</Window>";
        SkinUI::CControlUI* root =
            builder.Create(SkinUI::STRINGorID(document.c_str()), nullptr, nullptr, &window.pm, nullptr);
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(window.pm.AttachDialog(root));
        window.pm.AddNotifier(&notifications);
        window.Repaint();
    }
    template <class T>
    T* Find(LPCWSTR name)
    {
        return static_cast<T*>(window.pm.FindControl(name));
    }
    void Mouse(UINT message, int x, int y)
    {
        ::SendMessageW(window.GetHWND(), message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
    }
    void Click(int x, int y)
    {
        Mouse(WM_MOUSEMOVE, x, y);
        Mouse(WM_LBUTTONDOWN, x, y);
        Mouse(WM_LBUTTONUP, x, y);
    }
    size_t Count(LPCWSTR type) const { return notifications.Of(type).size(); }

    SkinTestWindow window;
    NotifyLog notifications;
};

} // namespace kestrova::test
