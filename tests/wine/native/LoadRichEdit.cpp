// What loading "msftedit.dll" does on Windows, done at start-up for the
// checks built against our layer: the rich edit window classes exist before
// main runs. (The checks load the library by name too, which Windows needs.)
#include <layer/RichEditClasses.h>

namespace {

const bool g_registered = win32::RegisterRichEditClasses();

} // namespace
