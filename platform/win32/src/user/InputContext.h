// The window manager's side of the input-method contexts: the result text a
// WM_IME_COMPOSITION carries, set as the message leaves the queue, and the
// spot where the window wants compositions shown.
#pragma once

#include <windows.h>

#include <string>

namespace win32::user {

// Makes `text` the result string of the window's context, for the
// WM_IME_COMPOSITION about to be handled. The user lock must be held.
void SetCompositionResultLocked(HWND hwnd, const std::wstring& text);

// The point (client coordinates) the window's context was told to compose
// at (ImmSetCompositionWindow); false when it was told nothing. The user
// lock must be held.
bool CompositionSpotLocked(HWND hwnd, POINT* spot);

} // namespace win32::user
