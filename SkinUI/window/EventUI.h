// A framework input event addressed to one control, the codes it carries,
// and the flags of control-tree searches and of controls themselves.
#pragma once

#include <windows.h>

namespace SkinUI {

class CControlUI;

// Event codes. Keyboard events lie in KeyDown..SystemKey and mouse events in
// MouseMove..Wheel; controls test these ranges.
enum UiEventKind : int {
    KeyDown = 3,
    KeyUp = 4,
    Character = 5,
    SystemKey = 6,
    MouseMove = 9,
    MouseLeave = 10,
    MouseEnter = 11,
    MouseHover = 12,
    LeftButtonDown = 13,
    LeftButtonUp = 14,
    RightButtonDown = 15,
    DoubleClick = 16,
    ContextMenu = 17,
    Wheel = 18,
    FocusLost = 20,
    FocusGained = 21,
    Resized = 22,
    CursorQuery = 23,
    TimerFired = 24,
};

constexpr int kKeyEventFirst = UiEventKind::KeyDown;
constexpr int kKeyEventLast = UiEventKind::SystemKey;
constexpr int kMouseEventFirst = UiEventKind::MouseMove;
constexpr int kMouseEventLast = UiEventKind::Wheel;

// Modifier and button bits of an event's key state.
constexpr WORD kKeyStateLeftButton = 0x0001;
constexpr WORD kKeyStateRightButton = 0x0002;
constexpr WORD kKeyStateShift = 0x0004;
constexpr WORD kKeyStateControl = 0x0008;
constexpr WORD kKeyStateAlt = 0x0020;

// Flags of a control-tree search (CControlUI::FindControl).
constexpr UINT FindVisibleOnly = 0x00000001;
constexpr UINT FindEnabledOnly = 0x00000002;
// The search data is a POINT; only controls under it answer.
constexpr UINT FindAtPoint = 0x00000004;
// Children from the last to the first, i.e. the topmost first.
constexpr UINT FindReverse = 0x00000008;
// A container is asked before its children.
constexpr UINT FindSelfFirst = 0x80000000;

// Flags a control returns from GetControlFlags.
constexpr UINT ControlFlagTabStop = 0x00000001;
constexpr UINT ControlFlagCursor = 0x00000002;

struct TEventUI {
    int type = 0;
    // The control the event is addressed to; for a focus loss, the control
    // that takes the focus.
    CControlUI* sender = nullptr;
    DWORD timestamp = 0;
    // Client coordinates of the mouse, where the source gives one.
    POINT mousePos = {0, 0};
    // Character or virtual-key code of keyboard events.
    WCHAR key = 0;
    WORD keyState = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

} // namespace SkinUI
