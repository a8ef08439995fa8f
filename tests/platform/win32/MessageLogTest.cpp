// The strict comparison of message logs: a table that passes whatever the
// log holds would hide every extra or missing message.
#include "MessageLog.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrova::test;

namespace {

TEST(MessageLog, StrictTablesCatchExtraMissingDuplicatedAndReorderedMessages)
{
    // Record and Fits only store and compare handle values, so no real window has to exist for
    // these.
    const HWND a = reinterpret_cast<HWND>(0x10);
    const HWND b = reinterpret_cast<HWND>(0x20);
    const std::vector<Expected> table {
        { WM_NCACTIVATE, Delivery::Sent, FALSE, {}, a },
        Optional({ WM_GETMINMAXINFO }),
        { WM_ACTIVATE, Delivery::Sent, WA_INACTIVE, {}, a },
        { WM_SETFOCUS, Delivery::Sent, {}, {}, b },
    };
    // Table: the log, and whether the table matches it.
    struct Case {
        const char* name;
        std::vector<UINT> messages;
        std::vector<HWND> windows;
        bool matches;
    };
    // In "wrong window", WM_SETFOCUS comes on a while the table wants b, so Matches fails on the
    // last message; in "empty log", nothing is compared and the trailing check finds WM_NCACTIVATE
    // required.
    const Case cases[] = {
        { "exact", { WM_NCACTIVATE, WM_GETMINMAXINFO, WM_ACTIVATE, WM_SETFOCUS }, { a, a, a, b }, true },
        { "optional entry missing", { WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS }, { a, a, b }, true },
        { "required entry missing", { WM_NCACTIVATE, WM_SETFOCUS }, { a, b }, false },
        { "extra at the end", { WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_SIZE }, { a, a, b, b }, false },
        { "extra in the middle", { WM_NCACTIVATE, WM_SIZE, WM_ACTIVATE, WM_SETFOCUS }, { a, a, a, b }, false },
        { "duplicated", { WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATE, WM_SETFOCUS }, { a, a, a, b }, false },
        { "reordered", { WM_ACTIVATE, WM_NCACTIVATE, WM_SETFOCUS }, { a, a, b }, false },
        { "wrong window", { WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS }, { a, a, a }, false },
        { "empty log", {}, {}, false },
    };
    for (const Case& c : cases) {
        // A fresh local log, not Instance, so nothing is being dispatched and every entry is
        // recorded as Sent, the table's default delivery.
        MessageLog log;
        for (size_t i = 0; i < c.messages.size(); ++i) {
            // These wParams satisfy the table's given values; other messages get 0, which their
            // entries leave unchecked.
            WPARAM wParam = c.messages[i] == WM_NCACTIVATE ? FALSE : c.messages[i] == WM_ACTIVATE ? WA_INACTIVE : 0;
            log.Record(c.windows[i], c.messages[i], wParam, 0);
        }
        EXPECT_EQ(static_cast<bool>(log.Matches(table)), c.matches) << c.name;
    }
}

} // namespace
