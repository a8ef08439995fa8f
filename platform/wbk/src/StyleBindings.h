// element.style and element.classList: script objects that belong to one
// element wrapper (their owner) and read and write its style and class
// attributes.
#pragma once

#include <duktape.h>

namespace wbk {

class StyleBindings {
public:
    static const char* const kOwnerKey;

    static void PushStylePrototype(duk_context* ctx);
    static void PushClassListPrototype(duk_context* ctx);
};

} // namespace wbk
