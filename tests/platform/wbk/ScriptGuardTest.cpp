// The guard that makes page scripts stoppable: the calls it adds, the text
// it leaves alone, and scripts that mean the same guarded as they do bare.
#include "PageView.h"
#include "platform/wbk/src/ScriptGuard.h"

#include <duktape.h>
#include <gtest/gtest.h>

#include <string>

namespace kestrova::test {
namespace {

using wbk::ScriptGuard;

// In the expected text, a loop outside any function calls __wbkTick() on every turn of its
// condition, and an empty for condition becomes just __wbkTick(). for-in loops, if, switch, try
// and with stay unchanged. Function bodies get a counter declared after any directives. Inside a
// function, a loop condition runs --__wbkN and calls the tick only when the counter reaches 0,
// then resets it to 256. From 256, the first 255 turns skip the tick and the 256th calls it.
TEST(ScriptGuardTest, LoopConditionsAndFunctionBodiesCallTheTick)
{
    const struct {
        const char* source;
        const char* guarded;
    } cases[] = {
        {"while (x) y();", "while (__wbkTick() && (x)) y();"},
        {"do { y(); } while (x, z)", "do { y(); } while (__wbkTick() && (x, z))"},
        {"for (var i = 0; i < n; i++) {}", "for (var i = 0;__wbkTick() && ( i < n); i++) {}"},
        {"for (;;) {}", "for (;__wbkTick();) {}"},
        {"for (i = 0; /* none */; ) f();", "for (i = 0;__wbkTick() /* none */; ) f();"},
        {"for (var k in o) {}", "for (var k in o) {}"},
        {"for (; (function () { return 1; })(); ) {}",
         "for (;__wbkTick() && ( (function () {var __wbkN = 256; __wbkTick(); return 1; })()); ) {}"},
        {"function f(a, b) { return a; }", "function f(a, b) {var __wbkN = 256; __wbkTick(); return a; }"},
        {"function f() { while (x) { for (;;) {} } }",
         "function f() {var __wbkN = 256; __wbkTick(); while ((--__wbkN || (__wbkN = 256, __wbkTick())) && (x)) { for (;(--__wbkN || (__wbkN = 256, __wbkTick()));) {} } }"},
        {"var g = function () {};", "var g = function () {var __wbkN = 256; __wbkTick();};"},
        {"function s() { 'use strict'; \"x\"; go(); }", "function s() { 'use strict'; \"x\";var __wbkN = 256; __wbkTick(); go(); }"},
        // A directive without its semicolon: the function's entry is left
        // alone, and its loops call the tick every turn.
        {"function s() { 'use strict'\n go(); }", "function s() { 'use strict'\n go(); }"},
        {"function s() { 'use strict'\n while (x) {} }", "function s() { 'use strict'\n while (__wbkTick() && (x)) {} }"},
        {"o = { get a() { return 1; }, m(x) { return x; } }",
         "o = { get a() {var __wbkN = 256; __wbkTick(); return 1; }, m(x) {var __wbkN = 256; __wbkTick(); return x; } }"},
        {"if (a) { b(); } else { c(); }", "if (a) { b(); } else { c(); }"},
        {"switch (a) { case 1: f(); }", "switch (a) { case 1: f(); }"},
        {"try { f(); } catch (e) { g(); }", "try { f(); } catch (e) { g(); }"},
        {"with (o) { f(); }", "with (o) { f(); }"},
        {"eval('x'); eval(s, 1); obj.eval(s);", "eval(__wbkEvalText('x')); eval(__wbkEvalText(s), 1); obj.eval(s);"},
        // Keywords as property names are names.
        {"a.while(x); b.for(y); c.if(z) {}", "a.while(x); b.for(y); c.if(z) {var __wbkN = 256; __wbkTick();}"},
        // Text that only looks like code.
        {"s = 'while (1) {}'; // for (;;) {}\n/* while(x) */", "s = 'while (1) {}'; // for (;;) {}\n/* while(x) */"},
        {"r = /while(x)\\/[/)]/g.test(s);", "r = /while(x)\\/[/)]/g.test(s);"},
        {"if (x) /for(;;)/.test(s)", "if (x) /for(;;)/.test(s)"},
        {"a = b / c / d; e = (f) / 2; g = h[1] / i++ / 3;", "a = b / c / d; e = (f) / 2; g = h[1] / i++ / 3;"},
        {"return typeof /x/", "return typeof /x/"},
    };
    // Each case compares the guarded text in full, so spacing such as the missing space after ";"
    // in for headers is part of the expected result.
    for (const auto& c : cases)
        EXPECT_EQ(ScriptGuard::Instrument(c.source), c.guarded) << c.source;
}

TEST(ScriptGuardTest, TextItCannotReadToItsEndIsLeftAsItIs)
{
    // Each of these is unbalanced or cut short, from an unclosed bracket or string to a regex
    // split by a backslash-newline, and is returned exactly as given.
    const char* cases[] = {
        "while (x { }",   "function f() {",   "for (a; b) {}",      "s = 'open",
        "/* open",        "x = /open",        "a) while (x) {}",    "for (;;;) {}",
        "]",              "}",                "while (x) { ]",      "r = /a\\\nb/",
    };
    for (const char* source : cases)
        EXPECT_EQ(ScriptGuard::Instrument(source), source) << source;
    EXPECT_EQ(ScriptGuard::Instrument(""), "");
    // Every truncated prefix of a guarded construct is either left alone or
    // guarded with its lines where they were.
    const std::string whole = "function f(a) {\n  'use strict';\n  for (;;) { while (a) { a--; } }\n}\n";
    // Covers every prefix from the empty string up to and including the whole text. Only newline
    // counts are compared, so each line keeps its place and error line numbers stay true.
    for (size_t length = 0; length <= whole.size(); ++length) {
        std::string prefix = whole.substr(0, length);
        std::string guarded = ScriptGuard::Instrument(prefix);
        EXPECT_EQ(std::count(guarded.begin(), guarded.end(), '\n'), std::count(prefix.begin(), prefix.end(), '\n'))
            << length;
    }
}

// A script means the same guarded as bare: each is evaluated by the engine
// (guarded) and by a bare duktape heap, and gives the same text.
std::string BareResult(const std::string& source)
{
    // A fresh heap for each call keeps globals from one script out of the next. duk_peval_lstring
    // returns 0 on success and leaves the result on top of the stack at index -1.
    duk_context* ctx = duk_create_heap_default();
    std::string text;
    if (duk_peval_lstring(ctx, source.data(), source.size()) == 0)
        text = duk_safe_to_string(ctx, -1);
    else
        text = "error";
    duk_destroy_heap(ctx);
    return text;
}

TEST(ScriptGuardTest, GuardedScriptsMeanWhatTheyMeantBare)
{
    PageView page;
    ASSERT_NE(page.View(), nullptr);
    // An empty body is enough; the page only has to exist so that Run has a document and global
    // object.
    ASSERT_TRUE(page.LoadHtml("<html><body></body></html>"));
    const char* scripts[] = {
        "var s = 0; for (var i = 0; i < 10; i++) { if (i % 2) continue; s += i; } s",
        "var n = 0; outer: for (var i = 0; i < 5; i++) { for (var j = 0;; j++) { if (j > i) continue outer; n++; } } n",
        "var i = 0, t = ''; do { t += i; } while (++i < 4) t",
        "var w = 3, k = 0; while (w--) k += 2; k + ',' + w",
        "(function () { 'use strict'; return this === undefined; })()",
        "(function () { return this === undefined; })()",
        "var x = 10; (function () { var x = 2; return eval('x * 3') + eval('var y = 4; y') + y; })()",
        "new Function('a', 'b', 'for (var i = 0; i < 3; i++) a += b; return a')(1, 2)",
        "Function('return 7')() + (function () {} instanceof Function ? 1 : 0)",
        "var o = { get a() { return 5; }, set a(v) { this.b = v * 2; }, m(q) { return q + 1; } }; o.a = 3; o.a + o.b + o.m(1)",
        "var r = /for\\(;;\\)/; r.test('for(;;)') + ',' + ('a/b/c'.split('/').length) + ',' + (8 / 2 / 2)",
        "var a = [1, 2, 3], q = 0; for (var k in a) q += a[k]; q",
        "function f(n) { switch (n) { case 0: return 'zero'; default: return 'many'; } } f(0) + f(2)",
        "var c = 0; for (var i = 0, j = 10; i < j; i++, j--) c++; c",
        "var z = 0; for (; z < 3;) z++; z",
        "typeof eval + typeof eval(1) + eval()",
        "var e; try { while (true) { throw 3; } } catch (x) { e = x; } e",
    };
    // Traced bare, the first script sums the even i below 10: 0+2+4+6+8 = 20. The second adds i+1
    // for each i from 0 to 4: 1+2+3+4+5 = 15. The guarded run must print the same text.
    for (const char* script : scripts)
        EXPECT_EQ(page.Run(script), BareResult(script)) << script;
}

} // namespace
} // namespace kestrova::test
