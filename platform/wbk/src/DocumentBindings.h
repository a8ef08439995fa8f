// The page's document object and console.
#pragma once

#include <duktape.h>

namespace wbk {

class DocumentBindings {
public:
    // Makes document (with its listener methods) and console globals.
    static void Install(duk_context* ctx);
    static void PushDocument(duk_context* ctx);
};

} // namespace wbk
