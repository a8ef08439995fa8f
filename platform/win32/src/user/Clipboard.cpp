// The clipboard: which window (or task) has it open, who owns it, and the
// global memory handles of each format.
//
// Text formats stand in for each other, as on Windows: data set as
// CF_UNICODETEXT can be read as CF_TEXT and CF_OEMTEXT, and the other way
// round; the converted copy is made on the first read and kept with the data.
//
// On an X display the process owns the display's CLIPBOARD selection while
// the text it set is the clipboard's; when another client takes the
// selection, the clipboard reads that client's text as CF_UNICODETEXT.
#include "user/Clipboard.h"

#include "user/display/Display.h"

#include "kernel/CheckedMutex.h"

#include <errhandlingapi.h>
#include <heapapi.h>
#include <stringapiset.h>
#include <winerror.h>
#include <winuser.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace win32::user {

namespace {

struct ClipboardState {
    bool open = false;
    DWORD openThread = 0;
    HWND openWindow = nullptr;
    HWND owner = nullptr;
    bool changedWhileOpen = false;
    DWORD sequence = 1;
    // Formats as set (and the order they were set in), and the text
    // formats converted from them.
    std::map<UINT, HGLOBAL> formats;
    std::vector<UINT> order;
    std::map<UINT, HGLOBAL> synthesized;
    // The display's text while another client owns the clipboard, read once
    // per opening.
    bool foreign = false;
    std::optional<std::wstring> foreignText;
    bool foreignRead = false;
};

CheckedMutex& ClipboardLock()
{
    static auto* lock = new CheckedMutex;
    return *lock;
}

ClipboardState& State()
{
    static auto* state = new ClipboardState;
    return *state;
}

// The thread's id as the window manager counts threads.
DWORD CallingThread()
{
    return static_cast<DWORD>(gettid());
}

bool IsText(UINT format)
{
    return format == CF_UNICODETEXT || format == CF_TEXT || format == CF_OEMTEXT;
}

// The formats made from text: the text formats and the locale of the text.
bool IsMadeFromText(UINT format)
{
    return IsText(format) || format == CF_LOCALE;
}

// The user's locale, as CF_LOCALE carries it.
constexpr DWORD kLocale = 0x0409;

HGLOBAL CopyToGlobal(const void* data, size_t bytes)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory) {
        std::memcpy(GlobalLock(memory), data, bytes);
        GlobalUnlock(memory);
    }
    return memory;
}

// The text of a handle of a text format, up to its terminator or its size.
std::wstring WideTextOf(HGLOBAL memory, UINT format)
{
    std::wstring text;
    const auto* bytes = static_cast<const char*>(GlobalLock(memory));
    const size_t size = GlobalSize(memory);
    if (!bytes)
        return text;
    if (format == CF_UNICODETEXT) {
        const auto* wide = reinterpret_cast<const WCHAR*>(bytes);
        const size_t count = size / sizeof(WCHAR);
        size_t length = 0;
        while (length < count && wide[length])
            ++length;
        text.assign(wide, length);
    } else {
        const size_t length = strnlen(bytes, size);
        const int count = MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(length), nullptr, 0);
        text.resize(static_cast<size_t>(count));
        MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(length), text.data(), count);
    }
    GlobalUnlock(memory);
    return text;
}

HGLOBAL GlobalOfText(const std::wstring& text, UINT format)
{
    if (format == CF_UNICODETEXT)
        return CopyToGlobal(text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow.data(), bytes, nullptr, nullptr);
    return CopyToGlobal(narrow.data(), narrow.size());
}

void FreeAll(std::map<UINT, HGLOBAL>& formats)
{
    for (auto& [format, memory] : formats)
        if (memory)
            GlobalFree(memory);
    formats.clear();
}

bool OpenedByThisThread(const ClipboardState& state)
{
    return state.open && state.openThread == CallingThread();
}

// The display's text, when another client owns the clipboard. Read without
// the lock held: the owner may take a while to answer.
void ReadForeignText(std::unique_lock<CheckedMutex>& lock)
{
    ClipboardState& state = State();
    if (!state.foreign || state.foreignRead)
        return;
    lock.unlock();
    std::optional<std::wstring> text = ReadDisplayClipboard();
    lock.lock();
    state.foreignText = std::move(text);
    state.foreignRead = true;
}

// The first text format set, the one the others are made from.
const std::pair<const UINT, HGLOBAL>* TextSource(const ClipboardState& state)
{
    for (UINT format : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}) {
        auto it = state.formats.find(format);
        if (it != state.formats.end() && it->second)
            return &*it;
    }
    return nullptr;
}

bool Available(std::unique_lock<CheckedMutex>& lock, UINT format)
{
    ClipboardState& state = State();
    if (state.foreign) {
        if (!IsMadeFromText(format))
            return false;
        ReadForeignText(lock);
        return state.foreignText.has_value();
    }
    if (state.formats.count(format))
        return true;
    return IsMadeFromText(format) && TextSource(state);
}

} // namespace

void OnDisplayClipboardLost()
{
    std::lock_guard<CheckedMutex> guard(ClipboardLock());
    ClipboardState& state = State();
    FreeAll(state.formats);
    FreeAll(state.synthesized);
    state.order.clear();
    state.owner = nullptr;
    state.foreign = true;
    state.foreignRead = false;
    state.foreignText.reset();
    ++state.sequence;
}

} // namespace win32::user

using namespace win32::user;

BOOL WINAPI OpenClipboard(HWND hWndNewOwner)
{
    win32::user::EnsureDisplay();
    std::lock_guard<win32::CheckedMutex> guard(ClipboardLock());
    ClipboardState& state = State();
    if (state.open && (state.openThread != CallingThread() || state.openWindow != hWndNewOwner)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!state.open) {
        state.open = true;
        state.openThread = CallingThread();
        state.openWindow = hWndNewOwner;
        state.changedWhileOpen = false;
        // While nobody in the process owns the clipboard, the display's is
        // read afresh for each opening.
        if (!DisplayIsHeadless() && !state.owner && state.formats.empty()) {
            state.foreign = true;
            state.foreignRead = false;
        }
    }
    return TRUE;
}

BOOL WINAPI CloseClipboard(void)
{
    std::optional<std::wstring> claim;
    {
        std::lock_guard<win32::CheckedMutex> guard(ClipboardLock());
        ClipboardState& state = State();
        if (!OpenedByThisThread(state)) {
            SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
            return FALSE;
        }
        state.open = false;
        state.openThread = 0;
        state.openWindow = nullptr;
        if (state.changedWhileOpen && !DisplayIsHeadless()) {
            const auto* source = TextSource(state);
            claim = source ? WideTextOf(source->second, source->first) : std::wstring();
        }
        state.changedWhileOpen = false;
    }
    // The display learns of the new data once the clipboard is closed, as
    // other clients may read it from then on.
    if (claim)
        ClaimDisplayClipboard(*claim);
    return TRUE;
}

BOOL WINAPI EmptyClipboard(void)
{
    std::lock_guard<win32::CheckedMutex> guard(ClipboardLock());
    ClipboardState& state = State();
    if (!OpenedByThisThread(state)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    FreeAll(state.formats);
    FreeAll(state.synthesized);
    state.order.clear();
    state.owner = state.openWindow;
    state.foreign = false;
    state.foreignText.reset();
    state.changedWhileOpen = true;
    ++state.sequence;
    return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem)
{
    std::lock_guard<win32::CheckedMutex> guard(ClipboardLock());
    ClipboardState& state = State();
    if (!OpenedByThisThread(state)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    // Data rendered on request (a null handle) is not kept: nothing would
    // render it later.
    if (!hMem || uFormat == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto it = state.formats.find(uFormat);
    if (it != state.formats.end() && it->second && it->second != hMem)
        GlobalFree(it->second);
    if (!state.formats.count(uFormat))
        state.order.push_back(uFormat);
    state.formats[uFormat] = hMem;
    if (IsText(uFormat))
        FreeAll(state.synthesized);
    state.foreign = false;
    state.changedWhileOpen = true;
    ++state.sequence;
    return hMem;
}

HANDLE WINAPI GetClipboardData(UINT uFormat)
{
    std::unique_lock<win32::CheckedMutex> lock(ClipboardLock());
    ClipboardState& state = State();
    if (!OpenedByThisThread(state))
        return nullptr;
    if (state.foreign) {
        if (!IsMadeFromText(uFormat))
            return nullptr;
        ReadForeignText(lock);
        if (!state.foreignText)
            return nullptr;
        auto& kept = state.synthesized[uFormat];
        if (!kept)
            kept = uFormat == CF_LOCALE ? CopyToGlobal(&kLocale, sizeof kLocale) : GlobalOfText(*state.foreignText, uFormat);
        return kept;
    }
    auto it = state.formats.find(uFormat);
    if (it != state.formats.end())
        return it->second;
    const auto* source = IsMadeFromText(uFormat) ? TextSource(state) : nullptr;
    if (!source)
        return nullptr;
    auto& made = state.synthesized[uFormat];
    if (!made)
        made = uFormat == CF_LOCALE ? CopyToGlobal(&kLocale, sizeof kLocale)
                                    : GlobalOfText(WideTextOf(source->second, source->first), uFormat);
    return made;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format)
{
    std::unique_lock<win32::CheckedMutex> lock(ClipboardLock());
    return Available(lock, format) ? TRUE : FALSE;
}

int WINAPI CountClipboardFormats(void)
{
    std::unique_lock<win32::CheckedMutex> lock(ClipboardLock());
    ClipboardState& state = State();
    int count = 0;
    for (UINT format = 1; format <= CF_DIBV5; ++format)
        count += Available(lock, format) ? 1 : 0;
    for (const auto& [format, memory] : state.formats)
        count += format > CF_DIBV5 ? 1 : 0;
    return count;
}

UINT WINAPI EnumClipboardFormats(UINT format)
{
    std::unique_lock<win32::CheckedMutex> lock(ClipboardLock());
    ClipboardState& state = State();
    if (!OpenedByThisThread(state)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return 0;
    }
    SetLastError(ERROR_SUCCESS);
    // The formats as they were set, then those made from them.
    std::vector<UINT> all = state.order;
    for (UINT made : {UINT(CF_UNICODETEXT), UINT(CF_LOCALE), UINT(CF_TEXT), UINT(CF_OEMTEXT)})
        if (std::find(all.begin(), all.end(), made) == all.end() && Available(lock, made))
            all.push_back(made);
    if (format == 0)
        return all.empty() ? 0 : all.front();
    auto it = std::find(all.begin(), all.end(), format);
    return it == all.end() || it + 1 == all.end() ? 0 : *(it + 1);
}

HWND WINAPI GetClipboardOwner(void)
{
    std::lock_guard<win32::CheckedMutex> guard(ClipboardLock());
    return State().owner;
}

HWND WINAPI GetOpenClipboardWindow(void)
{
    std::lock_guard<win32::CheckedMutex> guard(ClipboardLock());
    return State().open ? State().openWindow : nullptr;
}

DWORD WINAPI GetClipboardSequenceNumber(void)
{
    std::lock_guard<win32::CheckedMutex> guard(ClipboardLock());
    return State().sequence;
}
