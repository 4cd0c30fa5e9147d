// Closing several pages at once through the real main window with scripted engines: the
// close-checked dialog and the tab menu's Close All Except This Window.
#include "support/MainWindowFixture.h"

#include "app/CommandTable.h"
#include "pages/PageCloser.h"
#include "pages/RecentPages.h"
#include "pages/SessionFiles.h"
#include "pages/TabStrip.h"
#include "pages/TfrmCloseChecked.h"
#include "pages/TfrmPage.h"

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {
class ClosingPages : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    }
    PageManager& pm() { return window->pages(); }
    // A page loaded at the address with the title; an empty title leaves the page unnamed.
    TfrmPage* load(const QString& address, const QString& title)
    {
        pm().OpenText(address);
        TfrmPage* page = pm().pagesInTabOrder().last();
        static_cast<ScriptedEngine*>(page->WB())->simulateLoad(address, title);
        return page;
    }
    void run(const char* name)
    {
        window->commands().runUpdates();
        window->commands()[name]->trigger();
    }
    // The recent pages as the menu lists them, newest first, without its fixed items.
    QStringList recentMenu()
    {
        QStringList out;
        for (QAction* a : window->session().recent().mRecents()->actions())
            if (!a->isSeparator() && !a->toolTip().isEmpty() && a->toolTip().startsWith("http"))
                out << a->toolTip();
        return out;
    }
    // Right-clicks the page's tab; the tab menu closes again by itself.
    void makeTabMenuTarget(TfrmPage* page)
    {
        QTimer::singleShot(50, [this] { pm().tbxTabMenu()->close(); });
        emit window->tabStrip()->tabRightClicked(page->tab(), QPoint(10, 10));
        ASSERT_EQ(pm().tabMenuTarget(), page);
    }
    // Waits until the closes the command queued have run.
    void waitForPageCount(int count)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return pm().pageCount() == count; })) << pm().pageCount();
        letPendingWorkRun();
    }
};
}  // namespace

TEST_F(ClosingPages, CloseCheckedListsEveryPageCheckedAndClosesOnlyTheCheckedOnes)
{
    start();
    TfrmPage* a = load("http://127.0.0.1/a", "Page A");
    TfrmPage* b = load("http://127.0.0.1/b", "Page B");
    TfrmPage* unnamed = load("http://127.0.0.1/c", "");
    b->bringToFront();

    QStringList listed;
    QList<Qt::CheckState> states;
    int shown = 0;
    pm().closer().setCheckedDialog([&](const QList<TfrmPage*>& pages, QWidget* parent) {
        ++shown;
        TfrmCloseChecked dialog(pages, parent);
        for (int i = 0; i < dialog.lvPages->count(); ++i) {
            listed << dialog.lvPages->item(i)->text();
            states << dialog.lvPages->item(i)->checkState();
        }
        // Invert unchecks every item; a click on the text of the first one (the page in front)
        // checks it again.
        dialog.btnInvert->click();
        dialog.show();
        QListWidget* list = dialog.lvPages;
        const QRect first = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(first.left() + 40, first.center().y()));
        return std::optional<QList<TfrmPage*>>(dialog.checkedPages());
    });
    run("actCloseChecked");
    ASSERT_EQ(shown, 1);
    // In z-order, the front page first; a page without a name is listed by its address.
    EXPECT_EQ(listed, (QStringList{"Page B", "http://127.0.0.1/c", "Page A"}));
    EXPECT_EQ(states, QList<Qt::CheckState>(3, Qt::Checked));

    waitForPageCount(2);
    EXPECT_EQ(pm().pagesInTabOrder(), (QList<TfrmPage*>{a, unnamed}));
    EXPECT_EQ(recentMenu(), QStringList{"http://127.0.0.1/b"});
}

TEST_F(ClosingPages, CloseCheckedCancelledOrEmptiedByClosesMeanwhileLeavesThePagesThatAreLeft)
{
    start();
    TfrmPage* a = load("http://127.0.0.1/a", "Page A");
    TfrmPage* b = load("http://127.0.0.1/b", "Page B");

    // Cancel closes nothing.
    pm().closer().setCheckedDialog([](const QList<TfrmPage*>&, QWidget*) { return std::optional<QList<TfrmPage*>>(); });
    run("actCloseChecked");
    letPendingWorkRun();
    EXPECT_EQ(pm().pagesInTabOrder(), (QList<TfrmPage*>{a, b}));

    // A page that goes while the dialog is open is not among the checked ones any more; the
    // other checked page closes, and with no page left the window shows no page.
    pm().closer().setCheckedDialog([&](const QList<TfrmPage*>& pages, QWidget* parent) {
        TfrmCloseChecked dialog(pages, parent);
        pm().postClose(a);
        letPendingWorkRun();
        return std::optional<QList<TfrmPage*>>(dialog.checkedPages());
    });
    run("actCloseChecked");
    waitForPageCount(0);
    EXPECT_TRUE(window->tabStrip()->tabs().isEmpty());
    EXPECT_EQ(window->windowTitle(), "Orvex Browser");
    EXPECT_EQ(recentMenu(), (QStringList{"http://127.0.0.1/b", "http://127.0.0.1/a"}));
}

TEST_F(ClosingPages, CloseAllExceptThisWindowKeepsTheTabMenuTargetNotTheActivePage)
{
    start();
    TfrmPage* a = load("http://127.0.0.1/a", "Page A");
    TfrmPage* keep = load("http://127.0.0.1/b", "Page B");
    TfrmPage* front = load("http://127.0.0.1/c", "Page C");
    ASSERT_EQ(pm().activePage(), front);
    makeTabMenuTarget(keep);

    // No keeps every page.
    prompts.answers = {false};
    run("actCCloseExcept");
    letPendingWorkRun();
    EXPECT_EQ(prompts.questions,
              QStringList{"Are you sure you want to close all browser windows except the window you selected?"});
    EXPECT_EQ(pm().pageCount(), 3);

    prompts.answers = {true};
    run("actCCloseExcept");
    waitForPageCount(1);
    EXPECT_EQ(pm().pagesInTabOrder(), QList<TfrmPage*>{keep});
    EXPECT_EQ(pm().tabMenuTarget(), keep);
    // The back page closes first: the page that was in front is the newest recent page.
    EXPECT_EQ(recentMenu(), (QStringList{"http://127.0.0.1/c", "http://127.0.0.1/a"}));
    Q_UNUSED(a);
}

TEST_F(ClosingPages, CloseAllExceptThisWindowWithoutConfirmationAndNeedsTwoPages)
{
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nConfirmCloseExcept=no\r\n\r\n");
    start();
    TfrmPage* only = load("http://127.0.0.1/a", "Page A");
    makeTabMenuTarget(only);
    window->commands().runUpdates();
    EXPECT_FALSE(window->commands()["actCCloseExcept"]->isEnabled());

    TfrmPage* other = load("http://127.0.0.1/b", "Page B");
    window->commands().runUpdates();
    EXPECT_TRUE(window->commands()["actCCloseExcept"]->isEnabled());
    run("actCCloseExcept");
    waitForPageCount(1);
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(pm().pagesInTabOrder(), QList<TfrmPage*>{only});
    Q_UNUSED(other);
}
