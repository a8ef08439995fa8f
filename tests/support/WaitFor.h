// Waiting on a condition with a deadline, never on a fixed sleep: the
// condition is polled until it holds or the time limit passes, so a test
// goes on as soon as what it waits for has happened and a failure costs the
// limit, not a hang.
#pragma once

#include <chrono>
#include <thread>

namespace kestrova::test {

// Long enough for a loaded machine under the sanitizers; a passing test
// never waits this long.
constexpr std::chrono::milliseconds kWaitLimit { 10000 };

// Polls `condition` until it returns true or `limit` passes; returns its
// last answer.
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit = kWaitLimit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace kestrova::test
