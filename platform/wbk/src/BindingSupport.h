// Helpers shared by the native functions that make up a page's DOM.
//
// A native function may throw a script error (duk_error) only while it
// holds no C++ object with a destructor: the error unwinds with longjmp.
// The functions here that throw say so; all others never throw.
#pragma once

#include <duktape.h>
#include <litehtml/litehtml.h>

#include "WideText.h"

#include <string>

namespace wbk {

class PageHost;
class ScriptContext;

// Adds a method or an accessor to the object at objIdx. magic is handed to
// the functions (duk_get_current_magic).
void DefineMethod(duk_context* ctx, duk_idx_t objIdx, const char* name, duk_c_function function, duk_idx_t nargs,
                  int magic = 0);
void DefineAccessor(duk_context* ctx, duk_idx_t objIdx, const char* name, duk_c_function getter,
                    duk_c_function setter, int magic = 0);

PageHost& HostOf(duk_context* ctx);

// The element this function was called on; throws a TypeError when this
// is no element wrapper.
litehtml::html_tag* ThisTag(duk_context* ctx);

// The argument at idx as text, as String() makes it; null and undefined
// give empty text when emptyForNothing is set.
std::string ArgText(duk_context* ctx, duk_idx_t idx, bool emptyForNothing = false);

void PushText(duk_context* ctx, const std::string& text);

} // namespace wbk
