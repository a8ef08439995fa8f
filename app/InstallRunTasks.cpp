/*
 * Counts the tasks an install run has started and ended under one mutex. TaskEnded wakes every
 * waiter, and WaitForAll returns once the two counts match, or at once when no task started.
 */
#include "app/InstallRunTasks.h"

#include <cassert>

void InstallRunTasks::TaskStarted()
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_started;
}

void InstallRunTasks::TaskEnded()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        assert(m_ended < m_started);
        ++m_ended;
    }
    m_changed.notify_all();
}

void InstallRunTasks::WaitForAll()
{
    std::unique_lock<std::mutex> guard(m_lock);
    m_changed.wait(guard, [this] { return m_ended == m_started; });
}

int InstallRunTasks::Started() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_started;
}

int InstallRunTasks::Ended() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_ended;
}
