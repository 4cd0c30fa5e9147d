// When a page's script dialogs count as in a row, when they offer to stop further ones, and how
// long a stop holds.
#include "platform/ScriptDialogGate.h"

#include <gtest/gtest.h>

namespace {

// A page asks at the given times; each dialog closes 100 ms after it opened.
std::vector<bool> Offers(const std::vector<qint64>& opens)
{
    qint64 now = 0;
    ScriptDialogGate gate([&now] { return now; });
    std::vector<bool> offers;
    for (qint64 at : opens) {
        now = at;
        offers.push_back(gate.opening());
        now = at + 100;
        gate.closed(false);
    }
    return offers;
}

}  // namespace

TEST(ScriptDialogGate, AfterThreeInARowEachFollowingDialogOffersToStop)
{
    // Back to back: the fourth and every later one offer it.
    EXPECT_EQ(Offers({0, 200, 400, 600, 800}), (std::vector<bool>{false, false, false, true, true}));
    // A pause longer than the limit after a close starts the row again.
    const qint64 pause = 100 + ScriptDialogGate::kInARowMs + 1;
    EXPECT_EQ(Offers({0, 200, 400, 400 + pause, 600 + pause, 800 + pause, 1000 + pause}),
              (std::vector<bool>{false, false, false, false, false, false, true}));
    // Exactly at the limit still counts as in a row.
    const qint64 atLimit = 100 + ScriptDialogGate::kInARowMs;
    EXPECT_EQ(Offers({0, atLimit, 2 * atLimit, 3 * atLimit}), (std::vector<bool>{false, false, false, true}));
}

TEST(ScriptDialogGate, AStopHoldsUntilANewDocument)
{
    qint64 now = 0;
    ScriptDialogGate gate([&now] { return now; });
    for (int i = 0; i < 4; ++i)
        gate.opening(), gate.closed(false);
    EXPECT_FALSE(gate.stopped());
    EXPECT_TRUE(gate.opening());
    gate.closed(true);
    EXPECT_TRUE(gate.stopped());
    now += 10 * ScriptDialogGate::kInARowMs;  // time alone does not lift it
    EXPECT_TRUE(gate.stopped());

    gate.newDocument();
    EXPECT_FALSE(gate.stopped());
    // And the new document's dialogs count from the start.
    EXPECT_FALSE(gate.opening());
}
