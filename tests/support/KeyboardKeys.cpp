/*
 * Binds characters to key codes that carry no symbols: it reads the display's keyboard map and
 * rewrites one free code per character.
 */
#include "support/KeyboardKeys.h"

#include <X11/Xlib.h>

namespace kestrova::test {

bool GiveKeysTo(const std::string& display, const std::vector<char32_t>& characters)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    int first = 0;
    int last = 0;
    XDisplayKeycodes(x, &first, &last);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(x, static_cast<KeyCode>(first), last - first + 1, &perCode);
    size_t given = 0;
    // Free codes are taken from the highest down, one per character, and the loop stops once every
    // character has a key.
    for (int code = last; code >= first && given < characters.size(); --code) {
        bool unused = true;
        for (int i = 0; i < perCode; ++i)
            unused = unused && map[(code - first) * perCode + i] == NoSymbol;
        if (!unused)
            continue;
        // Unicode characters have key symbols of their own: 0x01000000 plus
        // the code point.
        KeySym symbol = 0x01000000 | static_cast<KeySym>(characters[given++]);
        XChangeKeyboardMapping(x, code, 1, &symbol, 1);
    }
    XFree(map);
    XSync(x, False);
    XCloseDisplay(x);
    // False when the free codes ran out before the last character.
    return given == characters.size();
}

} // namespace kestrova::test
