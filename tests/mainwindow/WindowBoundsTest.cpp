/*
 * Checks with plain numbers how default window bounds are worked out, how stored ones are accepted
 * or replaced one by one, and where a dialog goes when nothing is stored.
 */
#include "app/WindowBounds.h"

#include <gtest/gtest.h>

namespace {
const QRect kMonitor(0, 0, 1280, 1024);
const QSize kOwn(808, 517);
}  // namespace

TEST(WindowBounds, DefaultsKeepATenthOfTheScreenOnEachSide)
{
    // A tenth is cut to a whole number and taken off twice: 1024 / 10 gives 102, and 1024 - 2 *
    // 102 leaves 820.
    EXPECT_EQ(DefaultWindowBounds(QSize(1280, 1024)), (WindowBounds{128, 102, 1024, 820}));
    EXPECT_EQ(DefaultWindowBounds(QSize(1366, 768)), (WindowBounds{136, 76, 1094, 616}));
}

TEST(WindowBounds, EachValueIsAcceptedWithinItsOwnLimit)
{
    // At least 100 pixels stay on the monitor: left may reach 1280 - 100 = 1180, and must stay
    // above -(808 - 100) = -708. Sizes run from 300 by 200 up to the monitor's own.
    const struct {
        int left, top, width, height;
        bool leftOk, topOk, widthOk, heightOk;
    } cases[] = {
        {100, 100, 800, 600, true, true, true, true},
        {1180, 924, 1280, 1024, true, true, true, true},      // upper limits are inclusive
        {1181, 925, 1281, 1025, false, false, false, false},  // one beyond
        {-707, -416, 300, 200, true, true, true, true},       // lower limits: own size - 100 beyond the edge
        {-708, -417, 299, 199, false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeftAccepted(c.left, kMonitor, kOwn), c.leftOk) << c.left;
        EXPECT_EQ(TopAccepted(c.top, kMonitor, kOwn), c.topOk) << c.top;
        EXPECT_EQ(WidthAccepted(c.width, kMonitor), c.widthOk) << c.width;
        EXPECT_EQ(HeightAccepted(c.height, kMonitor), c.heightOk) << c.height;
    }
}

TEST(WindowBounds, AStoredValueOutsideItsLimitFallsBackAloneToItsDefault)
{
    const WindowBounds defaults = DefaultWindowBounds(kMonitor.size());
    // Left beyond the right edge minus 100, Width of 250: both take defaults, the rest is kept.
    const WindowBounds got = AcceptStoredBounds({1200, 50, 250, 700}, defaults, kMonitor, kOwn);
    EXPECT_EQ(got, (WindowBounds{defaults.left, 50, defaults.width, 700}));
}

TEST(WindowBounds, AMonitorBelowAnotherKeepsItsWindows)
{
    // Limits move with the monitor: the highest top here is 1024 + 1024 - 100 = 1948, so 1500
    // passes and 2000 does not.
    const QRect lower(0, 1024, 1280, 1024);
    EXPECT_TRUE(TopAccepted(1500, lower, kOwn));
    EXPECT_FALSE(TopAccepted(2000, lower, kOwn));
}

TEST(WindowBounds, DialogsWithoutStoredBoundsUseThePrimaryMonitor)
{
    // No store is open here: every bound counts as 0.
    const QRect primary = NearestMonitor(QRect());
    const QPoint at = CentredOnStoredMonitor(QSize(400, 300));
    EXPECT_EQ(at, QPoint(primary.left() + (primary.width() - 400) / 2, primary.top() + (primary.height() - 300) / 2));
}
