// A window on the test's thread that stands in for the tool's main window:
// it becomes MainWindowHandle and records the private messages it receives
// (the page calls as the script text the main window would run) and
// WM_CLOSE, which it answers without closing. The test pumps its messages
// while it waits (PumpUntil), as the UI thread does.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kestrova::test {

struct RecordedMessage {
    UINT message = 0;
    // UM_CALL_PAGE: function name + "(" + argument + ")"; UM_START_INSTALL:
    // the version list; otherwise empty.
    std::string text;
    INT_PTR wParam = 0;
    LPARAM lParam = 0;
    std::chrono::steady_clock::time_point arrived;
};

class MainWindowRecorder {
public:
    // Creates the window and makes it MainWindowHandle.
    MainWindowRecorder();
    // Clears MainWindowHandle (if it is still this window) and destroys the
    // window.
    ~MainWindowRecorder();
    MainWindowRecorder(const MainWindowRecorder&) = delete;
    MainWindowRecorder& operator=(const MainWindowRecorder&) = delete;

    HWND Handle() const { return m_hwnd; }
    const std::vector<RecordedMessage>& Messages() const { return m_messages; }

    // The recorded page calls (UM_CALL_PAGE and UM_INSTALL_FINISHED, the
    // latter as "NotifyFinish(<wParam>)").
    std::vector<std::string> PageCalls() const;

    // Destroys the window now, keeping the records.
    void Destroy();

    // Called with each message as it is recorded, inside the window
    // procedure.
    std::function<void(const RecordedMessage&)> onMessage;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hwnd = nullptr;
    std::vector<RecordedMessage> m_messages;
};

// UTF-8 text of wide text.
std::string Utf8Of(const std::wstring& text);

} // namespace kestrova::test
