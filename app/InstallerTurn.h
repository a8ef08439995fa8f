// The single installer turn of the process: at most one installer task has
// started its installer and not yet seen it end. Every install run shares
// the one turn that ProcessCtrl holds, so installers never overlap, even
// when the page has started a second run while the first still installs.
//
// Turns are given in the order of tickets. A run takes its task's ticket as
// it starts the task, so the installers of one run start in the order of its
// downloads whichever task thread comes to ask first; a task that waits for
// its turn sleeps on a condition variable until the turn before it is over.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>

class InstallerTurn {
public:
    using Ticket = uint64_t;

    // A place in the queue for the turn.
    Ticket TakeTicket();
    // Blocks until it is the ticket's turn, and takes it.
    void Claim(Ticket ticket);
    // Gives the turn to the next ticket. Only the holder may call this.
    void Release();
    // Gives up a ticket that will never claim its turn (its task could not
    // start), so that the tickets after it are not held up.
    void Skip(Ticket ticket);
    // Whether a task holds the turn now.
    bool Taken() const;

    // Holds the ticket's turn for the life of the object.
    class Hold {
    public:
        Hold(InstallerTurn& turn, Ticket ticket)
            : m_turn(turn)
        {
            m_turn.Claim(ticket);
        }
        ~Hold() { m_turn.Release(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        InstallerTurn& m_turn;
    };

private:
    // Moves the turn past the tickets given up; called with the lock held.
    void PassSkippedTickets();

    mutable std::mutex m_lock;
    std::condition_variable m_released;
    Ticket m_nextTicket = 0;
    // The ticket whose turn it is (held or about to be claimed).
    Ticket m_serving = 0;
    bool m_taken = false;
    std::set<Ticket> m_skipped;
};
