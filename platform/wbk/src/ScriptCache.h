// Compiled page scripts, kept for the whole engine by their text and file
// name as script-engine bytecode: loading a page again (or another view of
// it) loads its programs instead of compiling them. The cache holds only
// bytecode the engine made itself, and stays within a few megabytes by
// dropping its oldest programs.
#pragma once

#include <duktape.h>

#include <string>

namespace wbk {

class ScriptCache {
public:
    // Pushes the program compiled from text before and returns true, or
    // pushes nothing and returns false.
    static bool Load(duk_context* ctx, const std::string& fileName, const std::string& text);
    // Keeps the program on the stack top (which stays) for its text.
    static void Store(duk_context* ctx, const std::string& fileName, const std::string& text);
    static void Clear();
};

} // namespace wbk
