/*
 * Keeps one process-wide map from a file name and script text to the bytecode the script engine
 * dumped for it. Load pushes a function loaded from a stored entry, and Store dumps the function
 * on the stack top and records it, dropping the oldest entries until both limits fit. Clear resets
 * the map, the order and the byte count together.
 */
#include "ScriptCache.h"

#include <cstring>
#include <deque>
#include <unordered_map>

namespace wbk {

namespace {

// Both limits count each entry's key and bytecode bytes; an entry over this on its own is never
// stored.
constexpr size_t kMostBytes = size_t(4) << 20;
constexpr size_t kMostPrograms = 64;

struct Cache {
    // The NUL keeps file "a" with text "bc" apart from file "ab" with text "c".
    std::unordered_map<std::string, std::string> programs; // key: file name, NUL, text
    // A Load hit does not move its key, so entries are dropped by age of storing, not by use.
    std::deque<std::string> order;                          // oldest first
    size_t bytes = 0;
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

std::string KeyOf(const std::string& fileName, const std::string& text)
{
    std::string key = fileName;
    key.push_back('\0');
    key += text;
    return key;
}

struct Bytecode {
    const std::string* bytes;
};

duk_ret_t LoadUnprotected(duk_context* ctx, void* udata)
{
    const std::string& bytes = *static_cast<Bytecode*>(udata)->bytes;
    void* buffer = duk_push_fixed_buffer(ctx, bytes.size());
    std::memcpy(buffer, bytes.data(), bytes.size());
    // Replaces the buffer on the stack with the function built from it.
    duk_load_function(ctx);
    return 1;
}

duk_ret_t DumpUnprotected(duk_context* ctx, void*)
{
    // The dump consumes the copy, so the caller's function stays below the bytecode.
    duk_dup(ctx, -1);
    duk_dump_function(ctx);
    return 1;
}

} // namespace

bool ScriptCache::Load(duk_context* ctx, const std::string& fileName, const std::string& text)
{
    Cache& cache = TheCache();
    auto found = cache.programs.find(KeyOf(fileName, text));
    if (found == cache.programs.end())
        return false;
    Bytecode bytecode{&found->second};
    if (duk_safe_call(ctx, &LoadUnprotected, &bytecode, 0, 1) != DUK_EXEC_SUCCESS) {
        // On failure the call's one result is the error; popping it leaves the stack as it was.
        duk_pop(ctx);
        return false;
    }
    return true;
}

void ScriptCache::Store(duk_context* ctx, const std::string& fileName, const std::string& text)
{
    if (duk_safe_call(ctx, &DumpUnprotected, nullptr, 0, 1) != DUK_EXEC_SUCCESS) {
        duk_pop(ctx);
        return;
    }
    duk_size_t size = 0;
    auto* data = static_cast<const char*>(duk_get_buffer_data(ctx, -1, &size));
    std::string key = KeyOf(fileName, text);
    Cache& cache = TheCache();
    if (data && size + key.size() <= kMostBytes && !cache.programs.count(key)) {
        while (!cache.order.empty() && (cache.programs.size() >= kMostPrograms
                                        || cache.bytes + size + key.size() > kMostBytes)) {
            auto oldest = cache.programs.find(cache.order.front());
            cache.bytes -= oldest->first.size() + oldest->second.size();
            cache.programs.erase(oldest);
            cache.order.pop_front();
        }
        cache.programs.emplace(key, std::string(data, size));
        cache.order.push_back(key);
        cache.bytes += key.size() + size;
    }
    // Pops the bytecode buffer, leaving the function on top.
    duk_pop(ctx);
}

void ScriptCache::Clear()
{
    Cache& cache = TheCache();
    cache.programs.clear();
    cache.order.clear();
    cache.bytes = 0;
}

} // namespace wbk
