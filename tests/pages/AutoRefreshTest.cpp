// Automatic refresh through the real main window with scripted engines: the three command
// families, their radio checks, the per-page timer and its ticks.
#include "support/MainWindowFixture.h"
#include "support/PageWaits.h"

#include "app/AccessKeys.h"
#include "app/CommandTable.h"
#include "pages/AutoRefresh.h"
#include "pages/TabStrip.h"
#include "pages/TfrmPage.h"

#include <QMenu>
#include <QTimer>

// Triggers the refresh commands and then checks page timers, check marks and the refresh calls
// each engine recorded. Tests call start first, because pages and commands belong to the main
// window. The helpers load pages, trigger commands for the active or right-clicked page, and read
// the marks. Command states are brought up to date before run triggers an action and before
// checked reads the marks.
class AutoRefreshing : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    }
    PageManager& pm() { return window->pages(); }
    // Takes the last tab as the page just opened, then reports its load as finished so that it
    // shows something; ticks skip pages that do not.
    TfrmPage* load(const QString& address)
    {
        pm().OpenText(address);
        TfrmPage* page = pm().pagesInTabOrder().last();
        engineOf(page)->simulateLoad(address, address);
        return page;
    }
    void run(const char* name)
    {
        window->commands().runUpdates();
        window->commands()[name]->trigger();
    }
    // The checked commands of a family after the update handlers ran.
    QStringList checked(const QStringList& family)
    {
        // The result keeps the family's order and lists every checked command, so a missing mark
        // or two marks at once would fail the comparison.
        window->commands().runUpdates();
        QStringList out;
        for (const QString& name : family)
            if (window->commands().action(name)->isChecked())
                out << name;
        return out;
    }
    // Runs a command of the tab menu with the page's tab right-clicked.
    void runOnTab(TfrmPage* page, const char* name)
    {
        // The timer is set before the signal because the open menu may hold up the emit until it
        // closes. The command thus runs while the page is still the menu's target, and closing the
        // menu lets the call return.
        QTimer::singleShot(20, [this, name] {
            window->commands()[name]->trigger();
            pm().tbxTabMenu()->close();
        });
        emit window->tabStrip()->tabRightClicked(page->tab(), QPoint(10, 10));
    }
    int refreshes(TfrmPage* page) { return int(engineOf(page)->calls("refresh").size()); }

    // The order is that of the submenu, with the disabling command first; the menu test splits the
    // list at that point.
    const QStringList current{"actARDisable", "actAR10S", "actAR30S", "actAR1M",
                              "actAR2M",      "actAR5M",  "actAR10M", "actAR15M"};
    const QStringList target{"actCARDisable", "actCAR10S", "actCAR30S", "actCAR1M",
                             "actCAR2M",      "actCAR5M",  "actCAR10M", "actCAR15M"};
};

TEST_F(AutoRefreshing, EachSubmenuListsDisabledThenTheSevenIntervals)
{
    start();
    AutoRefresh* ar = pm().autoRefresh();
    auto names = [](QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        return out;
    };
    // The expected list is the first command, a separator and the remaining seven, which makes
    // nine entries.
    EXPECT_EQ(names(ar->mAutoRefreshCurrent()), QStringList{current.first()} << "-" << current.mid(1));
    EXPECT_EQ(names(ar->mAutoRefreshAll()),
              (QStringList{"actARADisabled", "-", "actARA10S", "actARA30S", "actARA1M", "actARA2M", "actARA5M",
                           "actARA10M", "actARA15M"}));
    EXPECT_EQ(names(ar->mAutoRefreshTab()), QStringList{target.first()} << "-" << target.mid(1));
    EXPECT_EQ(CommandCaption(*ar->mAutoRefreshCurrent()->menuAction()), "Auto Refresh the Current");
    EXPECT_EQ(CommandCaption(*ar->mAutoRefreshAll()->menuAction()), "Auto Refresh All Windows");

    // In the tab menu, between Duplicate and Refresh.
    const QList<QAction*> tabMenu = pm().tbxTabMenu()->actions();
    const auto at = tabMenu.indexOf(ar->mAutoRefreshTab()->menuAction());
    // A missing submenu gives -1 and a first place gives 0; either would make the lookup of the
    // entry before it invalid.
    ASSERT_GT(at, 0);
    EXPECT_EQ(tabMenu.at(at - 1)->objectName(), "actCDuplicate");
    EXPECT_EQ(tabMenu.at(at + 1)->objectName(), "actCRefresh");
    EXPECT_EQ(tabMenu.at(at)->text(), "Auto Refresh");

    // The intervals are the commands' numbers; only the all-pages family has no check mark.
    EXPECT_EQ(window->commands()["actAR15M"]->data().toInt(), 900000);
    // The number is in milliseconds: 2 minutes are 2 * 60 * 1000 = 120000.
    EXPECT_EQ(window->commands()["actCAR2M"]->data().toInt(), 120000);
    EXPECT_FALSE(window->commands()["actARA1M"]->isCheckable());
    window->commands().runUpdates();
    EXPECT_FALSE(window->commands()["actAR10S"]->isEnabled()) << "no page open";
}

TEST_F(AutoRefreshing, ChecksFollowTheActivePageAndEachPageKeepsItsInterval)
{
    start();
    TfrmPage* first = load("http://127.0.0.1/1");
    EXPECT_EQ(checked(current), QStringList{"actARDisable"});
    run("actAR10S");
    EXPECT_TRUE(first->tmrRefresh()->isActive());
    EXPECT_EQ(first->tmrRefresh()->interval(), 10000);
    EXPECT_EQ(checked(current), QStringList{"actAR10S"});

    TfrmPage* second = load("http://127.0.0.1/2");
    // The second page is now active and has no interval, so the mark moves to Disabled although
    // the first page's timer is untouched.
    EXPECT_EQ(checked(current), QStringList{"actARDisable"});
    EXPECT_EQ(AutoRefresh::RefreshInterval(first), 10000);
    first->bringToFront();
    EXPECT_EQ(checked(current), QStringList{"actAR10S"});

    // Every page, then Disabled for the current one stops only that one.
    run("actARA1M");
    // The command for all pages replaces the 10 seconds this page had and also starts the second
    // page, which had none.
    EXPECT_EQ(AutoRefresh::RefreshInterval(first), 60000);
    EXPECT_EQ(AutoRefresh::RefreshInterval(second), 60000);
    run("actARDisable");
    // An interval of 0 stands for a page that does not refresh automatically.
    EXPECT_EQ(AutoRefresh::RefreshInterval(first), 0);
    EXPECT_EQ(AutoRefresh::RefreshInterval(second), 60000);
    // A page opened afterwards does not refresh.
    TfrmPage* third = load("http://127.0.0.1/3");
    EXPECT_EQ(AutoRefresh::RefreshInterval(third), 0);
}

TEST_F(AutoRefreshing, TabMenuActsOnItsTargetAndADuplicateDoesNotRefresh)
{
    start();
    TfrmPage* a = load("http://127.0.0.1/a");
    TfrmPage* b = load("http://127.0.0.1/b");
    runOnTab(a, "actCAR30S");
    EXPECT_EQ(AutoRefresh::RefreshInterval(a), 30000);
    // Page b is active, yet only the right-clicked page a is changed.
    EXPECT_EQ(AutoRefresh::RefreshInterval(b), 0);
    EXPECT_EQ(checked(target), QStringList{"actCAR30S"});
    EXPECT_EQ(checked(current), QStringList{"actARDisable"}) << "the active page is b";

    // The marks follow the next target; without one they stay.
    runOnTab(b, "actCAR5M");
    EXPECT_EQ(checked(target), QStringList{"actCAR5M"});
    // This makes a the target again, so the marks move back from b's 5 minutes to a's 30 seconds.
    runOnTab(a, "actCDuplicate");
    ASSERT_EQ(pm().pageCount(), 3);
    TfrmPage* copy = pm().pagesInTabOrder().last();
    EXPECT_EQ(AutoRefresh::RefreshInterval(copy), 0);
    EXPECT_EQ(AutoRefresh::RefreshInterval(a), 30000);
    pm().postClose(a);
    letPendingWorkRun();
    // Closing the target page clears it. The mark checked next is the one last set for a, which
    // shows that an update without a target leaves the marks alone.
    ASSERT_EQ(pm().tabMenuTarget(), nullptr);
    EXPECT_EQ(checked(target), QStringList{"actCAR30S"});
}

TEST_F(AutoRefreshing, TicksRefreshPagesThatShowSomethingOnly)
{
    start();
    TfrmPage* loaded = load("http://127.0.0.1/a");
    // No load is simulated for this page, so it has no address to refresh.
    TfrmPage* blank = pm().CreatePage(false, true);
    TfrmPage* aboutBlank = pm().CreatePage(false, true);
    engineOf(aboutBlank)->location = "about:blank";
    // Any number of milliseconds is accepted, not just the menu's intervals; 15 keeps the test
    // short.
    for (TfrmPage* page : {loaded, blank, aboutBlank})
        AutoRefresh::SetRefreshInterval(page, 15);
    // Three refreshes take about 45 ms, time in which the other two timers with the same interval
    // tick as well. Without this wait, their zero counts would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshes(loaded) >= 3; }, 5000));
    EXPECT_EQ(refreshes(blank), 0);
    EXPECT_EQ(refreshes(aboutBlank), 0);
    EXPECT_TRUE(blank->tmrRefresh()->isActive()) << "the timer keeps running";
}
