// A message recorder for window manager tests, in the manner of message
// sequence tests: a window procedure logs every message it sees, and a test
// compares the log with an expected table, either
// - strictly (Matches): the log is exactly the table, message for message,
//   except that entries marked optional may be missing; an extra, missing,
//   duplicated or reordered message fails; or
// - as an ordered subsequence (Contains): the messages that matter appear in
//   order, whatever else comes between them.
#pragma once

#include "support/PumpUntil.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kestrova::test {

enum class Delivery { Sent, Posted };

struct LoggedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    Delivery delivery;
};

// One expected entry; the parameters are checked only when given.
struct Expected {
    UINT message;
    Delivery delivery = Delivery::Sent;
    std::optional<WPARAM> wParam = std::nullopt;
    std::optional<LPARAM> lParam = std::nullopt;
    HWND hwnd = nullptr; // null: any window
    bool optional = false; // in a strict table, the entry may be missing
};

// The same entry, which a strict table lets be missing.
inline Expected Optional(Expected entry)
{
    entry.optional = true;
    return entry;
}

class MessageLog {
public:
    static MessageLog& Instance()
    {
        static MessageLog log;
        return log;
    }

    void Clear() { m_entries.clear(); }
    const std::vector<LoggedMessage>& Entries() const { return m_entries; }

    void Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        Delivery delivery = Delivery::Sent;
        if (s_dispatching && s_dispatching->hwnd == hwnd && s_dispatching->message == message &&
            s_dispatching->wParam == wParam && s_dispatching->lParam == lParam) {
            delivery = Delivery::Posted;
            s_dispatching = nullptr;
        }
        m_entries.push_back({ hwnd, message, wParam, lParam, delivery });
    }

    // Messages of one kind, in order.
    std::vector<LoggedMessage> Of(UINT message, HWND hwnd = nullptr) const
    {
        std::vector<LoggedMessage> found;
        for (const auto& entry : m_entries)
            if (entry.message == message && (!hwnd || entry.hwnd == hwnd))
                found.push_back(entry);
        return found;
    }

    size_t Count(UINT message, HWND hwnd = nullptr) const { return Of(message, hwnd).size(); }

    // Checks that `expected` appears in the log in order; returns a readable
    // failure naming the first missing entry.
    testing::AssertionResult Contains(const std::vector<Expected>& expected) const
    {
        size_t at = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            const Expected& want = expected[i];
            bool found = false;
            for (; at < m_entries.size(); ++at) {
                if (Fits(m_entries[at], want)) {
                    found = true;
                    ++at;
                    break;
                }
            }
            if (!found)
                return testing::AssertionFailure() << "entry " << i << " (message 0x" << std::hex << want.message
                                                   << ") missing from the ordered log:\n"
                                                   << Dump();
        }
        return testing::AssertionSuccess();
    }

    // Checks that the log is exactly `expected`, where entries marked
    // optional may be missing. An optional entry is taken when the message
    // at hand fits it, so two neighbouring entries should not both be
    // optional and fit the same message.
    testing::AssertionResult Matches(const std::vector<Expected>& expected) const
    {
        size_t want = 0;
        for (size_t at = 0; at < m_entries.size(); ++at) {
            while (want < expected.size() && !Fits(m_entries[at], expected[want]) && expected[want].optional)
                ++want;
            if (want == expected.size())
                return testing::AssertionFailure() << "message " << at << " is more than the table expects:\n"
                                                   << Dump(at);
            if (!Fits(m_entries[at], expected[want]))
                return testing::AssertionFailure() << "message " << at << " is not table entry " << want
                                                   << " (message 0x" << std::hex << expected[want].message
                                                   << "):\n"
                                                   << Dump(at);
            ++want;
        }
        for (; want < expected.size(); ++want)
            if (!expected[want].optional)
                return testing::AssertionFailure() << "table entry " << want << " (message 0x" << std::hex
                                                   << expected[want].message << ") never came:\n"
                                                   << Dump();
        return testing::AssertionSuccess();
    }

    // The log, one message a line; `mark` points at one of them.
    std::string Dump(size_t mark = SIZE_MAX) const
    {
        std::ostringstream out;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            const LoggedMessage& entry = m_entries[i];
            out << (i == mark ? "> " : "  ") << entry.hwnd << " 0x" << std::hex << entry.message << " wp=0x"
                << entry.wParam << " lp=0x" << entry.lParam
                << (entry.delivery == Delivery::Posted ? " posted" : " sent") << std::dec << "\n";
        }
        return out.str();
    }

    // Translates and dispatches one retrieved message, marking it as posted
    // for the log: the dispatch of every pump in the window tests.
    static void Dispatch(MSG& msg)
    {
        TranslateMessage(&msg);
        s_dispatching = &msg;
        DispatchMessageW(&msg);
        s_dispatching = nullptr;
    }

private:
    static bool Fits(const LoggedMessage& got, const Expected& want)
    {
        return got.message == want.message && got.delivery == want.delivery && (!want.hwnd || got.hwnd == want.hwnd) &&
               (!want.wParam || got.wParam == *want.wParam) && (!want.lParam || got.lParam == *want.lParam);
    }

    std::vector<LoggedMessage> m_entries;
    static inline thread_local const MSG* s_dispatching = nullptr;
};

// Retrieves and dispatches everything queued for the calling thread.
inline int PumpMessages()
{
    return PumpPending(MessageLog::Dispatch);
}

// A window procedure that records, then lets a per-test hook answer or falls
// back to DefWindowProcW.
using MessageHook = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

inline MessageHook& CurrentHook()
{
    static MessageHook hook;
    return hook;
}

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageLog::Instance().Record(hwnd, message, wParam, lParam);
    if (CurrentHook())
        if (auto answer = CurrentHook()(hwnd, message, wParam, lParam))
            return *answer;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Registers the recording class once per class name.
inline void RegisterRecordingClass(LPCWSTR name, UINT style = 0)
{
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = RecordingProc;
    wc.cbWndExtra = 2 * sizeof(LONG_PTR);
    wc.lpszClassName = name;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassExW(&wc);
}

// The fixture every window test uses: a clean log and hook, and every
// window of the test destroyed at the end.
class WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterRecordingClass(L"KestrovaTestWindow");
        RegisterRecordingClass(L"KestrovaTestDblClk", CS_DBLCLKS);
        MessageLog::Instance().Clear();
        CurrentHook() = nullptr;
    }

    void TearDown() override
    {
        CurrentHook() = nullptr;
        for (HWND hwnd : m_windows)
            if (IsWindow(hwnd))
                DestroyWindow(hwnd);
        PumpMessages();
        MessageLog::Instance().Clear();
    }

    HWND Create(DWORD style, int x, int y, int width, int height, HWND parent = nullptr,
                LPCWSTR className = L"KestrovaTestWindow", DWORD exStyle = 0, UINT_PTR id = 0)
    {
        HWND hwnd = CreateWindowExW(exStyle, className, L"test", style, x, y, width, height, parent,
                                    reinterpret_cast<HMENU>(id), nullptr, nullptr);
        if (hwnd && !parent)
            m_windows.push_back(hwnd);
        return hwnd;
    }

    MessageLog& Log() { return MessageLog::Instance(); }

private:
    std::vector<HWND> m_windows;
};

} // namespace kestrova::test
