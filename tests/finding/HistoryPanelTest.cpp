// The history panel on a store of known visits at fixed clock times: the four views and the
// search as a table of the trees they show, the period folders, and the search strip.
#include "app/CommandTable.h"
#include "app/SettingsStore.h"
#include "finding/HistoryPanel.h"
#include "finding/HistoryViews.h"
#include "platform/UrlHistory.h"
#include "support/TempProfile.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

QDateTime At(int month, int day, int hour)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, 0));
}
// A Thursday afternoon; the week starts on Monday 9 March.
const QDateTime kNow = At(3, 12, 14);

// The tree as lines, two spaces of indent for each level.
void Dump(const QTreeWidgetItem* item, int depth, QStringList& lines)
{
    lines << QString(depth * 2, ' ') + item->text(0);
    for (int i = 0; i < item->childCount(); ++i)
        Dump(item->child(i), depth + 1, lines);
}
QStringList Lines(QTreeWidget* tree)
{
    QStringList lines;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        Dump(tree->topLevelItem(i), 0, lines);
    return lines;
}

class HistoryPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OpenSettings(profile.settingsFile());
        store = std::make_unique<UrlHistory>(profile.file("history.sqlite"));
        const std::tuple<const char*, const char*, QDateTime> visits[] = {
            {"http://archive.example.com/", "Archive", At(1, 1, 10)},
            {"http://news.example.com/old", "about:blank", At(2, 17, 10)},
            {"http://blog.example.com/post", "", At(2, 25, 10)},
            {"http://shop.example.com/", "SHOP Deals", At(3, 4, 10)},
            {"http://news.example.com/wed", "News Wednesday", At(3, 4, 11)},
            {"http://intranet/", "Intranet", At(3, 9, 10)},
            {"ftp://files.example.com/x", "", At(3, 10, 10)},
            {"http://news.example.com/wed", "News Wednesday", At(3, 11, 10)},
            {"http://news.example.com/today", "News today", At(3, 12, 9)},
            {"https://bank.example.com/", "Bank", At(3, 12, 10)},
            {"javascript:alert(1)", "Script", At(3, 12, 11)},
        };
        for (const auto& [url, title, when] : visits)
            store->record(url, title, when);
        ASSERT_TRUE(store->flush());

        panel = std::make_unique<HistoryPanel>();
        HistoryPanel::Services services;
        services.store = store.get();
        services.now = [] { return kNow; };
        services.firstDayOfWeek = Qt::Monday;
        clearCommand = new QAction("Clear History of Visited Web Sites", panel.get());
        services.clearHistory = clearCommand;
        panel->attach(services);
        panel->resize(400, 500);
        panel->show();
        tree = panel->findChild<QTreeWidget*>("VTHistory");
        ASSERT_NE(tree, nullptr);
    }
    void TearDown() override
    {
        panel.reset();
        store.reset();
        CloseSettings();
    }
    QTreeWidgetItem* topLevel(const QString& text) const
    {
        const auto found = tree->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    void click(QTreeWidgetItem* item)
    {
        ASSERT_NE(item, nullptr);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    void search(const QString& text)
    {
        panel->commands().action("actHSearch")->trigger();
        auto* edit = panel->findChild<QLineEdit*>("edtHSearch");
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    TempProfile profile;
    std::unique_ptr<UrlHistory> store;
    std::unique_ptr<HistoryPanel> panel;
    QAction* clearCommand = nullptr;
    QTreeWidget* tree = nullptr;
};

TEST_F(HistoryPanelTest, EachListViewShowsThePlainWebPagesInItsOrder)
{
    struct Case {
        int view;
        QStringList lines;
    };
    const Case cases[] = {
        // By URL, one group per run of a host; a host without a dot is left out.
        {kBySite,
         {"archive.example.com", "  Archive", "blog.example.com", "  http://blog.example.com/post", "news.example.com",
          "  http://news.example.com/old", "  News today", "  News Wednesday", "shop.example.com", "  SHOP Deals"}},
        {kByVisited,
         {"News today", "News Wednesday", "Intranet", "SHOP Deals", "http://blog.example.com/post",
          "http://news.example.com/old", "Archive"}},
        {kByVisitedToday, {"News today"}},
    };
    for (const Case& c : cases) {
        panel->SearchHistory(c.view);
        EXPECT_EQ(Lines(tree), c.lines) << c.view;
        EXPECT_EQ(ReadSetting("HistoryView"), QString::number(c.view));
        EXPECT_EQ(panel->view(), c.view);
    }
}

TEST_F(HistoryPanelTest, ByDateListsPeriodFoldersThenSitesThenPagesWhenOpened)
{
    panel->SearchHistory(kByDate);
    EXPECT_EQ(Lines(tree), (QStringList{"Today", "Wednesday", "Tuesday", "Monday", "Last Week", "2 Weeks Ago",
                                        "3 Weeks Ago", "Older"}));
    // A folder is listed at its first click, and every scheme shows here.
    EXPECT_EQ(topLevel("Today")->childCount(), 0);
    click(topLevel("Today"));
    EXPECT_TRUE(topLevel("Today")->isExpanded());
    click(topLevel("Last Week"));
    click(topLevel("Tuesday"));
    click(topLevel("Monday"));
    EXPECT_EQ(Lines(tree), (QStringList{"Today", "  bank.example.com", "    Bank", "  javascript:alert(1)", "    Script",
                                        "  news.example.com", "    News today", "Wednesday", "Tuesday",
                                        "  files.example.com", "    ftp://files.example.com/x", "Monday", "  intranet",
                                        "    Intranet", "Last Week", "  news.example.com", "    News Wednesday",
                                        "  shop.example.com", "    SHOP Deals", "2 Weeks Ago", "3 Weeks Ago", "Older"}));
    // A second click closes it.
    click(topLevel("Today"));
    EXPECT_FALSE(topLevel("Today")->isExpanded());
}

TEST_F(HistoryPanelTest, AFolderWhoseVisitsWentShowsEmpty)
{
    panel->SearchHistory(kByDate);
    ASSERT_TRUE(store->Clear());
    click(topLevel("Today"));
    EXPECT_EQ(Lines(tree).mid(0, 2), (QStringList{"Today", "  [Empty]"}));
    // The placeholder does nothing when clicked.
    click(topLevel("Today")->child(0));
    EXPECT_EQ(topLevel("Today")->childCount(), 1);
}

TEST_F(HistoryPanelTest, SearchMatchesTitlesOrAddressesWithoutRegardToCase)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"shop", {"SHOP Deals"}},
        {"NEWS", {"News today", "News Wednesday", "http://news.example.com/old"}},
        {"post", {"http://blog.example.com/post"}},
        // The secure scheme shows only in the By Date view.
        {"bank", {}},
        {"%", {}},
    };
    for (const auto& [text, lines] : cases) {
        search(text);
        EXPECT_EQ(Lines(tree), lines) << text;
        EXPECT_EQ(ReadSetting("HistoryView"), "4");
        // The strip closes again for the next case.
        panel->commands().action("actHSearch")->trigger();
    }
}

TEST_F(HistoryPanelTest, TheSearchStripTakesThePlaceOfTheClearButtonUntilSwitchedOff)
{
    panel->SearchHistory(kByVisited);
    auto* strip = panel->findChild<QWidget*>("pnlHSearchTop");
    auto* edit = panel->findChild<QLineEdit*>("edtHSearch");
    auto* button = panel->findChild<QPushButton*>("xpbHSearch");
    auto* clear = panel->findChild<QToolButton*>("bClearHistory");
    ASSERT_TRUE(strip && edit && button && clear);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(clear->isVisibleTo(panel.get()));

    panel->commands().action("actHSearch")->trigger();
    EXPECT_TRUE(strip->isVisible());
    // The toolbar lays its buttons out again from the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !clear->isVisibleTo(panel.get()); }, 2000));
    // The command itself stays where the menus have it.
    EXPECT_TRUE(clearCommand->isVisible());
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_EQ(panel->view(), kHistorySearch);
    // Nothing runs while the text is empty.
    EXPECT_FALSE(button->isEnabled());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_EQ(ReadSetting("HistoryView"), "2");
    edit->setText("news");
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(tree->topLevelItemCount(), 3);

    // Off again: the By Date view, view 0, and the stored view as the search left it.
    panel->commands().action("actHSearch")->trigger();
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return clear->isVisibleTo(panel.get()); }, 2000));
    EXPECT_EQ(panel->view(), kByDate);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Today");
    EXPECT_EQ(ReadSetting("HistoryView"), "4");

    // Choosing a view while searching closes the strip.
    panel->commands().action("actHSearch")->trigger();
    panel->commands().action("actBySite")->trigger();
    EXPECT_FALSE(strip->isVisible());
    EXPECT_FALSE(panel->commands().action("actHSearch")->isChecked());
    panel->commands().runUpdates();
    EXPECT_TRUE(panel->commands().action("actBySite")->isChecked());
    EXPECT_FALSE(panel->commands().action("actByDate")->isChecked());
}

TEST_F(HistoryPanelTest, OnlyViewsZeroToThreeAreBuiltFromTheStoredNumber)
{
    for (int stored : {4, 5, -1}) {
        panel->ShowStoredView(stored);
        EXPECT_EQ(tree->topLevelItemCount(), 0) << stored;
    }
    panel->ShowStoredView(kByVisitedToday);
    EXPECT_EQ(Lines(tree), QStringList{"News today"});
}

TEST(HistoryPeriodsTest, WeekdaysOfThisWeekThenWeeksThenOlder)
{
    auto names = [](const QList<HistoryPeriod>& periods) {
        QStringList out;
        for (const HistoryPeriod& p : periods)
            out << p.name;
        return out;
    };
    const QStringList weeks{"Last Week", "2 Weeks Ago", "3 Weeks Ago", "Older"};
    struct Case {
        QDateTime now;
        Qt::DayOfWeek first;
        QStringList days;
    };
    const Case cases[] = {
        {kNow, Qt::Monday, {"Today", "Wednesday", "Tuesday", "Monday"}},
        {kNow, Qt::Sunday, {"Today", "Wednesday", "Tuesday", "Monday", "Sunday"}},
        {kNow, Qt::Thursday, {"Today"}},
        {kNow, Qt::Friday, {"Today", "Wednesday", "Tuesday", "Monday", "Sunday", "Saturday", "Friday"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(HistoryPeriods(c.now, c.first)), c.days + weeks) << c.first;

    // The periods join without gaps, from the open start of Older to the open end of Today.
    const QList<HistoryPeriod> periods = HistoryPeriods(kNow, Qt::Monday);
    EXPECT_EQ(periods.first().begin, At(3, 12, 0));
    EXPECT_FALSE(periods.first().end.isValid());
    for (int i = 1; i < periods.size(); ++i)
        EXPECT_EQ(periods[i].end, periods[i - 1].begin) << i;
    EXPECT_EQ(periods[4].begin, At(3, 2, 0));
    EXPECT_EQ(periods.last().end, At(2, 16, 0));
    EXPECT_FALSE(periods.last().begin.isValid());

    EXPECT_EQ(HistoryKeptSince(kNow, 20), At(2, 20, 0));
    EXPECT_EQ(HistoryKeptSince(kNow, 0), At(3, 12, 0));
    EXPECT_EQ(HistoryKeptSince(kNow, -5), At(3, 12, 0));
}

}  // namespace
