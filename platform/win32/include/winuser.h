// The user32 API. Its declarations are kept in parts so that the window
// manager, the drawing side and the text helpers can grow independently.
#pragma once

#include <windef.h>
#include <winuser_windowing.h> // classes, windows, messages, input, timers, painting protocol
#include <winuser_drawing.h>   // rectangles, FillRect, DrawText, system colours
#include <winuser_layered.h>   // window regions, layered windows
#include <winuser_msgbox.h>    // MessageBoxW
#include <winuser_text.h>      // character tests
#include <winuser_resources.h> // resource ids and types
#include <winuser_edit.h>      // edit styles and messages, scroll-bar codes
#include <winuser_clipboard.h> // the clipboard
