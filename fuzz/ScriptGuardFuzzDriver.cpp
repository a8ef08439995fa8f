/*
 * Checks one text against the script guard: the guarded copy must keep the source's newline count,
 * and when it differs from the source, it must compile wherever the source does. Both compiles
 * share one fresh duktape heap, and any broken property aborts with both texts printed.
 */
#include "ScriptGuardFuzzDriver.h"

#include "platform/wbk/src/ScriptGuard.h"

#include <duktape.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace wbkfuzz {

namespace {

// Whether duktape compiles the text as a program.
bool Compiles(duk_context* ctx, const std::string& text)
{
    bool compiled = duk_pcompile_lstring(ctx, 0, text.data(), text.size()) == 0;
    // The compile leaves either the function or an error on the stack, so one pop keeps the stack
    // balanced for the next compile.
    duk_pop(ctx);
    return compiled;
}

void Fail(const char* what, const std::string& source, const std::string& guarded)
{
    std::fprintf(stderr, "script guard: %s\n--- source\n%s\n--- guarded\n%s\n", what, source.c_str(),
                 guarded.c_str());
    std::abort();
}

} // namespace

void CheckGuard(const uint8_t* data, size_t size)
{
    std::string source(reinterpret_cast<const char*>(data), size);
    std::string guarded = wbk::ScriptGuard::Instrument(source);
    if (std::count(source.begin(), source.end(), '\n') != std::count(guarded.begin(), guarded.end(), '\n'))
        Fail("the lines moved", source, guarded);
    // An unchanged copy compiles exactly as the source does, so no heap is needed.
    if (guarded == source)
        return;
    duk_context* ctx = duk_create_heap_default();
    bool sourceCompiles = Compiles(ctx, source);
    bool guardedCompiles = Compiles(ctx, guarded);
    duk_destroy_heap(ctx);
    if (sourceCompiles && !guardedCompiles)
        Fail("the guarded copy does not compile", source, guarded);
}

} // namespace wbkfuzz
