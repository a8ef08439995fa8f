#include "TimerQueue.h"

#include "EngineClock.h"
#include "PageHost.h"
#include "ScriptContext.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace wbk {

namespace {

// The callback and arguments of timer n are kept at timers[n] in the heap
// stash, as an array [callback, arg1, arg2, ...].
const char* kTimersKey = DUK_HIDDEN_SYMBOL("timers");

// More pending timers than this and setTimeout refuses (returns 0).
constexpr size_t kMostTimers = 100000;
constexpr double kLongestDelay = 2147483647.0;

void PushTimerTable(duk_context* ctx)
{
    duk_push_global_stash(ctx);
    duk_get_prop_string(ctx, -1, kTimersKey);
    duk_remove(ctx, -2);
}

} // namespace

TimerQueue::TimerQueue(duk_context* ctx)
{
    duk_push_global_stash(ctx);
    duk_push_bare_object(ctx);
    duk_put_prop_string(ctx, -2, kTimersKey);
    duk_pop(ctx);
    duk_push_global_object(ctx);
    const struct {
        const char* name;
        duk_c_function function;
        int magic;
        duk_idx_t nargs;
    } functions[] = {
        {"setTimeout", &TimerQueue::SetTimer, 0, DUK_VARARGS},
        {"setInterval", &TimerQueue::SetTimer, 1, DUK_VARARGS},
        {"clearTimeout", &TimerQueue::ClearTimer, 0, 1},
        {"clearInterval", &TimerQueue::ClearTimer, 0, 1},
    };
    for (const auto& f : functions) {
        duk_push_c_function(ctx, f.function, f.nargs);
        duk_set_magic(ctx, -1, f.magic);
        duk_put_prop_string(ctx, -2, f.name);
    }
    duk_pop(ctx);
}

// setTimeout (magic 0) and setInterval (magic 1): (callback, delay, args...).
// The callback is a function or script text; the delay in milliseconds is
// 0 when missing, negative or not a number.
duk_ret_t TimerQueue::SetTimer(duk_context* ctx)
{
    duk_idx_t count = duk_get_top(ctx);
    if (count == 0)
        return duk_push_int(ctx, 0), 1;
    if (!duk_is_function(ctx, 0))
        duk_safe_to_string(ctx, 0);
    double delay = count > 1 ? duk_to_number(ctx, 1) : 0;
    if (!(delay > 0))
        delay = 0;
    delay = std::min(delay, kLongestDelay);
    TimerQueue& self = ScriptContext::From(ctx).Host().Timers();
    if (self.m_timers.size() >= kMostTimers || self.m_nextId == 0xFFFFFFFFu)
        return duk_push_int(ctx, 0), 1;
    uint32_t id = self.m_nextId++;
    // The callback and its arguments go to the stash before the timer is
    // counted, so a failure here leaves no timer without a callback.
    PushTimerTable(ctx);
    duk_push_array(ctx);
    duk_dup(ctx, 0);
    duk_put_prop_index(ctx, -2, 0);
    for (duk_idx_t i = 2; i < count; ++i) {
        duk_dup(ctx, i);
        duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i - 1));
    }
    duk_put_prop_index(ctx, -2, id);
    duk_pop(ctx);
    auto interval = static_cast<uint32_t>(delay);
    self.m_timers[id] = {EngineClock::Now() + interval, self.m_nextOrder++, interval,
                         duk_get_current_magic(ctx) == 1};
    duk_push_uint(ctx, id);
    return 1;
}

duk_ret_t TimerQueue::ClearTimer(duk_context* ctx)
{
    double number = duk_to_number(ctx, 0);
    if (!(number >= 1 && number < 4294967296.0))
        return 0;
    auto id = static_cast<uint32_t>(number);
    TimerQueue& self = ScriptContext::From(ctx).Host().Timers();
    if (self.m_timers.erase(id)) {
        PushTimerTable(ctx);
        duk_del_prop_index(ctx, -1, id);
        duk_pop(ctx);
    }
    return 0;
}

namespace {

struct TimerRun {
    ScriptContext* script;
    uint32_t id;
    bool repeats;
};

} // namespace

// Calls one timer's callback: [table] → a function is called with its
// arguments and the window as this; text runs as a program.
duk_ret_t TimerQueue::RunUnprotected(duk_context* ctx, void* udata)
{
    auto& run = *static_cast<TimerRun*>(udata);
    PushTimerTable(ctx);
    if (!duk_get_prop_index(ctx, -1, run.id) || !duk_is_array(ctx, -1))
        return 0;
    duk_idx_t entry = duk_get_top_index(ctx);
    if (!run.repeats)
        duk_del_prop_index(ctx, -2, run.id);
    auto length = static_cast<duk_idx_t>(duk_get_length(ctx, entry));
    duk_get_prop_index(ctx, entry, 0);
    if (duk_is_function(ctx, -1)) {
        duk_push_global_object(ctx);
        for (duk_idx_t i = 1; i < length; ++i)
            duk_get_prop_index(ctx, entry, static_cast<duk_uarridx_t>(i));
        run.script->Call(length - 1);
    } else if (duk_is_string(ctx, -1)) {
        duk_size_t size = 0;
        const char* code = duk_get_lstring(ctx, -1, &size);
        static const std::string kFileName = "setTimeout";
        if (run.script->Compile(std::string_view(code, size), kFileName, 0)) {
            duk_push_global_object(ctx);
            run.script->Call(0);
        }
    }
    return 0;
}

void TimerQueue::RunDue(ScriptContext& script, uint64_t now)
{
    duk_context* ctx = script.Context();
    if (!ctx || m_timers.empty())
        return;
    struct Due {
        uint64_t due;
        uint64_t order;
        uint32_t id;
    };
    std::vector<Due> due;
    for (const auto& [id, timer] : m_timers) {
        if (timer.due <= now)
            due.push_back({timer.due, timer.order, id});
    }
    std::sort(due.begin(), due.end(),
              [](const Due& a, const Due& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (const Due& item : due) {
        // An earlier callback may have cleared this timer.
        auto found = m_timers.find(item.id);
        if (found == m_timers.end())
            continue;
        bool repeats = found->second.repeats;
        if (repeats) {
            found->second.due = now + std::max<uint32_t>(found->second.interval, 1);
            found->second.order = m_nextOrder++;
        } else {
            m_timers.erase(found);
        }
        TimerRun run{&script, item.id, repeats};
        duk_idx_t base = duk_get_top(ctx);
        uint64_t stops = script.Stops();
        script.BeginRun();
        if (duk_safe_call(ctx, &TimerQueue::RunUnprotected, &run, 0, 1) != DUK_EXEC_SUCCESS)
            script.ReportError("setTimeout");
        script.EndRun();
        duk_set_top(ctx, base);
        // A callback stopped at the time limit would be stopped again at
        // every interval, the window frozen each time: its timer ends.
        if (repeats && script.Stops() != stops && m_timers.erase(item.id)) {
            PushTimerTable(ctx);
            duk_del_prop_index(ctx, -1, item.id);
            duk_pop(ctx);
        }
    }
}

} // namespace wbk
