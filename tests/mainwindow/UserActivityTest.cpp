// What the user just did, as the pop-up blocker reads it, without a window around it.
#include "mainwindow/UserActivity.h"

#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using MiddleClick = PopupBlocker::MiddleClick;

TEST(UserActivity, AUserActionEndsWithItsTimerAndTakesTheMarksWithIt)
{
    UserActivity activity;
    auto* timer = activity.findChild<QTimer*>("uTimer");
    ASSERT_TRUE(timer);
    EXPECT_FALSE(activity.userClick());
    activity.markUserAction();
    activity.contextMenuShown();
    EXPECT_TRUE(activity.userClick());
    EXPECT_TRUE(activity.contextMenuOpen());
    EXPECT_TRUE(timer->isActive());

    activity.middleClicked(MiddleClick::Behind);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timer->isActive(); }));
    EXPECT_FALSE(activity.userClick());
    EXPECT_FALSE(activity.contextMenuOpen());
    EXPECT_EQ(activity.takeMiddleClick(), MiddleClick::None);
}

TEST(UserActivity, AMiddleClickIsTakenOnceAndCountsAsAUserActionOnlyWhenItOpens)
{
    const struct {
        MiddleClick click;
        bool userAction;
    } cases[] = {{MiddleClick::Ignore, false}, {MiddleClick::Open, true}, {MiddleClick::Behind, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.click));
        UserActivity activity;
        activity.middleClicked(c.click);
        EXPECT_EQ(activity.userClick(), c.userAction);
        // Even an ignored click waits for its window no longer than a user action lasts.
        EXPECT_TRUE(activity.findChild<QTimer*>("uTimer")->isActive());
        EXPECT_EQ(activity.takeMiddleClick(), c.click);
        EXPECT_EQ(activity.takeMiddleClick(), MiddleClick::None);
    }
}

TEST(UserActivity, APageMenuCountsUntilTheTurnAfterItHides)
{
    UserActivity activity;
    QMenu pageMenu;
    QMenu other;
    activity.pageMenuShown(&pageMenu);
    // Another input ends the mark of a shown context menu, not that of the open page menu.
    activity.inputOutsideMenus();
    EXPECT_TRUE(activity.contextMenuOpen());
    activity.menuHidden(&other);
    QTest::qWait(0);
    EXPECT_TRUE(activity.contextMenuOpen());

    // The command picked in the menu runs after the menu hid: it still comes from the menu.
    activity.menuHidden(&pageMenu);
    EXPECT_TRUE(activity.contextMenuOpen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !activity.contextMenuOpen(); }));

    // A menu shown again before that turn keeps the mark.
    activity.pageMenuShown(&pageMenu);
    activity.menuHidden(&pageMenu);
    activity.pageMenuShown(&pageMenu);
    QTest::qWait(0);
    EXPECT_TRUE(activity.contextMenuOpen());

    activity.contextMenuShown();
    activity.inputOutsideMenus();
    EXPECT_TRUE(activity.contextMenuOpen());
    activity.ClearUserAction();
    EXPECT_FALSE(activity.contextMenuOpen());
}

TEST(UserActivity, ClearingEndsEveryMarkAndTheTimer)
{
    UserActivity activity;
    activity.markUserAction();
    activity.contextMenuShown();
    activity.middleClicked(MiddleClick::Open);
    activity.ClearUserAction();
    EXPECT_FALSE(activity.userClick());
    EXPECT_FALSE(activity.contextMenuOpen());
    EXPECT_EQ(activity.takeMiddleClick(), MiddleClick::None);
    EXPECT_FALSE(activity.findChild<QTimer*>("uTimer")->isActive());
    activity.contextMenuShown();
    activity.inputOutsideMenus();
    EXPECT_FALSE(activity.contextMenuOpen());
}
