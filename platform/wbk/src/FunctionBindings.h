// The functions bound into every page with jsBindFunction, for the whole
// engine: a page made later sees them all.
#pragma once

#include <wbk.h>

#include <string>

namespace wbk {

struct FunctionBinding {
    std::string name;
    jsNativeFunction function;
    unsigned argCount;
};

class FunctionBindings {
public:
    // Adds a binding (a second one of the same name replaces the first) and
    // returns its index, or -1 when the name is empty or the table is full.
    static int Add(const char* name, jsNativeFunction function, unsigned argCount);
    static const FunctionBinding* At(int index);
    static int Count();
    static void Clear();
};

} // namespace wbk
