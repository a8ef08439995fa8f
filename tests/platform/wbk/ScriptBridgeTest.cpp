// The bridge between the program and the page: functions bound with
// jsBindFunction, called from page script with every kind of argument, and
// scripts the program runs with RunJS. Script errors are reported on the
// debugger output with their place and leave the page working.
#include "PageView.h"

#include <layer/DebugOutput.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova::test {
namespace {

// Holds both the integer and the text conversion of each of the first two arguments, so one call
// shows how each conversion treats the same value.
struct Call {
    int first;
    std::wstring firstText;
    int second;
    std::wstring secondText;
};

// Global because a bound function is a bare function pointer with no context to write into; SetUp
// clears it before each test.
std::vector<Call> g_calls;

jsValue Record(jsExecState es)
{
    // Arguments 0 and 1 are read even when fewer are passed; in the expected table a missing
    // argument reads as 0 and as empty text.
    Call call;
    call.first = jsToInt(es, jsArg(es, 0));
    call.firstText = jsToWString(es, jsArg(es, 0));
    call.second = jsToInt(es, jsArg(es, 1));
    call.secondText = jsToWString(es, jsArg(es, 1));
    g_calls.push_back(call);
    // Returning true is what lets the page check that every entry of answers is true.
    return jsTrue();
}

jsValue Echo(jsExecState es)
{
    // Returning the argument itself rather than a converted copy is what the identity checks below
    // rely on.
    return jsArg(es, 0);
}

bool HasLine(const std::vector<std::string>& lines, const std::string& part)
{
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos)
            return true;
    }
    return false;
}

class ScriptBridgeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(page.View(), nullptr);
        jsBindFunction("Record", &Record, 2);
        jsBindFunction("Echo", &Echo, 1);
        g_calls.clear();
        // Taking the output here discards earlier lines, so each later take sees only what this
        // test produced.
        win32::TakeDebugOutput();
    }

    PageView page;
};

TEST_F(ScriptBridgeTest, BoundFunctionsConvertEveryKindOfArgument)
{
    // Bound before the load, so the page's first script already sees them.
    ASSERT_TRUE(page.LoadHtml("<html><body><script>\n"
                              "var answers = [\n"
                              "  Record(3, 'text'),\n"
                              "  Record('\u5b89\u88c5', -7),\n"
                              "  Record(),\n"
                              "  Record(2.9, null),\n"
                              "  Record(-2.9, undefined),\n"
                              "  Record({}, [1, 2]),\n"
                              "  Record(true, '12'),\n"
                              "  Record(4294967297, 'x\\u0000y'),\n"
                              "  Record({ toString: function () { throw 1; } }, '\\ud83d\\ude00'),\n"
                              "  Record(Symbol('s'), Object(Symbol('o'))),\n"
                              "  Record({ valueOf: function () { throw 2; } }, Symbol.iterator),\n"
                              "];\n"
                              "</script></body></html>"));
    // The integer conversion truncates toward zero, so 2.9 gives 2 and -2.9 gives -2. 4294967297
    // is 2^32 + 1 and wraps to 1, and true gives 1.
    const Call expected[] = {
        {3, L"3", 0, L"text"},
        {0, L"\u5b89\u88c5", -7, L"-7"},
        {0, L"", 0, L""},
        {2, L"2.9", 0, L""},
        {-2, L"-2.9", 0, L""},
        {0, L"[object Object]", 0, L"1,2"},
        {1, L"true", 12, L"12"},
        {1, L"4294967297", 0, L"x"}, // zero-terminated text ends at a NUL
        {0, L"", 0, L"\U0001F600"},
        // A symbol is no number and has no text; its conversion throws in
        // a script, but never into the bound function or the page.
        {0, L"", 0, L""},
        {0, L"[object Object]", 0, L""},
    };
    // Asserted rather than expected, since the loop indexes expected by the count of recorded
    // calls.
    ASSERT_EQ(g_calls.size(), std::size(expected));
    for (size_t i = 0; i < g_calls.size(); ++i) {
        EXPECT_EQ(g_calls[i].first, expected[i].first) << i;
        EXPECT_EQ(g_calls[i].firstText, expected[i].firstText) << i;
        EXPECT_EQ(g_calls[i].second, expected[i].second) << i;
        EXPECT_EQ(g_calls[i].secondText, expected[i].secondText) << i;
    }
    // Every call gave the page the true value; the declared lengths show.
    EXPECT_EQ(page.Run("answers.every(function (a) { return a === true; })"), "true");
    // Each length is the count passed to jsBindFunction in SetUp.
    EXPECT_EQ(page.Run("Record.length + ',' + Echo.length"), "2,1");
    // An argument handed back is the same value.
    EXPECT_EQ(page.Run("var o = {}; Echo(o) === o && Echo('\u4e2d') === '\u4e2d' && Echo(1.5) === 1.5"), "true");
}

TEST_F(ScriptBridgeTest, RunJSGivesTheValueOfTheLastExpressionAsText)
{
    ASSERT_TRUE(page.LoadHtml("<html><body><p id=p>x</p></body></html>"));
    const struct {
        const char* script;
        const char* text;
    } cases[] = {
        {"1 + 2", "3"},
        {"'\u4e2d\u6587'", "\u4e2d\u6587"},
        {"var a = 5; a * 2", "10"},
        {"1.5", "1.5"},
        {"-0", "0"},
        {"true", "true"},
        {"undefined", ""},
        {"null", ""},
        {"({})", "[object Object]"},
        {"[1, 'b']", "1,b"},
        {"document.getElementById('p').textContent", "x"},
        {"function f() { return 7; } f()", "7"},
        {"", ""},
    };
    // "-0" reads back as "0", and undefined, null and an empty script all give empty text.
    for (const auto& c : cases)
        EXPECT_EQ(page.Run(c.script), c.text) << c.script;
    // Both forms give the same text; the owned one keeps it through later
    // conversions, which replace the other's.
    jsValue object = page->RunJS(L"({ toString: function () { return 'made by ' + String(12); } })");
    // jsToWString returns an owned copy, while jsToStringW returns a pointer the next conversion
    // overwrites, so owned must still hold the text after the 'later' call.
    std::wstring owned = jsToWString(page->GlobalExec(), object);
    EXPECT_STREQ(jsToStringW(page->GlobalExec(), object), L"made by 12");
    EXPECT_STREQ(jsToStringW(page->GlobalExec(), page->RunJS(L"'later'")), L"later");
    EXPECT_EQ(owned, L"made by 12");
    // With no exec state, the conversion gives empty text.
    EXPECT_EQ(jsToWString(nullptr, object), L"");
    // A result handle lasts until the next RunJS.
    jsValue first = page->RunJS(L"'first'");
    page->RunJS(L"'second'");
    // After the second RunJS, the first result no longer converts to anything.
    EXPECT_STREQ(jsToStringW(page->GlobalExec(), first), L"");
}

TEST_F(ScriptBridgeTest, ThrowingScriptsReportTheirLineAndLeaveThePageWorking)
{
    ASSERT_TRUE(page.LoadHtml("<html><head><script>\n"
                              "var before = 1;\n"
                              "nosuchfunction();\n"
                              "</script></head><body>\n"
                              "<script>\n"
                              "var after = 2;\n"
                              "var = broken;\n"
                              "</script>\n"
                              "<script>var last = before + 2;</script>\n"
                              "</body></html>"));
    std::vector<std::string> output = win32::TakeDebugOutput();
    EXPECT_TRUE(HasLine(output, "page.html:3: Uncaught ReferenceError")) << testing::PrintToString(output);
    EXPECT_TRUE(HasLine(output, "page.html:7: Uncaught SyntaxError")) << testing::PrintToString(output);
    EXPECT_EQ(page.Run("typeof after + ',' + last"), "undefined,3");

    // The throw is on the third line of the script text, hence RunJS:3. The var before it has
    // already run, so x stays 1.
    EXPECT_EQ(page.Run("var x = 1;\n\nthrow new Error('boom');"), "");
    output = win32::TakeDebugOutput();
    EXPECT_TRUE(HasLine(output, "RunJS:3: Uncaught Error: boom")) << testing::PrintToString(output);
    // The thrown object's own toString throws, and the run still ends with empty text.
    EXPECT_EQ(page.Run("throw { toString: function () { throw 2; } }"), "");
    // x from the failed run plus last from the page: 1 + 3 = 4.
    EXPECT_EQ(page.Run("x + last"), "4");
}

TEST_F(ScriptBridgeTest, ScriptsRunInDocumentOrderIncludingFilesAndLogToTheDebugger)
{
    std::string folder = page.TempFolder();
    ASSERT_TRUE(WriteFileBytes(folder + "/first.js", "order.push('file'); console.log('from', 'file', 1);"));
    ASSERT_TRUE(page.LoadHtml("<html><head><script>var order = ['inline'];</script>"
                              "<script src=\"first.js\"></script>"
                              "<script src=\"missing.js\"></script>"
                              "<script type=\"text/template\">order.push('template');</script>"
                              "</head><body><script>order.push(document.body ? 'body' : 'none');</script>"
                              "</body></html>"));
    // missing.js fails to load and the text/template script isn't run, so only three entries are
    // pushed. The body script sees document.body and pushes 'body'.
    EXPECT_EQ(page.Run("order.join()"), "inline,file,body");
    std::vector<std::string> output = win32::TakeDebugOutput();
    // console.log joins its arguments with spaces and ends the line with a newline.
    EXPECT_TRUE(HasLine(output, "from file 1\n")) << testing::PrintToString(output);
    EXPECT_TRUE(HasLine(output, "cannot load the script missing.js")) << testing::PrintToString(output);
}

TEST_F(ScriptBridgeTest, LoadEventsRunAfterTheScripts)
{
    ASSERT_TRUE(page.LoadHtml("<html><body><script>\n"
                              "var seen = [];\n"
                              "document.addEventListener('DOMContentLoaded', function () { seen.push('ready'); });\n"
                              "window.onload = function (e) { seen.push(e.type); };\n"
                              "seen.push('script');\n"
                              "</script></body></html>"));
    // The inline script runs first, then DOMContentLoaded, then load; the load handler pushes
    // e.type, which is "load".
    EXPECT_EQ(page.Run("seen.join()"), "script,ready,load");
}

} // namespace
} // namespace kestrova::test
