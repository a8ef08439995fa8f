// What MessageBoxW showed, for tests and for headless runs, where nobody can
// read the box: each call leaves a record of its text and answer. Beeps
// (MessageBeep) are counted the same way.
#pragma once

#include <windef.h>

#include <string>
#include <vector>

namespace win32 {

struct MessageBoxRecord {
    HWND owner = nullptr;
    std::wstring text;
    std::wstring caption;
    UINT type = 0;
    int answer = 0;
};

// Returns the records of the message boxes closed so far and forgets them.
std::vector<MessageBoxRecord> TakeMessageBoxRecords();

// Returns the sound types of the MessageBeep calls so far and forgets them.
std::vector<UINT> TakeMessageBeeps();

} // namespace win32
