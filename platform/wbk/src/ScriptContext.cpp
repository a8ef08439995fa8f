#include "ScriptContext.h"

#include "FunctionBindings.h"
#include "ScriptCache.h"
#include "ScriptGuard.h"
#include "WideText.h"

#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace wbk {

namespace {

// A page may not make its script heap grow past this; allocations beyond
// it fail, which the script sees as an error it can catch.
constexpr size_t kHeapLimit = size_t(256) << 20;

// Each block carries its size in front, so that the heap's size is known.
constexpr size_t kHeader = alignof(std::max_align_t);

// jsValue layout: the tag in the top byte, its payload below.
enum ValueTag : uint64_t {
    kUndefined = 0,
    kNull = 1,
    kBoolean = 2,
    kInteger = 3,
    kArgument = 4, // payload: frame serial << 24 | argument index
    kResult = 5,   // payload: result serial
};

constexpr int kTagShift = 56;
constexpr uint64_t kPayloadMask = (uint64_t(1) << kTagShift) - 1;

jsValue Make(ValueTag tag, uint64_t payload)
{
    return static_cast<jsValue>(static_cast<uint64_t>(tag) << kTagShift | (payload & kPayloadMask));
}

ValueTag TagOf(jsValue value)
{
    return static_cast<ValueTag>(static_cast<uint64_t>(value) >> kTagShift);
}

uint64_t PayloadOf(jsValue value)
{
    return static_cast<uint64_t>(value) & kPayloadMask;
}

// ECMAScript's ToInt32 of a number.
int32_t ToInt32(double number)
{
    if (!std::isfinite(number))
        return 0;
    double wrapped = std::fmod(std::trunc(number), 4294967296.0);
    if (wrapped < 0)
        wrapped += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(wrapped));
}

// The time limit of a run of page code.
constexpr uint32_t kTimeLimitMs = 5000;

std::optional<uint32_t>& TimeLimitOverride()
{
    static std::optional<uint32_t> limit;
    return limit;
}

std::string TimeLimitText(uint32_t milliseconds)
{
    if (milliseconds % 1000 == 0)
        return std::to_string(milliseconds / 1000) + " s";
    return std::to_string(milliseconds) + " ms";
}

struct CompileCall {
    const std::string* text;
    const std::string* fileName;
    duk_uint_t flags;
};

duk_ret_t CompileUnprotected(duk_context* ctx, void* udata)
{
    auto& call = *static_cast<CompileCall*>(udata);
    duk_push_lstring(ctx, call.fileName->data(), call.fileName->size());
    duk_compile_lstring_filename(ctx, call.flags, call.text->data(), call.text->size());
    return 1;
}

duk_ret_t PushStringUnprotected(duk_context* ctx, void* udata)
{
    const std::string& text = *static_cast<const std::string*>(udata);
    duk_push_lstring(ctx, text.data(), text.size());
    return 1;
}

// Pushes the guarded copy of the string at idx; false, with nothing pushed,
// when the heap cannot hold it. Never throws.
bool PushGuardedText(duk_context* ctx, duk_idx_t idx)
{
    duk_size_t length = 0;
    const char* chars = duk_get_lstring(ctx, idx, &length);
    std::string guarded = ScriptGuard::Instrument(std::string_view(chars ? chars : "", chars ? length : 0));
    if (!duk_check_stack(ctx, 2))
        return false;
    if (duk_safe_call(ctx, &PushStringUnprotected, &guarded, 0, 1) != DUK_EXEC_SUCCESS) {
        duk_pop(ctx);
        return false;
    }
    return true;
}

const char* kFunctionKey = DUK_HIDDEN_SYMBOL("Function");

const char* kResultKey = DUK_HIDDEN_SYMBOL("result");
const char* kPageKey = DUK_HIDDEN_SYMBOL("page");

duk_ret_t NewEnvironmentUnprotected(duk_context* ctx, void*)
{
    duk_push_thread_new_globalenv(ctx);
    return 1;
}

} // namespace

ScriptContext::ScriptContext()
{
    m_heap = duk_create_heap(&ScriptContext::Allocate, &ScriptContext::Reallocate, &ScriptContext::Free, this,
                             &ScriptContext::Fatal);
    StartPage();
}

ScriptContext::~ScriptContext()
{
    // Finalizers that run while the heap goes away find no view.
    m_host = nullptr;
    m_ctx = nullptr;
    if (m_heap)
        duk_destroy_heap(m_heap);
}

bool ScriptContext::StartPage()
{
    EndPage();
    if (!m_heap)
        return false;
    // The page's thread is kept in the heap stash; replacing it lets the
    // previous page's environment go.
    duk_push_heap_stash(m_heap);
    if (duk_safe_call(m_heap, &NewEnvironmentUnprotected, nullptr, 0, 1) != DUK_EXEC_SUCCESS) {
        duk_pop_2(m_heap);
        return false;
    }
    m_ctx = duk_get_context(m_heap, -1);
    duk_put_prop_string(m_heap, -2, kPageKey);
    duk_pop(m_heap);
    if (duk_safe_call(m_ctx, &ScriptContext::InstallGuardsUnprotected, nullptr, 0, 1) != DUK_EXEC_SUCCESS) {
        duk_pop(m_ctx);
        m_ctx = nullptr;
        return false;
    }
    duk_pop(m_ctx);
    for (int i = 0, count = FunctionBindings::Count(); i < count; ++i)
        InstallBinding(i);
    m_frameSerial = 0;
    m_frameArgs = 0;
    return true;
}

void ScriptContext::EndPage()
{
    if (!m_heap || !m_ctx)
        return;
    m_ctx = nullptr;
    duk_push_heap_stash(m_heap);
    duk_del_prop_string(m_heap, -1, kPageKey);
    duk_pop(m_heap);
    // The environment's built-ins refer to each other: only a collection
    // frees them.
    duk_gc(m_heap, 0);
}

ScriptContext& ScriptContext::From(duk_context* ctx)
{
    duk_memory_functions functions;
    duk_get_memory_functions(ctx, &functions);
    return *static_cast<ScriptContext*>(functions.udata);
}

void* ScriptContext::Allocate(void* udata, duk_size_t size)
{
    auto* self = static_cast<ScriptContext*>(udata);
    if (size == 0)
        return nullptr;
    if (size > kHeapLimit - self->m_heapBytes)
        return nullptr;
    auto* block = static_cast<char*>(std::malloc(size + kHeader));
    if (!block)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    self->m_heapBytes += size;
    return block + kHeader;
}

void* ScriptContext::Reallocate(void* udata, void* ptr, duk_size_t size)
{
    auto* self = static_cast<ScriptContext*>(udata);
    if (!ptr)
        return Allocate(udata, size);
    if (size == 0) {
        Free(udata, ptr);
        return nullptr;
    }
    char* block = static_cast<char*>(ptr) - kHeader;
    size_t old;
    std::memcpy(&old, block, sizeof old);
    if (size > old && size - old > kHeapLimit - self->m_heapBytes)
        return nullptr;
    auto* grown = static_cast<char*>(std::realloc(block, size + kHeader));
    if (!grown)
        return nullptr;
    std::memcpy(grown, &size, sizeof size);
    self->m_heapBytes = self->m_heapBytes - old + size;
    return grown + kHeader;
}

void ScriptContext::Free(void* udata, void* ptr)
{
    if (!ptr)
        return;
    auto* self = static_cast<ScriptContext*>(udata);
    char* block = static_cast<char*>(ptr) - kHeader;
    size_t size;
    std::memcpy(&size, block, sizeof size);
    self->m_heapBytes -= size;
    std::free(block);
}

void ScriptContext::Fatal(void*, const char* message)
{
    // Only an error thrown outside every protected call ends here, which
    // the engine never does; there is no way back into the page.
    WriteDebugLine(std::string("wbk: fatal script engine error: ") + (message ? message : ""));
    std::abort();
}

void ScriptContext::WriteDebugLine(const std::string& line)
{
    std::string text = line;
    text.push_back('\n');
    OutputDebugStringA(text.c_str());
}

// The page's globals that the engine adds: "window" (the global object
// itself), the guard's functions, and a Function constructor that guards
// the code it is given. The engine's own object ("Duktape": finalizers,
// coroutines) is not the page's to use.
duk_ret_t ScriptContext::InstallGuardsUnprotected(duk_context* ctx, void*)
{
    duk_push_global_object(ctx);
    duk_idx_t global = duk_get_top_index(ctx);
    duk_dup(ctx, global);
    duk_put_prop_string(ctx, global, "window");
    duk_del_prop_string(ctx, global, "Duktape");

    const duk_uint_t fixed = DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_CLEAR_WRITABLE | DUK_DEFPROP_CLEAR_ENUMERABLE
                             | DUK_DEFPROP_CLEAR_CONFIGURABLE;
    duk_push_string(ctx, ScriptGuard::kTickName);
    duk_push_c_function(ctx, &ScriptContext::Tick, 0);
    duk_def_prop(ctx, global, fixed);
    duk_push_string(ctx, ScriptGuard::kEvalTextName);
    duk_push_c_function(ctx, &ScriptContext::EvalText, 1);
    duk_def_prop(ctx, global, fixed);

    // The guarded Function shares the original's prototype, so functions
    // are still instances of it and name it as their constructor.
    duk_get_prop_string(ctx, global, "Function");
    duk_idx_t original = duk_get_top_index(ctx);
    duk_push_global_stash(ctx);
    duk_dup(ctx, original);
    duk_put_prop_string(ctx, -2, kFunctionKey);
    duk_pop(ctx);
    duk_push_c_function(ctx, &ScriptContext::GuardedFunction, DUK_VARARGS);
    duk_idx_t guarded = duk_get_top_index(ctx);
    duk_push_string(ctx, "prototype");
    duk_get_prop_string(ctx, original, "prototype");
    duk_def_prop(ctx, guarded, fixed);
    duk_push_string(ctx, "length");
    duk_push_uint(ctx, 1);
    duk_def_prop(ctx, guarded, DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_FORCE);
    duk_get_prop_string(ctx, original, "prototype");
    duk_dup(ctx, guarded);
    duk_put_prop_string(ctx, -2, "constructor");
    duk_pop(ctx);
    duk_dup(ctx, guarded);
    duk_put_prop_string(ctx, global, "Function");
    return 0;
}

duk_ret_t ScriptContext::Tick(duk_context* ctx)
{
    ScriptContext& self = From(ctx);
    if (self.m_depth > 0 && (self.m_stopping || GetTickCount64() > self.m_deadline)) {
        if (!self.m_stopping) {
            self.m_stopping = true;
            ++self.m_stops;
            WriteDebugLine("wbk: a script ran longer than " + TimeLimitText(TimeLimit()) + " and was stopped");
        }
        return duk_error(ctx, DUK_ERR_RANGE_ERROR, "the script ran longer than its time limit and was stopped");
    }
    duk_push_true(ctx);
    return 1;
}

// Text given to eval is guarded in turn; other values pass as they are.
duk_ret_t ScriptContext::EvalText(duk_context* ctx)
{
    if (duk_is_string(ctx, 0) && !duk_is_symbol(ctx, 0)) {
        if (!PushGuardedText(ctx, 0))
            return duk_error(ctx, DUK_ERR_RANGE_ERROR, "out of memory");
        return 1;
    }
    duk_dup(ctx, 0);
    return 1;
}

// new Function(a, b, body) and Function(a, b, body): the original
// constructor, given the guarded body.
duk_ret_t ScriptContext::GuardedFunction(duk_context* ctx)
{
    duk_idx_t count = duk_get_top(ctx);
    if (count > 0) {
        duk_to_string(ctx, count - 1);
        if (!PushGuardedText(ctx, count - 1))
            return duk_error(ctx, DUK_ERR_RANGE_ERROR, "out of memory");
        duk_replace(ctx, count - 1);
    }
    duk_push_global_stash(ctx);
    duk_get_prop_string(ctx, -1, kFunctionKey);
    duk_remove(ctx, -2);
    duk_insert(ctx, 0);
    duk_new(ctx, count);
    return 1;
}

duk_ret_t ScriptContext::InstallBindingUnprotected(duk_context* ctx, void* udata)
{
    int index = *static_cast<int*>(udata);
    const FunctionBinding* binding = FunctionBindings::At(index);
    duk_push_global_object(ctx);
    duk_push_c_function(ctx, &ScriptContext::CallBinding, DUK_VARARGS);
    duk_set_magic(ctx, -1, index);
    duk_push_string(ctx, "length");
    duk_push_uint(ctx, binding->argCount);
    duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_FORCE);
    duk_put_prop_string(ctx, -2, binding->name.c_str());
    return 0;
}

void ScriptContext::InstallBinding(int index)
{
    if (!m_ctx || !FunctionBindings::At(index) || !duk_check_stack(m_ctx, 8))
        return;
    // Called from a bound function too: nothing may throw past the caller.
    duk_safe_call(m_ctx, &ScriptContext::InstallBindingUnprotected, &index, 0, 1);
    duk_pop(m_ctx);
}

uint32_t ScriptContext::TimeLimit()
{
    return TimeLimitOverride().value_or(kTimeLimitMs);
}

void ScriptContext::SetTimeLimitForTesting(std::optional<uint32_t> milliseconds)
{
    TimeLimitOverride() = milliseconds;
}

void ScriptContext::BeginRun()
{
    if (m_depth++ == 0) {
        m_deadline = GetTickCount64() + TimeLimit();
        m_stopping = false;
    }
}

void ScriptContext::EndRun()
{
    if (--m_depth == 0)
        m_stopping = false;
}

bool ScriptContext::Compile(std::string_view source, const std::string& fileName, duk_uint_t flags)
{
    if (!m_ctx || !duk_check_stack(m_ctx, 4))
        return false;
    std::string guarded = ScriptGuard::Instrument(source);
    CompileCall call{&guarded, &fileName, flags};
    if (duk_safe_call(m_ctx, &CompileUnprotected, &call, 0, 1) == DUK_EXEC_SUCCESS)
        return true;
    // Text the guard misread compiles as it is, unguarded.
    if (guarded != source) {
        std::string original(source);
        call.text = &original;
        duk_pop(m_ctx);
        if (duk_safe_call(m_ctx, &CompileUnprotected, &call, 0, 1) == DUK_EXEC_SUCCESS) {
            WriteDebugLine(fileName + ": the script runs without its time limit");
            return true;
        }
    }
    ReportError(fileName);
    duk_pop(m_ctx);
    return false;
}

duk_ret_t ScriptContext::CallBinding(duk_context* ctx)
{
    ScriptContext& self = From(ctx);
    const FunctionBinding* binding = FunctionBindings::At(duk_get_current_magic(ctx));
    if (!binding)
        return 0;
    uint32_t outerSerial = self.m_frameSerial;
    int outerArgs = self.m_frameArgs;
    self.m_frameSerial = ++self.m_nextSerial & 0xFFFFFFu;
    self.m_frameArgs = duk_get_top(ctx);
    jsValue result = 0;
    // The program's time is not the script's: the run's limit moves on by
    // what the function took.
    uint64_t started = GetTickCount64();
    try {
        result = binding->function(&self.m_state);
    } catch (...) {
        result = 0;
    }
    self.m_deadline += GetTickCount64() - started;
    self.Push(result);
    self.m_frameSerial = outerSerial;
    self.m_frameArgs = outerArgs;
    return 1;
}

void ScriptContext::ReportError(const std::string& fallbackFile)
{
    // The error can be any value, with getters that throw: every property
    // is read through a protected conversion.
    std::string file = fallbackFile;
    long line = 0;
    if (duk_is_object(m_ctx, -1)) {
        std::string named = SafeProperty(-1, "fileName");
        if (!named.empty())
            file = named;
        line = std::strtol(SafeProperty(-1, "lineNumber").c_str(), nullptr, 10);
    }
    std::string message = SafeText(-1);
    std::string where = file.empty() ? std::string("script") : file;
    if (line > 0)
        where += ":" + std::to_string(line);
    WriteDebugLine(where + ": Uncaught " + message);
}

bool ScriptContext::SafeCall(duk_safe_call_function fn, void* udata, bool& pushed)
{
    pushed = false;
    if (!m_ctx || !duk_check_stack(m_ctx, 8))
        return false;
    BeginRun();
    bool ok = duk_safe_call(m_ctx, fn, udata, 0, 1) == DUK_EXEC_SUCCESS;
    EndRun();
    pushed = true;
    return ok;
}

namespace {

struct ValueAt {
    duk_idx_t idx;
    const char* key;
};

// The value at idx as text, or a property of it (undefined gives none).
duk_ret_t TextOfValueUnprotected(duk_context* ctx, void* udata)
{
    auto& at = *static_cast<ValueAt*>(udata);
    duk_dup(ctx, at.idx);
    if (at.key) {
        duk_get_prop_string(ctx, -1, at.key);
        if (duk_is_undefined(ctx, -1))
            return 1;
    }
    duk_to_string(ctx, -1);
    return 1;
}

} // namespace

std::string ScriptContext::SafeProperty(duk_idx_t idx, const char* key)
{
    ValueAt at{duk_normalize_index(m_ctx, idx), key};
    bool pushed = false;
    bool ok = SafeCall(&TextOfValueUnprotected, &at, pushed);
    std::string text;
    if (ok && duk_is_string(m_ctx, -1)) {
        duk_size_t length = 0;
        const char* chars = duk_get_lstring(m_ctx, -1, &length);
        text.assign(chars, length);
    }
    if (pushed)
        duk_pop(m_ctx);
    return text;
}

std::string ScriptContext::SafeText(duk_idx_t idx)
{
    return SafeProperty(idx, nullptr);
}

void ScriptContext::RunProgram(std::string_view source, const std::string& fileName, int firstLine)
{
    if (!m_ctx || !duk_check_stack(m_ctx, 8))
        return;
    // Blank lines in front make the script engine count lines as the file
    // does.
    std::string text(static_cast<size_t>(firstLine > 1 ? firstLine - 1 : 0), '\n');
    text.append(source);
    if (!ScriptCache::Load(m_ctx, fileName, text)) {
        if (!Compile(text, fileName, 0))
            return;
        ScriptCache::Store(m_ctx, fileName, text);
    }
    BeginRun();
    if (!duk_is_function(m_ctx, -1) || duk_pcall(m_ctx, 0) != DUK_EXEC_SUCCESS)
        ReportError(fileName);
    EndRun();
    duk_pop(m_ctx);
}

jsValue ScriptContext::Evaluate(std::string_view source)
{
    if (!m_ctx || !duk_check_stack(m_ctx, 8))
        return Make(kUndefined, 0);
    static const std::string kFileName = "RunJS";
    if (!Compile(source, kFileName, DUK_COMPILE_EVAL))
        return Make(kUndefined, 0);
    BeginRun();
    bool ok = duk_pcall(m_ctx, 0) == DUK_EXEC_SUCCESS;
    EndRun();
    if (!ok) {
        ReportError(kFileName);
        duk_pop(m_ctx);
        return Make(kUndefined, 0);
    }
    bool immediate = false;
    jsValue value = Immediate(-1, immediate);
    if (!immediate) {
        duk_push_global_stash(m_ctx);
        duk_dup(m_ctx, -2);
        duk_put_prop_string(m_ctx, -2, kResultKey);
        duk_pop(m_ctx);
        m_resultSerial = (m_resultSerial + 1) & 0xFFFFFFFFu;
        value = Make(kResult, m_resultSerial);
    }
    duk_pop(m_ctx);
    return value;
}

bool ScriptContext::Call(int nargs)
{
    BeginRun();
    bool ok = duk_pcall_method(m_ctx, nargs) == DUK_EXEC_SUCCESS;
    EndRun();
    if (!ok) {
        ReportError("");
        duk_pop(m_ctx);
        duk_push_undefined(m_ctx);
    }
    return ok;
}

jsValue ScriptContext::Immediate(duk_idx_t idx, bool& immediate)
{
    immediate = true;
    switch (duk_get_type(m_ctx, idx)) {
    case DUK_TYPE_NONE:
    case DUK_TYPE_UNDEFINED:
        return Make(kUndefined, 0);
    case DUK_TYPE_NULL:
        return Make(kNull, 0);
    case DUK_TYPE_BOOLEAN:
        return Make(kBoolean, duk_get_boolean(m_ctx, idx) ? 1 : 0);
    case DUK_TYPE_NUMBER: {
        double number = duk_get_number(m_ctx, idx);
        auto integer = static_cast<int32_t>(number);
        if (number >= -2147483648.0 && number <= 2147483647.0 && integer == number
            && !(number == 0 && std::signbit(number)))
            return Make(kInteger, static_cast<uint32_t>(integer));
        break;
    }
    default:
        break;
    }
    immediate = false;
    return 0;
}

jsValue ScriptContext::True()
{
    return Make(kBoolean, 1);
}

jsValue ScriptContext::Arg(int index)
{
    if (!m_ctx || m_frameSerial == 0 || index < 0 || index >= m_frameArgs)
        return Make(kUndefined, 0);
    bool immediate = false;
    jsValue value = Immediate(index, immediate);
    if (immediate)
        return value;
    return Make(kArgument, static_cast<uint64_t>(m_frameSerial) << 24 | static_cast<uint32_t>(index));
}

bool ScriptContext::PushReferenced(jsValue value)
{
    uint64_t payload = PayloadOf(value);
    switch (TagOf(value)) {
    case kArgument: {
        auto serial = static_cast<uint32_t>(payload >> 24);
        auto index = static_cast<int>(payload & 0xFFFFFF);
        if (serial != m_frameSerial || index >= m_frameArgs)
            duk_push_undefined(m_ctx);
        else
            duk_dup(m_ctx, index);
        return true;
    }
    case kResult:
        if (payload != m_resultSerial) {
            duk_push_undefined(m_ctx);
        } else {
            duk_push_global_stash(m_ctx);
            duk_get_prop_string(m_ctx, -1, kResultKey);
            duk_remove(m_ctx, -2);
        }
        return true;
    default:
        return false;
    }
}

void ScriptContext::Push(jsValue value)
{
    uint64_t payload = PayloadOf(value);
    switch (TagOf(value)) {
    case kNull:
        duk_push_null(m_ctx);
        break;
    case kBoolean:
        duk_push_boolean(m_ctx, payload != 0);
        break;
    case kInteger:
        duk_push_int(m_ctx, static_cast<int32_t>(static_cast<uint32_t>(payload)));
        break;
    default:
        if (!PushReferenced(value))
            duk_push_undefined(m_ctx);
        break;
    }
}

namespace {

struct Conversion {
    ScriptContext* self;
    jsValue value;
    int integer;
};

} // namespace

// Reads a referenced value as an integer. Only numbers, booleans and text
// convert, which runs no page code; a symbol is no text and gives 0.
duk_ret_t ScriptContext::ToIntUnprotected(duk_context* ctx, void* udata)
{
    auto& conversion = *static_cast<Conversion*>(udata);
    conversion.self->PushReferenced(conversion.value);
    switch (duk_get_type(ctx, -1)) {
    case DUK_TYPE_BOOLEAN:
        conversion.integer = duk_get_boolean(ctx, -1) ? 1 : 0;
        break;
    case DUK_TYPE_NUMBER:
        conversion.integer = ToInt32(duk_get_number(ctx, -1));
        break;
    case DUK_TYPE_STRING:
        if (!duk_is_symbol(ctx, -1))
            conversion.integer = ToInt32(duk_to_number(ctx, -1));
        break;
    default:
        break;
    }
    return 0;
}

// Leaves the text of a referenced value: strings as they are, other values
// as String() makes them (objects run their toString), nothing for
// undefined and null. Converting a symbol to text throws, as in a script.
duk_ret_t ScriptContext::ToTextUnprotected(duk_context* ctx, void* udata)
{
    auto& conversion = *static_cast<Conversion*>(udata);
    conversion.self->PushReferenced(conversion.value);
    if (duk_is_null_or_undefined(ctx, -1)) {
        duk_push_undefined(ctx);
        return 1;
    }
    if (duk_is_symbol(ctx, -1))
        return duk_type_error(ctx, "cannot convert a Symbol to text");
    duk_to_string(ctx, -1);
    return 1;
}

int ScriptContext::ToInt(jsValue value)
{
    uint64_t payload = PayloadOf(value);
    switch (TagOf(value)) {
    case kBoolean:
        return payload ? 1 : 0;
    case kInteger:
        return static_cast<int32_t>(static_cast<uint32_t>(payload));
    case kArgument:
    case kResult:
        break;
    default:
        return 0;
    }
    Conversion conversion{this, value, 0};
    bool pushed = false;
    bool ok = SafeCall(&ScriptContext::ToIntUnprotected, &conversion, pushed);
    if (pushed)
        duk_pop(m_ctx);
    return ok ? conversion.integer : 0;
}

const wchar_t* ScriptContext::ToStringW(jsValue value)
{
    ReadText(value, m_text);
    return m_text.c_str();
}

std::wstring ScriptContext::ToWString(jsValue value)
{
    std::wstring text;
    ReadText(value, text);
    // The same text as the zero-terminated form: a script string may hold
    // a NUL, where that form's text ends.
    text.resize(std::char_traits<wchar_t>::length(text.c_str()));
    return text;
}

void ScriptContext::ReadText(jsValue value, std::wstring& text)
{
    uint64_t payload = PayloadOf(value);
    switch (TagOf(value)) {
    case kBoolean:
        text = payload ? L"true" : L"false";
        return;
    case kInteger:
        text = std::to_wstring(static_cast<int32_t>(static_cast<uint32_t>(payload)));
        return;
    case kArgument:
    case kResult:
        break;
    default:
        text.clear();
        return;
    }
    // Text is read as it is: that runs no page code and cannot throw.
    if (m_ctx && duk_check_stack(m_ctx, 2)) {
        PushReferenced(value);
        bool plain = duk_is_string(m_ctx, -1) && !duk_is_symbol(m_ctx, -1);
        if (plain) {
            duk_size_t length = 0;
            const char* chars = duk_get_lstring(m_ctx, -1, &length);
            text.clear();
            AppendUtf8AsWide(std::string_view(chars, length), text);
        }
        duk_pop(m_ctx);
        if (plain)
            return;
    }
    // Page code run by the conversion may convert values itself, into the
    // same buffer: the text is taken from the stack when it is done.
    Conversion conversion{this, value, 0};
    bool pushed = false;
    bool ok = SafeCall(&ScriptContext::ToTextUnprotected, &conversion, pushed);
    text.clear();
    if (ok && duk_is_string(m_ctx, -1)) {
        duk_size_t length = 0;
        const char* chars = duk_get_lstring(m_ctx, -1, &length);
        AppendUtf8AsWide(std::string_view(chars, length), text);
    }
    if (pushed)
        duk_pop(m_ctx);
}

} // namespace wbk
