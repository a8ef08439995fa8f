/*
 * Collects debug strings in a bounded in-process queue that TakeDebugOutput drains, and echoes
 * them to standard error when an environment variable is set to "stderr". Both output calls funnel
 * through Emit. The queue keeps the newest 10000 messages and drops the oldest first.
 */
#include "text/TextCodec.h"

#include <layer/DebugOutput.h>

#include <debugapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

constexpr size_t kSinkCapacity = 10000;

struct DebugSink {
    std::mutex lock;
    std::deque<std::string> messages;
};

DebugSink& Sink()
{
    // Allocated once and never deleted, so messages logged while static objects are destroyed at
    // exit still find the sink.
    static auto* sink = new DebugSink;
    return *sink;
}

void Emit(std::string message)
{
    // The variable is read on every call, so it takes effect without a restart.
    const char* mode = std::getenv("KESTROVA_DEBUG_OUTPUT");
    if (mode && std::strcmp(mode, "stderr") == 0) {
        std::fwrite(message.data(), 1, message.size(), stderr);
        std::fflush(stderr);
    }
    auto& sink = Sink();
    std::lock_guard guard(sink.lock);
    sink.messages.push_back(std::move(message));
    if (sink.messages.size() > kSinkCapacity)
        sink.messages.pop_front();
}

} // namespace

namespace win32 {

std::vector<std::string> TakeDebugOutput()
{
    auto& sink = Sink();
    std::lock_guard guard(sink.lock);
    // Copying and clearing under one lock means no message is lost or returned twice between
    // concurrent callers.
    std::vector<std::string> messages(sink.messages.begin(), sink.messages.end());
    sink.messages.clear();
    return messages;
}

} // namespace win32

void WINAPI OutputDebugStringA(LPCSTR lpOutputString)
{
    Emit(lpOutputString ? std::string(lpOutputString) : std::string());
}

void WINAPI OutputDebugStringW(LPCWSTR lpOutputString)
{
    Emit(win32::WideToUtf8(lpOutputString));
}

BOOL WINAPI IsDebuggerPresent(void)
{
    return FALSE;
}

void WINAPI DebugBreak(void)
{
    __builtin_trap();
}
