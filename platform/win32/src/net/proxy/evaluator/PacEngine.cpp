/*
 * Evaluates one PAC request on a fresh duktape heap that is created and destroyed for each call.
 * Its allocator functions count the bytes they hand out against kPacHeapLimit in a HeapBudget that
 * lives for as long as the heap does. EvaluateUnsafe runs inside duk_safe_call: it registers the
 * native dnsResolve and myIpAddress, evaluates the helper script and then the request's script,
 * and calls FindProxyForURL(url, host). RunFindProxyForUrl copies the string result out before it
 * destroys the heap.
 */
#include "net/proxy/evaluator/PacEngine.h"

#include <duktape.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace win32 {

namespace {

// ---- The capped heap --------------------------------------------------------

struct alignas(16) AllocationHeader {
    // The size is recorded so that free and realloc can give the bytes back to the budget. With
    // alignas(16), header + 1 stays 16-byte aligned.
    size_t size;
};

// Counts only the bytes duktape asked for, not the header or malloc's own overhead.
struct HeapBudget {
    size_t used = 0;
};

void* CappedAlloc(void* udata, duk_size_t size)
{
    auto* budget = static_cast<HeapBudget*>(udata);
    if (size == 0)
        return nullptr;
    // Testing size alone first keeps used + size from wrapping: used never exceeds the limit, so
    // the sum stays small.
    if (size > kPacHeapLimit || budget->used + size > kPacHeapLimit)
        return nullptr;
    auto* header = static_cast<AllocationHeader*>(std::malloc(sizeof(AllocationHeader) + size));
    if (!header)
        return nullptr;
    header->size = size;
    budget->used += size;
    // duktape gets the address just past the header; CappedFree and CappedRealloc step back one
    // header to find it.
    return header + 1;
}

void CappedFree(void* udata, void* pointer)
{
    if (!pointer)
        return;
    auto* budget = static_cast<HeapBudget*>(udata);
    auto* header = static_cast<AllocationHeader*>(pointer) - 1;
    budget->used -= header->size;
    std::free(header);
}

void* CappedRealloc(void* udata, void* pointer, duk_size_t size)
{
    // A null pointer makes realloc act as alloc, and size zero makes it act as free, as duktape's
    // allocator contract expects.
    if (!pointer)
        return CappedAlloc(udata, size);
    if (size == 0) {
        CappedFree(udata, pointer);
        return nullptr;
    }
    auto* budget = static_cast<HeapBudget*>(udata);
    auto* header = static_cast<AllocationHeader*>(pointer) - 1;
    size_t old = header->size;
    // Only growth is checked, and size - old is computed only when size > old. Example: with 60
    // MiB used, growing a 1 MiB block to 6 MiB would need 65 MiB, so the call returns null and the
    // old block stays valid.
    if (size > old && (size > kPacHeapLimit || budget->used + (size - old) > kPacHeapLimit))
        return nullptr;
    auto* grown = static_cast<AllocationHeader*>(std::realloc(header, sizeof(AllocationHeader) + size));
    if (!grown)
        return nullptr;
    grown->size = size;
    // The budget changes only after realloc succeeds; when it fails, the block and the count are
    // both left as they were.
    budget->used = budget->used - old + size;
    return grown + 1;
}

[[noreturn]] void FatalHandler(void*, const char*)
{
    // _exit skips atexit handlers and stdio flushing. Status 3 is the engine-failure status.
    _exit(3);
}

// ---- The native helpers -----------------------------------------------------

// dnsResolve(host): the first IPv4 address of the host as dotted text, or null.
duk_ret_t NativeDnsResolve(duk_context* ctx)
{
    // Coerces any argument, even a missing one, to a string without throwing.
    const char* host = duk_safe_to_string(ctx, 0);
    addrinfo hints {};
    hints.ai_family = AF_INET;
    addrinfo* result = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &result) != 0 || !result) {
        duk_push_null(ctx);
        return 1;
    }
    char text[INET_ADDRSTRLEN] = {};
    auto* address = reinterpret_cast<sockaddr_in*>(result->ai_addr);
    inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
    freeaddrinfo(result);
    duk_push_string(ctx, text);
    return 1;
}

// myIpAddress(): the IPv4 address of the first interface that is up and not
// loopback, else the loopback address.
duk_ret_t NativeMyIpAddress(duk_context* ctx)
{
    char text[INET_ADDRSTRLEN] = "127.0.0.1";
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
            if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
                continue;
            auto* address = reinterpret_cast<sockaddr_in*>(entry->ifa_addr);
            if (ntohl(address->sin_addr.s_addr) >> 24 == 127)
                continue;
            inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
            break;
        }
        freeifaddrs(list);
    }
    duk_push_string(ctx, text);
    return 1;
}

// ---- The evaluation ---------------------------------------------------------

// Runs inside duk_safe_call: every error the engine raises lands in the
// caller's status instead of escaping.
duk_ret_t EvaluateUnsafe(duk_context* ctx, void* udata)
{
    auto* request = static_cast<const PacRequest*>(udata);
    // The natives are registered before the helper script runs, because isResolvable and isInNet
    // call dnsResolve.
    duk_push_c_function(ctx, NativeDnsResolve, 1);
    duk_put_global_string(ctx, "dnsResolve");
    duk_push_c_function(ctx, NativeMyIpAddress, 0);
    duk_put_global_string(ctx, "myIpAddress");
    duk_eval_string_noresult(ctx, kPacHelperScript);
    duk_eval_lstring_noresult(ctx, request->script.data(), request->script.size());

    duk_get_global_string(ctx, "FindProxyForURL");
    // A type-error return makes duk_safe_call report failure, so RunFindProxyForUrl answers false.
    if (!duk_is_function(ctx, -1))
        return DUK_RET_TYPE_ERROR;
    duk_push_lstring(ctx, request->url.data(), request->url.size());
    duk_push_lstring(ctx, request->host.data(), request->host.size());
    duk_call(ctx, 2);
    if (!duk_is_string(ctx, -1))
        return DUK_RET_TYPE_ERROR;
    // With nrets 1, duk_safe_call keeps this returned string on the stack for the caller.
    return 1;
}

} // namespace

bool RunFindProxyForUrl(const PacRequest& request, std::string& answer)
{
    HeapBudget budget;
    duk_context* ctx = duk_create_heap(CappedAlloc, CappedRealloc, CappedFree, &budget, FatalHandler);
    // A heap that cannot be created gets the same status 3 as the engine's fatal errors.
    if (!ctx)
        _exit(3);
    bool answered = duk_safe_call(ctx, EvaluateUnsafe, const_cast<PacRequest*>(&request), 0, 1) == DUK_EXEC_SUCCESS;
    if (answered) {
        duk_size_t length = 0;
        // The text points into the duktape heap, so it must be copied before duk_destroy_heap.
        const char* text = duk_get_lstring(ctx, -1, &length);
        answer.assign(text, length);
    }
    duk_destroy_heap(ctx);
    return answered;
}

} // namespace win32
