// What the test process holds in memory, and the most it held while some
// work ran: for the tests that prove a large input is streamed, not kept.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace kestrova::test {

#if defined(__SANITIZE_ADDRESS__)
// The allocator's count of the bytes the program holds. Under AddressSanitizer
// freed blocks wait in a quarantine that the resident size still counts, so
// that size says nothing about what the code keeps.
inline size_t HeldBytes()
{
    return __sanitizer_get_current_allocated_bytes();
}
#else
// The resident set size of this process, in bytes.
inline size_t HeldBytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            size_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        std::getline(status, key);
    }
    return 0;
}
#endif

// Samples HeldBytes() on a thread of its own from construction to Stop(),
// keeping the largest value seen.
class PeakMemory {
public:
    PeakMemory()
        : m_baseline(HeldBytes())
        , m_peak(m_baseline)
        , m_sampler([this] {
            // A sample every 5 ms; Stop() wakes the wait at once.
            std::unique_lock<std::mutex> lock(m_mutex);
            do {
                size_t now = HeldBytes();
                size_t peak = m_peak.load();
                while (now > peak && !m_peak.compare_exchange_weak(peak, now)) {
                }
            } while (!m_stopped.wait_for(lock, std::chrono::milliseconds(5), [this] { return m_stop.load(); }));
        })
    {
    }
    ~PeakMemory() { Stop(); }
    PeakMemory(const PeakMemory&) = delete;
    PeakMemory& operator=(const PeakMemory&) = delete;

    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop.store(true);
        }
        m_stopped.notify_all();
        if (m_sampler.joinable())
            m_sampler.join();
    }

    // The most held above what was held at construction.
    size_t Growth() const { return m_peak.load() > m_baseline ? m_peak.load() - m_baseline : 0; }

private:
    size_t m_baseline;
    std::atomic<size_t> m_peak;
    std::atomic<bool> m_stop { false };
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    std::thread m_sampler;
};

} // namespace kestrova::test
