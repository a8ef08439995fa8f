// Keys for characters a US keyboard lacks, on an X server of the test's own.
// Kept apart from the tests because Xlib's headers define names (None,
// Status) that clash with GoogleTest's.
#pragma once

#include <string>
#include <vector>

namespace kestrova::test {

// Gives each character a key of its own on the display's keyboard, as a
// keyboard layout that has them would, taking key codes no key uses; false
// when the display cannot be opened or has too few free codes. xdotool
// otherwise lends such a character a spare code only for the moment it types
// it, and a program that reads the key after the code is taken back finds no
// character on it.
bool GiveKeysTo(const std::string& display, const std::vector<char32_t>& characters);

} // namespace kestrova::test
