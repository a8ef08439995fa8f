#include "ScriptContext.h"

#include "FunctionBindings.h"
#include "ScriptCache.h"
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

duk_ret_t ToStringUnprotected(duk_context* ctx, void*)
{
    duk_to_string(ctx, -1);
    return 1;
}

// Reads a property of the value on top as text; undefined gives no text.
duk_ret_t PropertyToStringUnprotected(duk_context* ctx, void* key)
{
    duk_get_prop_string(ctx, -1, static_cast<const char*>(key));
    if (duk_is_undefined(ctx, -1))
        return 1;
    duk_to_string(ctx, -1);
    return 1;
}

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
    // "window" is the global object itself.
    duk_push_global_object(m_ctx);
    duk_dup(m_ctx, -1);
    duk_put_prop_string(m_ctx, -2, "window");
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

void ScriptContext::InstallBinding(int index)
{
    const FunctionBinding* binding = FunctionBindings::At(index);
    if (!m_ctx || !binding)
        return;
    duk_push_global_object(m_ctx);
    duk_push_c_function(m_ctx, &ScriptContext::CallBinding, DUK_VARARGS);
    duk_set_magic(m_ctx, -1, index);
    duk_push_string(m_ctx, "length");
    duk_push_uint(m_ctx, binding->argCount);
    duk_def_prop(m_ctx, -3, DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_FORCE);
    duk_put_prop_string(m_ctx, -2, binding->name.c_str());
    duk_pop(m_ctx);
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
    try {
        result = binding->function(&self.m_state);
    } catch (...) {
        result = 0;
    }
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

std::string ScriptContext::SafeProperty(duk_idx_t idx, const char* key)
{
    duk_dup(m_ctx, idx);
    std::string text;
    if (duk_safe_call(m_ctx, &PropertyToStringUnprotected, const_cast<char*>(key), 1, 1) == DUK_EXEC_SUCCESS
        && duk_is_string(m_ctx, -1)) {
        duk_size_t length = 0;
        const char* chars = duk_get_lstring(m_ctx, -1, &length);
        text.assign(chars, length);
    }
    duk_pop(m_ctx);
    return text;
}

std::string ScriptContext::SafeText(duk_idx_t idx)
{
    duk_dup(m_ctx, idx);
    std::string text;
    if (duk_safe_call(m_ctx, &ToStringUnprotected, nullptr, 1, 1) == DUK_EXEC_SUCCESS) {
        duk_size_t length = 0;
        const char* chars = duk_get_lstring(m_ctx, -1, &length);
        if (chars)
            text.assign(chars, length);
    }
    duk_pop(m_ctx);
    return text;
}

void ScriptContext::RunProgram(std::string_view source, const std::string& fileName, int firstLine)
{
    if (!m_ctx)
        return;
    // Blank lines in front make the script engine count lines as the file
    // does.
    std::string text(static_cast<size_t>(firstLine > 1 ? firstLine - 1 : 0), '\n');
    text.append(source);
    ++m_depth;
    if (!ScriptCache::Load(m_ctx, fileName, text)) {
        duk_push_string(m_ctx, fileName.c_str());
        if (duk_pcompile_lstring_filename(m_ctx, 0, text.data(), text.size()) == 0)
            ScriptCache::Store(m_ctx, fileName, text);
    }
    if (!duk_is_function(m_ctx, -1) || duk_pcall(m_ctx, 0) != DUK_EXEC_SUCCESS)
        ReportError(fileName);
    duk_pop(m_ctx);
    --m_depth;
}

jsValue ScriptContext::Evaluate(std::string_view source)
{
    if (!m_ctx)
        return Make(kUndefined, 0);
    ++m_depth;
    duk_push_string(m_ctx, "RunJS");
    bool ok = duk_pcompile_lstring_filename(m_ctx, DUK_COMPILE_EVAL, source.data(), source.size()) == 0
              && duk_pcall(m_ctx, 0) == DUK_EXEC_SUCCESS;
    --m_depth;
    if (!ok) {
        ReportError("RunJS");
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
    ++m_depth;
    bool ok = duk_pcall_method(m_ctx, nargs) == DUK_EXEC_SUCCESS;
    --m_depth;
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
    if (!m_ctx)
        return 0;
    PushReferenced(value);
    int result = 0;
    switch (duk_get_type(m_ctx, -1)) {
    case DUK_TYPE_BOOLEAN:
        result = duk_get_boolean(m_ctx, -1) ? 1 : 0;
        break;
    case DUK_TYPE_NUMBER:
        result = ToInt32(duk_get_number(m_ctx, -1));
        break;
    case DUK_TYPE_STRING:
        // Text to number runs no page code and cannot throw.
        result = ToInt32(duk_to_number(m_ctx, -1));
        break;
    default:
        break;
    }
    duk_pop(m_ctx);
    return result;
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
    text.clear();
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
        return;
    }
    if (!m_ctx)
        return;
    PushReferenced(value);
    duk_int_t type = duk_get_type(m_ctx, -1);
    if (type == DUK_TYPE_STRING) {
        duk_size_t length = 0;
        const char* chars = duk_get_lstring(m_ctx, -1, &length);
        AppendUtf8AsWide(std::string_view(chars, length), text);
    } else if (type != DUK_TYPE_UNDEFINED && type != DUK_TYPE_NULL && type != DUK_TYPE_NONE) {
        // Page code run by the conversion may convert values itself, into
        // the same buffer: the text is taken first and written after.
        std::string utf8 = SafeText(-1);
        text.clear();
        AppendUtf8AsWide(utf8, text);
    }
    duk_pop(m_ctx);
}

} // namespace wbk
