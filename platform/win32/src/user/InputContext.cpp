// Input-method contexts: one per window, made on first use, keeping the
// composition and candidate forms an application sets, and the result of
// the composition being handled.
#include "user/InputContext.h"
#include "user/UserState.h"

#include <imm.h>

#include <cstring>

using namespace win32::user;

namespace {

// One context per handle value: `window` is the window it follows, `candidates` has one slot per
// candidate-window index 0 to 3, and `result` is the text that GCS_RESULTSTR reads back.
struct InputContext {
    HWND window = nullptr;
    COMPOSITIONFORM composition {};
    CANDIDATEFORM candidates[4] {};
    std::wstring result;
};

// Allocated and never freed, so it outlives static destruction. Nothing in this file erases an
// entry, so pointers handed out by ContextLocked stay valid for the rest of the process.
std::map<UINT_PTR, InputContext>& Contexts()
{
    static auto* contexts = new std::map<UINT_PTR, InputContext>;
    return *contexts;
}

// Null for any handle value that neither ImmGetContext nor SetCompositionResultLocked has made.
InputContext* ContextLocked(HIMC himc)
{
    ASSERT_LOCK_HELD(UserLock());
    auto it = Contexts().find(reinterpret_cast<UINT_PTR>(himc));
    return it == Contexts().end() ? nullptr : &it->second;
}

} // namespace

namespace win32::user {

void SetCompositionResultLocked(HWND hwnd, const std::wstring& text)
{
    ASSERT_LOCK_HELD(UserLock());
    // Uses the same key as ImmGetContext (window handle with the low bit set, e.g. 0x1000 gives
    // 0x1001), so both reach one context; operator[] creates the entry if it is missing.
    auto& context = Contexts()[reinterpret_cast<UINT_PTR>(hwnd) | 1];
    context.window = hwnd;
    context.result = text;
}

bool CompositionSpotLocked(HWND hwnd, POINT* spot)
{
    ASSERT_LOCK_HELD(UserLock());
    auto it = Contexts().find(reinterpret_cast<UINT_PTR>(hwnd) | 1);
    // A context never given a composition form keeps its zeroed dwStyle, which is CFS_DEFAULT, so
    // it answers false.
    if (it == Contexts().end() || it->second.composition.dwStyle == CFS_DEFAULT)
        return false;
    *spot = it->second.composition.ptCurrentPos;
    return true;
}

} // namespace win32::user

HIMC WINAPI ImmGetContext(HWND hWnd)
{
    Guard guard(UserLock());
    if (!WindowLocked(hWnd))
        return nullptr;
    // The context lives as long as the process; its value follows the window.
    UINT_PTR value = reinterpret_cast<UINT_PTR>(hWnd) | 1;
    // Repeat calls for one window return the same value and keep the forms already set.
    auto& context = Contexts()[value];
    context.window = hWnd;
    return reinterpret_cast<HIMC>(value);
}

BOOL WINAPI ImmReleaseContext(HWND, HIMC hIMC)
{
    Guard guard(UserLock());
    // Nothing is freed; this only reports whether the handle is known.
    return ContextLocked(hIMC) != nullptr;
}

BOOL WINAPI ImmSetCompositionWindow(HIMC hIMC, LPCOMPOSITIONFORM lpCompForm)
{
    Guard guard(UserLock());
    InputContext* context = ContextLocked(hIMC);
    if (!context || !lpCompForm)
        return FALSE;
    context->composition = *lpCompForm;
    return TRUE;
}

BOOL WINAPI ImmGetCompositionWindow(HIMC hIMC, LPCOMPOSITIONFORM lpCompForm)
{
    Guard guard(UserLock());
    InputContext* context = ContextLocked(hIMC);
    if (!context || !lpCompForm)
        return FALSE;
    *lpCompForm = context->composition;
    return TRUE;
}

BOOL WINAPI ImmSetCandidateWindow(HIMC hIMC, LPCANDIDATEFORM lpCandidate)
{
    Guard guard(UserLock());
    InputContext* context = ContextLocked(hIMC);
    // dwIndex must fit the four-slot array.
    if (!context || !lpCandidate || lpCandidate->dwIndex >= 4)
        return FALSE;
    context->candidates[lpCandidate->dwIndex] = *lpCandidate;
    return TRUE;
}

BOOL WINAPI ImmGetCandidateWindow(HIMC hIMC, DWORD dwIndex, LPCANDIDATEFORM lpCandidate)
{
    Guard guard(UserLock());
    InputContext* context = ContextLocked(hIMC);
    if (!context || !lpCandidate || dwIndex >= 4)
        return FALSE;
    *lpCandidate = context->candidates[dwIndex];
    return TRUE;
}

LONG WINAPI ImmGetCompositionStringW(HIMC hIMC, DWORD dwIndex, LPVOID lpBuf, DWORD dwBufLen)
{
    Guard guard(UserLock());
    InputContext* context = ContextLocked(hIMC);
    if (!context)
        return IMM_ERROR_GENERAL;
    // Only the result string is held: composition and reading strings report length 0, and any
    // other index reports no data.
    if (dwIndex != GCS_RESULTSTR)
        return dwIndex == GCS_COMPSTR || dwIndex == GCS_COMPREADSTR || dwIndex == GCS_RESULTREADSTR ? 0
                                                                                                   : IMM_ERROR_NODATA;
    // Length in bytes, not characters: "abc" gives 6.
    const auto bytes = static_cast<LONG>(context->result.size() * sizeof(wchar_t));
    // A null buffer or zero length only asks for the size.
    if (!lpBuf || dwBufLen == 0)
        return bytes;
    // The buffer length is rounded down to whole characters: dwBufLen 5 gives 4, so "abc" copies
    // two characters and returns 4. No terminator is written.
    const LONG copied = std::min<LONG>(bytes, static_cast<LONG>(dwBufLen / sizeof(wchar_t) * sizeof(wchar_t)));
    std::memcpy(lpBuf, context->result.data(), static_cast<size_t>(copied));
    return copied;
}
