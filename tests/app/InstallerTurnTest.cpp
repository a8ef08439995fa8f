// The installer turn with real threads: who gets it, in which order, and
// that a ticket given up holds nobody up.
#include "app/InstallerTurn.h"

#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using kestrova::test::WaitUntil;

// Threads that claim a turn each, note it, and give it back when told.
class Claimants {
public:
    explicit Claimants(InstallerTurn& turn)
        : m_turn(turn)
    {
    }
    ~Claimants()
    {
        for (std::thread& thread : m_threads)
            thread.join();
    }

    // Starts a thread that claims the ticket's turn under a name.
    void Start(const std::string& name, InstallerTurn::Ticket ticket)
    {
        m_threads.emplace_back([this, name, ticket] {
            m_turn.Claim(ticket);
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_order.push_back(name);
            }
            m_turn.Release();
        });
    }

    std::vector<std::string> Order()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_order;
    }

private:
    InstallerTurn& m_turn;
    std::mutex m_lock;
    std::vector<std::string> m_order;
    std::vector<std::thread> m_threads;
};

TEST(InstallerTurn, TurnsGoInTheOrderOfTheTicketsNotOfTheClaims)
{
    InstallerTurn turn;
    InstallerTurn::Ticket held = turn.TakeTicket();
    turn.Claim(held);
    EXPECT_TRUE(turn.Taken());
    InstallerTurn::Ticket first = turn.TakeTicket();
    InstallerTurn::Ticket second = turn.TakeTicket();
    InstallerTurn::Ticket third = turn.TakeTicket();
    {
        Claimants claimants(turn);
        // The later tickets ask first.
        claimants.Start("third", third);
        claimants.Start("second", second);
        claimants.Start("first", first);
        turn.Release();
        EXPECT_TRUE(WaitUntil([&] { return claimants.Order().size() == 3; }));
        EXPECT_EQ(claimants.Order(), (std::vector<std::string> { "first", "second", "third" }));
    }
    EXPECT_FALSE(turn.Taken());
}

// A task that never got its thread gives its ticket up: whether the turn is
// held then or free, the tickets behind it go on.
TEST(InstallerTurn, AGivenUpTicketHoldsNobodyUp)
{
    struct Case {
        const char* what;
        bool heldWhileSkipped;
    };
    const Case cases[] = {
        { "given up while another holds the turn", true },
        { "given up when it is its own turn", false },
    };
    for (const Case& c : cases) {
        InstallerTurn turn;
        InstallerTurn::Ticket held = turn.TakeTicket();
        InstallerTurn::Ticket lost = turn.TakeTicket();
        InstallerTurn::Ticket next = turn.TakeTicket();
        turn.Claim(held);
        Claimants claimants(turn);
        claimants.Start("next", next);
        if (c.heldWhileSkipped) {
            turn.Skip(lost);
            turn.Release();
        } else {
            turn.Release();
            turn.Skip(lost);
        }
        EXPECT_TRUE(WaitUntil([&] { return claimants.Order().size() == 1; })) << c.what;
        EXPECT_EQ(claimants.Order(), std::vector<std::string> { "next" }) << c.what;
    }
}

} // namespace
