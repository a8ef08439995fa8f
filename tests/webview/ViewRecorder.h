// What the web view window asks of its view, for the window's tests.
//
// The test program is linked with the engine's view creation and release
// wrapped (see tests/CMakeLists.txt): every view the engine makes is handed
// out inside a recorder that passes each call on to the real view and
// writes the call, with its arguments, into a log. The engine does all the
// work; the tests read exactly which calls reached it.
#pragma once

#include <wbk.h>

#include <string>
#include <vector>

namespace kestrova::test {

// The calls views received since the log was last cleared, one line each,
// such as "MouseEvent(0x0201,5,7,0x09)". GetViewDC and GlobalExec, which
// only read, are not logged.
std::vector<std::string>& ViewCalls();

// What the real view answered to the last input call.
bool LastViewAnswer();

// The real view inside the most recently made recorder, or null when it
// has been released.
wbkWebView* LastRealView();

// How many views are alive.
int LiveViewCount();

} // namespace kestrova::test
