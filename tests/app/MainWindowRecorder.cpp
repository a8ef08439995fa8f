/*
 * Stands in for the tool's main window. The constructor creates a window whose creation parameter
 * is the recorder. WindowProc keeps that pointer in the window's user data and stores each private
 * message and WM_CLOSE as a RecordedMessage. PageCalls then reads those records back as text.
 * Destroy clears MainWindowHandle only while it still names this window.
 */
#include "MainWindowRecorder.h"

#include "app/MainWindowMessages.h"
#include "app/ToolState.h"


namespace kestrova::test {

namespace {

constexpr wchar_t kClassName[] = L"KestrovaMainWindowRecorder";

} // namespace

std::string Utf8Of(const std::wstring& text)
{
    if (text.empty())
        return {};
    // Passing -1 as the length makes the returned size count the terminating null. For L"ab" size
    // is 3, and the resize below cuts the string to "ab".
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    out.resize(static_cast<size_t>(size - 1));
    return out;
}

MainWindowRecorder::MainWindowRecorder()
{
    WNDCLASSW wc {};
    wc.lpfnWndProc = &MainWindowRecorder::WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassW(&wc); // A second registration fails harmlessly.
    m_hwnd = CreateWindowExW(0, kClassName, L"recorder", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr, nullptr,
                             GetModuleHandleW(nullptr), this);
    MainWindowHandle.store(m_hwnd);
}

MainWindowRecorder::~MainWindowRecorder()
{
    Destroy();
}

void MainWindowRecorder::Destroy()
{
    HWND expected = m_hwnd;
    // Only clears the handle if it is still this window's, so a recorder created later keeps its
    // place.
    MainWindowHandle.compare_exchange_strong(expected, nullptr);
    if (m_hwnd)
        DestroyWindow(m_hwnd);
    // Nulled so that the destructor's call to Destroy after an explicit one destroys nothing
    // twice.
    m_hwnd = nullptr;
}

std::vector<std::string> MainWindowRecorder::PageCalls() const
{
    std::vector<std::string> calls;
    for (const RecordedMessage& message : m_messages) {
        if (message.message == UM_CALL_PAGE)
            calls.push_back(message.text);
        else if (message.message == UM_INSTALL_FINISHED)
            calls.push_back("NotifyFinish(" + std::to_string(message.wParam) + ")");
    }
    return calls;
}

LRESULT CALLBACK MainWindowRecorder::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE carries the creation parameter. Messages arriving before it find no user data,
    // so self is null and they go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<MainWindowRecorder*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || (message < WM_USER && message != WM_CLOSE))
        return DefWindowProcW(hwnd, message, wParam, lParam);

    RecordedMessage record;
    record.message = message;
    record.wParam = static_cast<INT_PTR>(wParam);
    record.lParam = lParam;
    record.arrived = std::chrono::steady_clock::now();
    // For these two messages wParam and lParam are wide strings. The text is copied into the
    // record here rather than kept as pointers.
    if (message == UM_CALL_PAGE)
        record.text = Utf8Of(reinterpret_cast<const wchar_t*>(wParam)) + "("
            + Utf8Of(reinterpret_cast<const wchar_t*>(lParam)) + ")";
    else if (message == UM_START_INSTALL)
        record.text = Utf8Of(reinterpret_cast<const wchar_t*>(wParam));
    self->m_messages.push_back(record);
    if (self->onMessage)
        self->onMessage(record);
    return 1;
}

} // namespace kestrova::test
