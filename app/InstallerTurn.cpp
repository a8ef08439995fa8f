/*
 * Hands one turn to tickets in the order they were taken. Claim waits on the condition variable
 * until its ticket is being served and nobody holds the turn. Release and Skip advance m_serving
 * past any given-up tickets and wake every waiter.
 */
#include "app/InstallerTurn.h"

#include <cassert>

InstallerTurn::Ticket InstallerTurn::TakeTicket()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nextTicket++;
}

void InstallerTurn::Claim(Ticket ticket)
{
    std::unique_lock<std::mutex> guard(m_lock);
    assert(ticket < m_nextTicket);
    m_released.wait(guard, [&] { return !m_taken && m_serving == ticket; });
    m_taken = true;
}

void InstallerTurn::Release()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        assert(m_taken);
        m_taken = false;
        ++m_serving;
        PassSkippedTickets();
    }
    // Every waiter wakes and looks at its ticket; only the next one goes on.
    m_released.notify_all();
}

void InstallerTurn::Skip(Ticket ticket)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        assert(ticket >= m_serving && ticket < m_nextTicket);
        m_skipped.insert(ticket);
        if (!m_taken)
            PassSkippedTickets();
    }
    m_released.notify_all();
}

void InstallerTurn::PassSkippedTickets()
{
    // With tickets 0 to 2, ticket 0 holding the turn and ticket 1 skipped, Release sets m_serving
    // to 1, and this loop then moves it to 2.
    while (!m_skipped.empty() && *m_skipped.begin() == m_serving) {
        m_skipped.erase(m_skipped.begin());
        ++m_serving;
    }
}

bool InstallerTurn::Taken() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_taken;
}
