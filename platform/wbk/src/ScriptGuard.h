// Makes page scripts stoppable. The script engine we link (the system's
// duktape) is built without its execution-timeout hook, so a script that
// loops for ever never gives control back: the only place it can be stopped
// from is a native function it calls. So every script is compiled from a
// copy of its text in which each loop condition and each function body
// first calls the engine's tick function (kTickName), which throws once the
// script has run past its time limit (see ScriptContext). The tick throws
// at every later call too, until the script has returned, so a script that
// catches the error cannot loop on: every loop ends at its next condition
// and every function at its entry.
//
// What changes in the text, in global code:
//   while (c)          while (__wbkTick() && (c))      (also do ... while)
//   for (a; c; b)      for (a; __wbkTick() && (c); b)
//   for (a;; b)        for (a; __wbkTick(); b)
//   eval(text, ...)    eval(__wbkEvalText(text), ...)  (text given to eval is
//                                                        guarded in turn)
// and in functions (getters, setters and methods alike):
//   function f(x) {    function f(x) {var __wbkN = 256; __wbkTick();
//                                                       (after "use strict"
//                                                        and other directives)
//   while (c)          while ((--__wbkN || (__wbkN = 256, __wbkTick())) && (c))
// where a loop calls the tick at every 256th turn only, and otherwise
// counts down a variable of the function's own, which costs far less than a
// call.
// for-in loops walk a fixed set of keys and are left alone. Nothing is
// added across a line end, so errors keep their line numbers.
//
// The text is read by a tokenizer of ECMAScript 5 with the additions the
// engine knows (method definitions); it tells a regular expression from a
// division the way parsers do, by the token before it. Text it cannot read
// to the end with balanced brackets is left as it is.
#pragma once

#include <string>
#include <string_view>

namespace wbk {

class ScriptGuard {
public:
    static constexpr const char* kTickName = "__wbkTick";
    static constexpr const char* kEvalTextName = "__wbkEvalText";

    // The guarded copy of a script (or of a function body given to the
    // Function constructor); the text itself when it cannot be read.
    static std::string Instrument(std::string_view source);
};

} // namespace wbk
