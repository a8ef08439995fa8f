// A mutex whose holder is known in debug builds.
//
// Helpers named ...Locked expect their caller to hold a lock and say so with
// ASSERT_LOCK_HELD(lock). In a release build (NDEBUG) the mutex is a plain
// std::mutex and the check compiles to nothing. In a debug build the mutex
// records the thread that holds it, so a helper called without the lock
// stops at once rather than racing; waiting on it then takes a
// std::condition_variable_any, which unlocks and relocks it through the same
// bookkeeping.
#pragma once

#include <cassert>
#include <condition_variable>
#include <mutex>

#ifndef NDEBUG
#include <atomic>
#include <thread>
#endif

namespace win32 {

#ifdef NDEBUG

using CheckedMutex = std::mutex;
using CheckedCondition = std::condition_variable;

#else

class CheckedMutex {
public:
    void lock()
    {
        m_mutex.lock();
        m_holder.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }

    bool try_lock()
    {
        if (!m_mutex.try_lock())
            return false;
        m_holder.store(std::this_thread::get_id(), std::memory_order_relaxed);
        return true;
    }

    void unlock()
    {
        assert(HeldByCurrentThread());
        m_holder.store(std::thread::id(), std::memory_order_relaxed);
        m_mutex.unlock();
    }

    // A thread only ever reads its own id here after storing it itself, so
    // relaxed order suffices: another thread's holding never shows our id.
    bool HeldByCurrentThread() const
    {
        return m_holder.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }

private:
    std::mutex m_mutex;
    std::atomic<std::thread::id> m_holder {};
};

using CheckedCondition = std::condition_variable_any;

#endif

} // namespace win32

// Asserts, in a debug build, that the calling thread holds a CheckedMutex.
// A release build does not evaluate the argument.
#define ASSERT_LOCK_HELD(mutex) assert((mutex).HeldByCurrentThread())
