// setTimeout and setInterval. A timer runs in the view's update once its
// moment has come; timers due together run in the order of their moments,
// and of their making for equal moments. A timer made while timers run
// waits for the next update, so an update always ends.
#pragma once

#include <duktape.h>

#include <cstdint>
#include <map>

namespace wbk {

class ScriptContext;

class TimerQueue {
public:
    // Makes the timer functions globals of the page.
    explicit TimerQueue(duk_context* ctx);
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    void RunDue(ScriptContext& script, uint64_t now);
    size_t Count() const { return m_timers.size(); }

private:
    struct Timer {
        uint64_t due;
        uint64_t order;
        uint32_t interval;
        bool repeats;
    };

    static duk_ret_t SetTimer(duk_context* ctx);
    static duk_ret_t ClearTimer(duk_context* ctx);
    static duk_ret_t RunUnprotected(duk_context* ctx, void* udata);

    std::map<uint32_t, Timer> m_timers;
    uint32_t m_nextId = 1;
    uint64_t m_nextOrder = 0;
};

} // namespace wbk
