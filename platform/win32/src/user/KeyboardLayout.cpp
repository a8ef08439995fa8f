// The US keyboard layout, and MapVirtualKeyW over it.
#include "user/KeyboardLayout.h"

#include <cwctype>

namespace win32::user {

// The high bit of an entry means the key is held; for caps lock, the low (toggle) bit is read
// instead.
wchar_t UsCharacter(UINT vk, const BYTE* keys)
{
    bool shift = keys[VK_SHIFT] & 0x80;
    bool control = keys[VK_CONTROL] & 0x80;
    bool caps = keys[VK_CAPITAL] & 0x01;
    if (vk >= 'A' && vk <= 'Z') {
        // Control with a letter gives its control code: 'A' gives 1, 'Z' gives 26.
        if (control)
            return static_cast<wchar_t>(vk - 'A' + 1);
        // Shift and caps lock cancel each other, so both on gives lower case. Adding 32 turns 'A'
        // (65) into 'a' (97).
        bool upper = shift != caps;
        return static_cast<wchar_t>(upper ? vk : vk + 32);
    }
    // Control with any key other than a letter types nothing.
    if (control)
        return 0;
    if (vk >= '0' && vk <= '9')
        return shift ? L")!@#$%^&*("[vk - '0'] : static_cast<wchar_t>(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return static_cast<wchar_t>('0' + vk - VK_NUMPAD0);
    switch (vk) {
    case VK_SPACE: return L' ';
    case VK_RETURN: return L'\r';
    case VK_BACK: return 8;
    case VK_TAB: return L'\t';
    case VK_ESCAPE: return 27;
    // The punctuation keys, giving their unshifted or shifted symbol.
    case 0xBA: return shift ? L':' : L';';
    case 0xBB: return shift ? L'+' : L'=';
    case 0xBC: return shift ? L'<' : L',';
    case 0xBD: return shift ? L'_' : L'-';
    case 0xBE: return shift ? L'>' : L'.';
    case 0xBF: return shift ? L'?' : L'/';
    case 0xC0: return shift ? L'~' : L'`';
    case 0xDB: return shift ? L'{' : L'[';
    case 0xDC: return shift ? L'|' : L'\\';
    case 0xDD: return shift ? L'}' : L']';
    case 0xDE: return shift ? L'"' : L'\'';
    case VK_MULTIPLY: return L'*';
    case VK_ADD: return L'+';
    case VK_SUBTRACT: return L'-';
    case VK_DECIMAL: return L'.';
    case VK_DIVIDE: return L'/';
    default: return 0;
    }
}

UINT ScanCode(UINT vk)
{
    static const struct { UINT vk; UINT scan; } table[] = {
        { VK_ESCAPE, 0x01 }, { VK_BACK, 0x0E }, { VK_TAB, 0x0F }, { VK_RETURN, 0x1C }, { VK_CONTROL, 0x1D },
        { VK_SHIFT, 0x2A }, { VK_MENU, 0x38 }, { VK_SPACE, 0x39 }, { VK_CAPITAL, 0x3A }, { VK_F1, 0x3B },
        { VK_HOME, 0x47 }, { VK_UP, 0x48 }, { VK_PRIOR, 0x49 }, { VK_LEFT, 0x4B }, { VK_RIGHT, 0x4D },
        { VK_END, 0x4F }, { VK_DOWN, 0x50 }, { VK_NEXT, 0x51 }, { VK_INSERT, 0x52 }, { VK_DELETE, 0x53 },
        { '1', 0x02 }, { '2', 0x03 }, { '3', 0x04 }, { '4', 0x05 }, { '5', 0x06 }, { '6', 0x07 }, { '7', 0x08 },
        { '8', 0x09 }, { '9', 0x0A }, { '0', 0x0B }, { 'Q', 0x10 }, { 'W', 0x11 }, { 'E', 0x12 }, { 'R', 0x13 },
        { 'T', 0x14 }, { 'Y', 0x15 }, { 'U', 0x16 }, { 'I', 0x17 }, { 'O', 0x18 }, { 'P', 0x19 }, { 'A', 0x1E },
        { 'S', 0x1F }, { 'D', 0x20 }, { 'F', 0x21 }, { 'G', 0x22 }, { 'H', 0x23 }, { 'J', 0x24 }, { 'K', 0x25 },
        { 'L', 0x26 }, { 'Z', 0x2C }, { 'X', 0x2D }, { 'C', 0x2E }, { 'V', 0x2F }, { 'B', 0x30 }, { 'N', 0x31 },
        { 'M', 0x32 },
    };
    // Linear search. Table entries win, and F1 is in the table; the range below covers the rest up
    // to F10, e.g. VK_F3 gives 0x3B + 2 = 0x3D.
    for (auto& entry : table)
        if (entry.vk == vk)
            return entry.scan;
    if (vk >= VK_F1 && vk <= VK_F10)
        return 0x3B + vk - VK_F1;
    // Keys outside the table and the F1–F10 range, such as F11, have no scan code.
    return 0;
}

// InjectKey sets lParam bit 24 when this answers true.
bool IsExtendedKey(UINT vk)
{
    switch (vk) {
    case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT: case VK_LEFT: case VK_RIGHT: case VK_UP:
    case VK_DOWN: case VK_INSERT: case VK_DELETE: case VK_RCONTROL: case VK_RMENU: case VK_DIVIDE:
        return true;
    default:
        return false;
    }
}

} // namespace win32::user

UINT WINAPI MapVirtualKeyW(UINT uCode, UINT uMapType)
{
    switch (uMapType) {
    case 0: // MAPVK_VK_TO_VSC
        // Virtual key to scan code, by the same table the key messages use.
        return win32::user::ScanCode(uCode);
    case 2: { // MAPVK_VK_TO_CHAR
        // An all-clear key state means no shift, control or caps lock. towupper then makes letters
        // upper case ('A' gives 'a', then 'A'), and leaves other characters as they are.
        BYTE none[256] {};
        wchar_t c = win32::user::UsCharacter(uCode, none);
        return static_cast<UINT>(std::towupper(c));
    }
    // Every other map type answers 0.
    default: return 0;
    }
}
