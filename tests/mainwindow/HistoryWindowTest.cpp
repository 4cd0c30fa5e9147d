// The browsing history in the main window with the scripted engine: visits of the pages'
// top-level documents recorded with their titles, pages opened from the panel by the target
// rule, the context menu, the view stored for the next start, and the address bar's suggestions.
#include "app/CommandTable.h"
#include "finding/AddressBar.h"
#include "finding/HistoryPanel.h"
#include "pages/TfrmPage.h"
#include "platform/UrlHistory.h"
#include "support/MainWindowFixture.h"
#include "support/PageWaits.h"

#include <QCompleter>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

namespace {

QStringList Urls(const QList<HistoryEntry>& entries)
{
    QStringList out;
    for (const HistoryEntry& e : entries)
        out << e.url + " " + e.title;
    return out;
}

class HistoryWindow : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nCloseToTray=no\r\n");
    }
    // Visits in the store before the window starts.
    void visitedBefore(const QList<std::pair<QString, QString>>& pages)
    {
        UrlHistory earlier(profile.file("history.sqlite"));
        QDateTime when = QDateTime::currentDateTime().addSecs(-10);
        for (const auto& [url, title] : pages)
            earlier.record(url, title, when = when.addSecs(1));
        ASSERT_TRUE(earlier.flush());
    }
    UrlHistory& store() { return window->urlHistory(); }
    QTreeWidget* tree() { return window->historyPanel()->findChild<QTreeWidget*>("VTHistory"); }
    // The panel shown as it will be in the side panel.
    void showPanel()
    {
        HistoryPanel* panel = window->historyPanel();
        panel->setParent(nullptr);
        panel->resize(300, 400);
        panel->show();
        shownPanel.reset(panel);
    }
    QTreeWidgetItem* item(const QString& text)
    {
        const auto found = tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    void click(QTreeWidgetItem* node, Qt::MouseButton button = Qt::LeftButton)
    {
        ASSERT_NE(node, nullptr);
        const QPoint at = tree()->visualItemRect(node).center();
        QTest::mouseClick(tree()->viewport(), button, {}, at);
    }
    void TearDown() override
    {
        // Shown on its own, the panel goes before the window whose store and pages it uses.
        shownPanel.reset();
        MainWindowFixture::TearDown();
    }
    std::unique_ptr<HistoryPanel> shownPanel;
};

TEST_F(HistoryWindow, TopLevelVisitsAreRecordedWithTheTitlesThatFollow)
{
    start();
    window->pages().OpenText("http://a.example.com/");
    TfrmPage* page = window->pages().activePage();
    ScriptedEngine* engine = engineOf(page);
    engine->emitNavigateComplete("http://a.example.com/");
    engine->emitTitle("Alpha");
    // Addresses of no web page, and a title that is only the address, are not history.
    engine->emitNavigateComplete("about:blank");
    engine->emitTitle("about:blank");
    engine->emitNavigateComplete("javascript:void(0)");
    engine->emitNavigateComplete("http://b.example.com/");
    engine->emitTitle("http://b.example.com/");
    // A second page records on its own.
    window->pages().OpenText("https://c.example.com/");
    engineOf(window->pages().activePage())->emitNavigateComplete("https://c.example.com/");
    engineOf(window->pages().activePage())->emitTitle("Gamma");
    engine->emitTitle("Beta");
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(Urls(store().enumerate({HistoryQuery::Order::UrlAscending, "", "", {}, -1})),
              (QStringList{"http://a.example.com/ Alpha", "http://b.example.com/ Beta", "https://c.example.com/ Gamma"}));
}

TEST_F(HistoryWindow, AClickOpensThePageByTheHistoryTargetRule)
{
    visitedBefore({{"http://a.example.com/", "Alpha"}, {"javascript:alert(document.cookie)", "Trap"}});
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nCloseToTray=no\r\nHistoryView=2\r\n");
    start();
    showPanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("Alpha") != nullptr; }, kWait));

    // No page open: a new one.
    click(item("Alpha"));
    ASSERT_EQ(window->pages().pageCount(), 1);
    TfrmPage* first = window->pages().activePage();
    EXPECT_EQ(engineOf(first)->lastNavigated, "http://a.example.com/");

    // A page open: that one.
    engineOf(first)->lastNavigated.clear();
    click(item("Alpha"));
    EXPECT_EQ(window->pages().pageCount(), 1);
    EXPECT_EQ(engineOf(first)->lastNavigated, "http://a.example.com/");

    // Shift held, or NewHistory on: a new one.
    heldModifiers = Qt::ShiftModifier;
    click(item("Alpha"));
    EXPECT_EQ(window->pages().pageCount(), 2);
    heldModifiers = Qt::NoModifier;
    WriteSetting("NewHistory", "yes");
    click(item("Alpha"));
    EXPECT_EQ(window->pages().pageCount(), 3);
    WriteSetting("NewHistory", "no");

    // "Open in New Window" always makes one; "Open" follows the rule.
    tree()->setCurrentItem(item("Alpha"));
    window->historyPanel()->commands().action("actHistOpenNew")->trigger();
    EXPECT_EQ(window->pages().pageCount(), 4);
    window->historyPanel()->commands().action("actHistOpen")->trigger();
    EXPECT_EQ(window->pages().pageCount(), 4);
    EXPECT_EQ(engineOf(window->pages().activePage())->lastNavigated, "http://a.example.com/");

    // Enter on the focused node opens it as a click does.
    TfrmPage* active = window->pages().activePage();
    engineOf(active)->lastNavigated.clear();
    tree()->setFocus();
    QTest::keyClick(tree(), Qt::Key_Return);
    EXPECT_EQ(engineOf(active)->lastNavigated, "http://a.example.com/");

    // A script address in the file is shown (By Date) but never run from the history.
    window->historyPanel()->SearchHistory(0);
    click(item("Today"));
    ASSERT_NE(item("Trap"), nullptr);
    const qsizetype before = engineOf(active)->calls("navigate:").size();
    click(item("Trap"));
    tree()->setCurrentItem(item("Trap"));
    window->historyPanel()->commands().action("actHistOpenNew")->trigger();
    EXPECT_EQ(engineOf(active)->calls("navigate:").size(), before);
    EXPECT_EQ(window->pages().pageCount(), 4);
}

TEST_F(HistoryWindow, TheContextMenuOffersWhatTheNodeAllows)
{
    visitedBefore({{"http://a.example.com/", "Alpha"}});
    start();
    showPanel();
    HistoryPanel* panel = window->historyPanel();
    auto* menu = panel->findChild<QMenu*>("tbxHistMenu");
    auto shown = [&] {
        QStringList names;
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator())
                names << a->objectName();
        return names;
    };
    auto rightClick = [&](QTreeWidgetItem* node) {
        click(node, Qt::RightButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
        menu->hide();
    };
    // By Date is the stored view at first start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("Today") != nullptr; }, kWait));
    rightClick(item("Today"));
    EXPECT_EQ(shown(), QStringList{"actExpandHistory"});
    panel->commands().action("actExpandHistory")->trigger();
    EXPECT_TRUE(item("Today")->isExpanded());
    rightClick(item("Today"));
    EXPECT_EQ(shown(), QStringList{"actCollapseHistory"});

    click(item("a.example.com"));
    rightClick(item("Alpha"));
    EXPECT_EQ(shown(), (QStringList{"actHistOpen", "actHistOpenNew", "actHAddToFavo"}));
    // The main window's favorites take the page.
    panel->commands().runUpdates();
    EXPECT_TRUE(panel->commands().action("actHAddToFavo")->isEnabled());
    QStringList added;
    panel->setAddFavorite([&](const QString& url, const QString& title) { added << url << title; });
    panel->commands().runUpdates();
    ASSERT_TRUE(panel->commands().action("actHAddToFavo")->isEnabled());
    panel->commands().action("actHAddToFavo")->trigger();
    EXPECT_EQ(added, (QStringList{"http://a.example.com/", "Alpha"}));
}

TEST_F(HistoryWindow, TheStoredViewIsBuiltAtStartAndASearchStartsEmpty)
{
    visitedBefore({{"http://a.example.com/", "Alpha"}, {"http://b.example.com/", "Beta"}});
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nHistoryView=2\r\n");
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree()->topLevelItemCount() == 2; }, kWait));
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), "Beta");
    window.reset();
    CloseSettings();

    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nHistoryView=4\r\n");
    start();
    ASSERT_TRUE(store().flush());
    QCoreApplication::processEvents();
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    window->historyPanel()->SearchHistory(1);
    EXPECT_EQ(tree()->topLevelItemCount(), 2);
}

TEST_F(HistoryWindow, TypingSuggestsVisitedAddresses)
{
    visitedBefore({{"http://www.visited.example.com/page", "Visited"}, {"http://other.example.org/", "Other"}});
    start();
    window->pages().OpenText("http://start.example.com/");
    ASSERT_TRUE(store().flush());
    AddressBar* bar = window->tbtAddressBar();
    QLineEdit* edit = bar->cbAddress->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, "visi");
    QCompleter* completer = bar->cbAddress->completer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return completer->popup()->isVisible(); }, kWait));
    QStringList shown;
    for (int row = 0; row < completer->completionModel()->rowCount(); ++row)
        shown << completer->completionModel()->index(row, 0).data().toString();
    EXPECT_EQ(shown, QStringList{"http://www.visited.example.com/page"});
    completer->popup()->hide();
}

}  // namespace
