// The script engine of one view: a duktape heap, with a fresh global
// environment (its own global object and built-ins) for each page, the
// execution state the program's bound functions see, and the conversions
// of script values into integers and wide text. Keeping the heap from page
// to page halves what a load spends making and tearing down the script
// side, and a page still sees nothing of the one before.
//
// Every entry into script code is a protected call: a script that throws
// is reported on the debugger output with its file and line, and the
// caller goes on with undefined. Native functions of the engine never let
// a C++ exception or an object with a destructor sit between a script
// error and the protected call that catches it; the program's bound
// functions, which are C++ through and through, read their arguments
// through conversions that are protected calls of their own.
//
// A run of page code (a page script, a RunJS text, the listeners of one
// event, one timer) may take at most the time limit, five seconds: scripts
// are compiled guarded (see ScriptGuard), and past the limit the guard's
// tick throws until the run has returned. Time spent in the program's
// bound functions does not count.
#pragma once

#include <wbk.h>

#include <duktape.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wbk {
class PageHost;
class ScriptContext;
}

struct jsExecStateInfo {
    wbk::ScriptContext* context;
};

namespace wbk {

class ScriptContext {
public:
    ScriptContext();
    ~ScriptContext();
    ScriptContext(const ScriptContext&) = delete;
    ScriptContext& operator=(const ScriptContext&) = delete;

    // Whether a page environment is open.
    bool IsReady() const { return m_ctx != nullptr; }
    // Opens a fresh global environment for a new page (the window alias
    // and the bound functions in it), closing the previous one.
    bool StartPage();
    // Closes the page's environment; its objects go as nothing holds them.
    void EndPage();
    // The view the page's scripts act on.
    void SetHost(PageHost* host) { m_host = host; }
    PageHost& Host() const { return *m_host; }
    bool HasHost() const { return m_host != nullptr; }
    duk_context* Context() const { return m_ctx; }
    jsExecState State() { return &m_state; }
    static ScriptContext& From(duk_context* ctx);

    // Bytes the script heap holds now.
    size_t HeapBytes() const { return m_heapBytes; }

    // Brackets code that can run page code. The outermost bracket starts
    // the time limit of a run; when the run was stopped, its end reports it.
    void BeginRun();
    void EndRun();
    // How many runs have been stopped at the time limit so far.
    uint64_t Stops() const { return m_stops; }
    // The time limit of a run, in milliseconds; tests may shorten it.
    static uint32_t TimeLimit();
    static void SetTimeLimitForTesting(std::optional<uint32_t> milliseconds);

    // Compiles the text guarded (ScriptGuard), or as it is when the guarded
    // copy does not compile, and pushes the function. flags are duktape's
    // compile flags. On a syntax error nothing is pushed and the error is
    // reported under fileName. Never throws.
    bool Compile(std::string_view source, const std::string& fileName, duk_uint_t flags);

    // Makes the bound function at index of the engine's table a global
    // function of this page.
    void InstallBinding(int index);

    // Runs a page script as a program. fileName and firstLine place it for
    // error messages (an inline script starts on its element's line).
    // Compiled programs are kept (see ScriptCache), so a page loaded again
    // does not compile its scripts again.
    void RunProgram(std::string_view source, const std::string& fileName, int firstLine);

    // Runs script text in the global scope and returns the value of its
    // last expression (see jsValue for how long the handle lasts).
    jsValue Evaluate(std::string_view source);

    // Calls the function under its this value and nargs arguments on the
    // stack ([function, this, args...]) and leaves the result in their
    // place: undefined when it threw, which is reported. Returns whether
    // the call completed.
    bool Call(int nargs);

    // Reports the error value on the stack top (which stays) to the
    // debugger output.
    void ReportError(const std::string& fallbackFile);

    // Writes a line to the debugger output.
    static void WriteDebugLine(const std::string& line);

    // The value at idx as text, as String() would make it; empty when the
    // conversion throws. Runs page code for objects.
    std::string SafeText(duk_idx_t idx);
    // A property of the value at idx as text, read the same way; empty
    // when it is undefined or reading it throws.
    std::string SafeProperty(duk_idx_t idx, const char* key);

    // jsValue handles.
    static jsValue True();
    jsValue Arg(int index);
    int ToInt(jsValue value);
    // The text of a value; the pointer form keeps it until the next
    // conversion.
    const wchar_t* ToStringW(jsValue value);
    std::wstring ToWString(jsValue value);
    void Push(jsValue value);

private:
    static duk_ret_t CallBinding(duk_context* ctx);
    // The guard's functions (see ScriptGuard) and the guarded Function
    // constructor.
    static duk_ret_t Tick(duk_context* ctx);
    static duk_ret_t EvalText(duk_context* ctx);
    static duk_ret_t GuardedFunction(duk_context* ctx);
    static duk_ret_t InstallGuardsUnprotected(duk_context* ctx, void* udata);
    static duk_ret_t InstallBindingUnprotected(duk_context* ctx, void* udata);
    static duk_ret_t ToIntUnprotected(duk_context* ctx, void* udata);
    static duk_ret_t ToTextUnprotected(duk_context* ctx, void* udata);
    static void* Allocate(void* udata, duk_size_t size);
    static void* Reallocate(void* udata, void* ptr, duk_size_t size);
    static void Free(void* udata, void* ptr);
    static void Fatal(void* udata, const char* message);

    // Pushes the script value a handle names, or undefined; returns false
    // for handles that carry their value themselves.
    bool PushReferenced(jsValue value);
    // Replaces text with the text of a value.
    void ReadText(jsValue value, std::wstring& text);
    // Runs fn(ctx, udata) as a protected call that leaves one value, inside
    // a run; false when it threw (its error is then the value) or when the
    // stack cannot take the call (nothing is pushed then).
    bool SafeCall(duk_safe_call_function fn, void* udata, bool& pushed);
    jsValue Immediate(duk_idx_t idx, bool& immediate);

    duk_context* m_heap = nullptr;
    duk_context* m_ctx = nullptr; // the page's thread, with its own globals
    PageHost* m_host = nullptr;
    jsExecStateInfo m_state{this};
    size_t m_heapBytes = 0;
    // Runs under way (0 outside page code), and the run's time limit.
    int m_depth = 0;
    uint64_t m_deadline = 0;
    bool m_stopping = false;
    uint64_t m_stops = 0;
    // The bound function being called: its serial number and argument count.
    uint32_t m_frameSerial = 0;
    uint32_t m_nextSerial = 0;
    int m_frameArgs = 0;
    uint32_t m_resultSerial = 0;
    std::wstring m_text;
};

} // namespace wbk
