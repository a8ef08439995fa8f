// Translation of X key symbols to virtual-key codes, as a US keyboard lays
// them out.
#include "user/display/X11Keys.h"

#include <windows.h>

#include <X11/keysym.h>

namespace win32::user {

// Ranges of consecutive key symbols map by offset before the table is searched. XK_c is XK_a + 2,
// so it gives 'A' + 2, which is 'C', the same code as XK_C: a letter's virtual key stands for the
// key, whatever the case.
UINT VirtualKeyFromKeysym(unsigned long keysym)
{
    if (keysym >= XK_a && keysym <= XK_z)
        return static_cast<UINT>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z)
        return static_cast<UINT>('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9)
        return static_cast<UINT>('0' + (keysym - XK_0));
    // F1 to F12 and the keypad digits run consecutively on both sides: XK_F5 is XK_F1 + 4 and
    // gives VK_F1 + 4, which is VK_F5.
    if (keysym >= XK_F1 && keysym <= XK_F12)
        return static_cast<UINT>(VK_F1 + (keysym - XK_F1));
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return static_cast<UINT>(VK_NUMPAD0 + (keysym - XK_KP_0));

    struct Pair {
        unsigned long keysym;
        UINT vk;
    };
    // Both symbols a US key types, shifted or not, share its virtual key (XK_colon and
    // XK_semicolon both give VK_OEM_1). Left and right Shift, Control and Alt each give one
    // generic code; only the two Super keys stay apart.
    static const Pair table[] = {
        { XK_BackSpace, VK_BACK }, { XK_Tab, VK_TAB }, { XK_ISO_Left_Tab, VK_TAB },
        { XK_Return, VK_RETURN }, { XK_KP_Enter, VK_RETURN }, { XK_Escape, VK_ESCAPE },
        { XK_space, VK_SPACE }, { XK_Prior, VK_PRIOR }, { XK_Next, VK_NEXT },
        { XK_End, VK_END }, { XK_Home, VK_HOME }, { XK_Left, VK_LEFT },
        { XK_Up, VK_UP }, { XK_Right, VK_RIGHT }, { XK_Down, VK_DOWN },
        { XK_Insert, VK_INSERT }, { XK_Delete, VK_DELETE }, { XK_Shift_L, VK_SHIFT },
        { XK_Shift_R, VK_SHIFT }, { XK_Control_L, VK_CONTROL }, { XK_Control_R, VK_CONTROL },
        { XK_Alt_L, VK_MENU }, { XK_Alt_R, VK_MENU }, { XK_Caps_Lock, VK_CAPITAL },
        { XK_Pause, VK_PAUSE }, { XK_Menu, VK_APPS }, { XK_Super_L, VK_LWIN },
        { XK_Super_R, VK_RWIN }, { XK_KP_Add, VK_ADD }, { XK_KP_Subtract, VK_SUBTRACT },
        { XK_KP_Multiply, VK_MULTIPLY }, { XK_KP_Divide, VK_DIVIDE }, { XK_KP_Decimal, VK_DECIMAL },
        { XK_semicolon, VK_OEM_1 }, { XK_colon, VK_OEM_1 }, { XK_equal, VK_OEM_PLUS },
        { XK_plus, VK_OEM_PLUS }, { XK_comma, VK_OEM_COMMA }, { XK_less, VK_OEM_COMMA },
        { XK_minus, VK_OEM_MINUS }, { XK_underscore, VK_OEM_MINUS }, { XK_period, VK_OEM_PERIOD },
        { XK_greater, VK_OEM_PERIOD }, { XK_slash, VK_OEM_2 }, { XK_question, VK_OEM_2 },
        { XK_grave, VK_OEM_3 }, { XK_asciitilde, VK_OEM_3 }, { XK_bracketleft, VK_OEM_4 },
        { XK_braceleft, VK_OEM_4 }, { XK_backslash, VK_OEM_5 }, { XK_bar, VK_OEM_5 },
        { XK_bracketright, VK_OEM_6 }, { XK_braceright, VK_OEM_6 }, { XK_apostrophe, VK_OEM_7 },
        { XK_quotedbl, VK_OEM_7 },
    };
    for (const Pair& pair : table)
        if (pair.keysym == keysym)
            return pair.vk;
    // Symbols in no range and not in the table, such as letters of other scripts, get 0, which the
    // input method treats as a key without a virtual key.
    return 0;
}

} // namespace win32::user
