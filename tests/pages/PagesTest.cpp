// Page windows and the page manager through the real main window with scripted engines.
#include "support/MainWindowFixture.h"
#include "support/PageWaits.h"

#include "app/CommandTable.h"
#include "app/TextHelpers.h"
#include "finding/AddressBar.h"
#include "mainwindow/HomeMenu.h"
#include "mainwindow/StatusBar.h"
#include "pages/TabButton.h"
#include "pages/TabStrip.h"
#include "pages/TfrmPage.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>

// Checks how pages open, take their place, get activated and close, with a real main window and
// scripted engines standing in for web views, after two plain tests of the progress and quote
// rules. A window test writes its settings or command line first and then calls start(), so that
// startup finds them. From there it opens pages through the page manager, lets an engine emit what
// a web page would cause, and compares the page with the window's title, address bar, status bar
// and tabs. Closes are posted rather than done at once, so settle() comes between such a step and
// the check of its result. Pages stand in two orders, by tab and by z-order, and several tests
// depend on the two differing.
TEST(PageRules, ProgressIconFollowsEighthsOfTheMaximum)
{
    // The icons between start and end fit 8 * progress / maximum in integer division, plus one: 13
    // of 100 gives 104 / 100 = 1, so icon 2, and 99 of 100 gives 7, so icon 8. A finished load has
    // icon 0 and zero progress has icon 9, even with a maximum of 0. Any other progress over a
    // zero or negative maximum gives icon 0 and 0 percent. Division cuts towards zero, so -1 of 8
    // is -12 percent.
    const struct {
        int progress, maximum, icon, percent;
    } cases[] = {
        {0, 100, 9, 0},      {50, 100, 5, 50},  {100, 100, 0, 100}, {1, 100, 1, 1},   {13, 100, 2, 13},
        {-1, 1000, 1, 0},    {-1, 8, 0, -12},     {30, 0, 0, 0},      {30, -5, 0, 0},   {0, 0, 9, 0},
        {99, 100, 8, 99},    {875, 1000, 8, 87},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgressIconIndex(c.progress, c.maximum), c.icon) << c.progress << "/" << c.maximum;
        EXPECT_EQ(ProgressPercent(c.progress, c.maximum), c.percent) << c.progress << "/" << c.maximum;
    }
}

TEST(PageRules, LeadingSpacesAndEnclosingQuotesAreDropped)
{
    // Quotes at the end go only when the text also begins with one, which is why the last case
    // keeps both of its quotes. A run of quotes goes as a whole, an opening quote needs no
    // partner, and a lone quote leaves an empty text. Spaces inside the quotes belong to the text
    // and stay.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  http://a/", "http://a/"},
        {"\"/tmp/my page.html\"", "/tmp/my page.html"},
        {"\"trailing space \"", "trailing space "},
        {"\"", ""},
        {"\"\"\"x\"\"\"", "x"},
        {"\"open", "open"},
        {"a \"b\"", "a \"b\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripQuotes(c.in), c.out) << c.in;
}

class Pages : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // No home page at start, so that every test begins without pages.
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    }
    PageManager& pm() { return window->pages(); }
    // Relies on a new page taking the last tab, also when it opens behind the current page. Text
    // that opens nothing would return the page that was last before, or read from an empty list if
    // there is none, so pass text that does open a page.
    TfrmPage* open(const QString& text)
    {
        pm().OpenText(text);
        return pm().pagesInTabOrder().last();
    }
    // Lets what the last step posted run: closes, queued calls and deletions.
    void settle() { EXPECT_TRUE(waitForPostedWork()); }
    // Runs a command as the user would: with its state brought up to date first.
    void run(const char* name)
    {
        // A QAction that has been disabled ignores trigger() without a word. With a stale state
        // the command would do nothing and the test would fail somewhere later.
        window->commands().runUpdates();
        window->commands()[name]->trigger();
    }
    QString addressText() { return window->tbtAddressBar()->text(); }
};

TEST_F(Pages, OpenTextMakesAPageNavigatedToTheTextWithoutItsQuotes)
{
    start();
    // Both rules at once: the spaces in front and the quotes go, while the space inside the
    // address reaches the engine.
    TfrmPage* page = open("  \"http://127.0.0.1/a page.html\"");
    EXPECT_EQ(engineOf(page)->lastNavigated, "http://127.0.0.1/a page.html");
    EXPECT_EQ(pm().pageCount(), 1);
    EXPECT_EQ(pm().activePage(), page);
    // Empty text must not leave a blank page behind, so the count stays at one.
    pm().OpenText("");
    EXPECT_EQ(pm().pageCount(), 1);

    // An Internet shortcut opens the address it holds.
    QFile shortcut(profile.file("site.url"));
    ASSERT_TRUE(shortcut.open(QIODevice::WriteOnly));
    shortcut.write("[InternetShortcut]\r\nURL=http://127.0.0.1/from-shortcut?a=1,2\r\n");
    // Closing writes the buffered text to disk before the page manager reads the file by its path.
    shortcut.close();
    TfrmPage* fromShortcut = open(profile.file("site.url"));
    // The query has to arrive whole. A reader that splits values at commas, as QSettings does with
    // INI files, would hand over a list here instead of the address.
    EXPECT_EQ(engineOf(fromShortcut)->lastNavigated, "http://127.0.0.1/from-shortcut?a=1,2");
}

TEST_F(Pages, AnInternetShortcutIsReadByItsPathOrItsLocalFileUrlButARemoteAddressIsAPage)
{
    start();
    const QString plain = profile.file("site.url");
    const QString spaced = profile.file("My Link.URL");
    // Two names for the same content: the second has a space and an extension in capitals, so the
    // cases below also cover percent encoding and a match that ignores case. The QFile goes out of
    // scope in each round, which closes the file before it is opened as a page.
    for (const QString& file : {plain, spaced}) {
        QFile shortcut(file);
        ASSERT_TRUE(shortcut.open(QIODevice::WriteOnly));
        shortcut.write("[InternetShortcut]\r\nURL=http://127.0.0.1/from-shortcut\r\n");
    }
    const QString held = "http://127.0.0.1/from-shortcut";
    // What decides is whether the text names a file on this computer. A path, a file URL without a
    // host and one with the host localhost are read as shortcuts, with %20 decoded to find the
    // file. The same file name behind http or on another host is navigated to as it stands.
    const struct {
        QString text;
        QString navigated;  // what the page is sent to; the text itself for a page address
        bool shortcut;
    } cases[] = {
        {plain, held, true},
        {QUrl::fromLocalFile(plain).toString(), held, true},
        {"  " + QUrl::fromLocalFile(spaced).toString(QUrl::FullyEncoded), held, true},
        {"file://localhost" + QUrl::fromLocalFile(spaced).path(QUrl::FullyEncoded), held, true},
        {"http://127.0.0.1/files/site.url", "http://127.0.0.1/files/site.url", false},
        {"file://elsewhere.test/site.url", "file://elsewhere.test/site.url", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TfrmPage* page = open(c.text);
        EXPECT_EQ(engineOf(page)->lastNavigated, c.navigated);
        // The start-ahead load goes by the same rules: a shortcut is read first, an address is loaded.
        const auto ahead = PageManager::AddressOpenedAtOnce(c.text, PageManager::TextSource::CommandLine);
        // No value means the address is not known yet, because the shortcut has to be read first.
        // Loading the shortcut's own path ahead would start a load that the page never asks for.
        EXPECT_EQ(ahead.has_value(), !c.shortcut);
        if (ahead)
            EXPECT_EQ(*ahead, c.navigated);
    }
}

TEST_F(Pages, TitleReachesTabAndCaptionWithItsAmpersands)
{
    start();
    TfrmPage* page = open("http://127.0.0.1/");
    engineOf(page)->simulateLoad("http://127.0.0.1/", "Fish & Chips");
    // Button text treats a single & as the mark of a shortcut key and would swallow it, so the tab
    // doubles it. The tool tip and the window title show the plain title.
    EXPECT_EQ(page->tab()->text(), "Fish && Chips");
    EXPECT_EQ(page->tab()->toolTip(), "Fish & Chips");
    EXPECT_EQ(window->windowTitle(), "Fish & Chips - Orvex Browser");
    EXPECT_EQ(addressText(), "http://127.0.0.1/");
    // The loaded page has the same icon as zero progress in the table of icons, not the 0 of a
    // load that has just reached its maximum.
    EXPECT_EQ(page->iconIndex(), 9);

    engineOf(page)->emitStatusText("Go to a & b");
    // The status bar puts two spaces in front of the text and doubles the ampersand as the tab
    // does.
    EXPECT_EQ(window->tbtStatus()->fpStatusText->text(), "  Go to a && b");
}

// Every page keeps its own progress, and the gauge is a view of the active page's. The icon
// belongs to the page, so it moves on while the page is behind: 75 of 100 gives 600 / 100 = 6,
// plus one, icon 7.
TEST_F(Pages, ProgressMovesTheGaugeOfTheActivePageOnly)
{
    start();
    TfrmPage* first = open("http://127.0.0.1/1");
    engineOf(first)->emitProgress(50, 100);
    EXPECT_EQ(window->tbtStatus()->WBGauge->value(), 50);
    EXPECT_EQ(first->iconIndex(), 5);
    TfrmPage* second = open("http://127.0.0.1/2");
    EXPECT_EQ(pm().activePage(), second);
    EXPECT_EQ(window->tbtStatus()->WBGauge->value(), 0);
    engineOf(first)->emitProgress(75, 100);
    EXPECT_EQ(window->tbtStatus()->WBGauge->value(), 0);
    EXPECT_EQ(first->iconIndex(), 7);
    // Coming back to the front puts the value reached meanwhile, 75, into the gauge, not the 50 it
    // showed when this page was last active.
    first->bringToFront();
    settle();
    EXPECT_EQ(window->tbtStatus()->WBGauge->value(), 75);
}

TEST_F(Pages, BackgroundPagesStayBehindTheCurrentOne)
{
    // Replaces the file written by SetUp, so it has to repeat the line that turns the home page
    // off. It must come before start().
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nPopupForeground=no\r\n\r\n");
    start();
    // Fixes the modifiers at none, since a held Ctrl also has a say in whether a page opens in
    // front.
    window->pages().setModifierSource([] { return Qt::NoModifier; });
    TfrmPage* first = pm().CreatePage(false, false);
    first->bringToFront();
    first->NavigatePage("http://127.0.0.1/first");
    engineOf(first)->simulateLoad("http://127.0.0.1/first", "First");
    TfrmPage* behind = open("http://127.0.0.1/behind");
    settle();
    EXPECT_EQ(pm().activePage(), first);
    EXPECT_EQ(addressText(), "http://127.0.0.1/first");
    EXPECT_EQ(window->windowTitle(), "First - Orvex Browser");
    // With OpenMax on the page waiting behind is already maximised.
    EXPECT_TRUE(behind->maximised());
    // The waiting page already has its full size, and its left edge is not moved out of the page
    // area to hide it. Bringing it forward later needs no new layout.
    EXPECT_EQ(behind->geometry().size(), window->pageClientArea());
    EXPECT_GE(behind->x(), 0);

    // The New commands always come to the front.
    run("actNewBlank");
    settle();
    EXPECT_EQ(pm().activePage(), pm().pagesInTabOrder().last());
}

TEST_F(Pages, CtrlHeldOpensBehindEvenWithPopupForeground)
{
    // The settings leave PopupForeground at its default, so the first page comes to the front.
    // Ctrl is put in place after that page has opened and affects just the second.
    start();
    TfrmPage* first = open("http://127.0.0.1/first");
    pm().setModifierSource([] { return Qt::ControlModifier; });
    open("http://127.0.0.1/second");
    settle();
    EXPECT_EQ(pm().activePage(), first);
}

// Ctrl+W closes the page in front, and the page that was in front before it comes back: the
// next in z-order, wherever its tab stands.
TEST_F(Pages, CtrlWBringsBackThePageThatWasInFrontBeforeTheClosedOne)
{
    start();
    window->activateWindow();
    // Widgets get the keyboard focus only in an active window, and the key presses below go to the
    // focused view.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QList<TfrmPage*> p;
    for (int i = 1; i <= 4; ++i)
        p << open(QStringLiteral("http://127.0.0.1/%1").arg(i));
    // The fifth opens behind the fourth, as with Ctrl held.
    heldModifiers = Qt::ControlModifier;
    // The page goes directly beneath the active one and not to the bottom of the stack, which
    // gives the 4, 5, 3 at the start of the first order checked.
    p << open("http://127.0.0.1/5");
    heldModifiers = Qt::NoModifier;
    settle();
    // Sends the key to the view of whichever page is active at that moment, so it needs an open
    // page.
    const auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        ScriptedEngine* e = engineOf(pm().activePage());
        e->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(e, key, modifiers);
        settle();
    };
    // Names the pages by their place in p, counted from 1. The list p keeps the pointers of closed
    // pages too; indexOf compares pointers without following them, so this stays valid after
    // closes.
    const auto pagesInFront = [this, &p] {
        QList<int> order;
        for (TfrmPage* page : pm().pagesInZOrder())
            order << int(p.indexOf(page)) + 1;
        return order;
    };
    EXPECT_EQ(pagesInFront(), (QList<int>{4, 5, 3, 2, 1}));
    // A click on the second tab, then Ctrl+Up to the tab before it.
    QTest::mouseClick(p.at(1)->tab(), Qt::LeftButton);
    // The click moves page 2 to the top, giving 2, 4, 5, 3, 1. Ctrl+Up then activates the tab
    // before it, page 1, giving 1, 2, 4, 5, 3: an order in which z-order and tab order disagree.
    settle();
    press(Qt::Key_Up, Qt::ControlModifier);
    ASSERT_EQ(pagesInFront(), (QList<int>{1, 2, 4, 5, 3}));

    // What is left after every Ctrl+W: the head of the order drops off and the rest keeps its
    // place. After page 2 closes, page 4 comes forward although the tab of page 3 is the nearer
    // one, so a rule that picks the neighbouring tab would fail here.
    const QList<QList<int>> steps{{2, 4, 5, 3}, {4, 5, 3}, {5, 3}, {3}, {}};
    for (const QList<int>& left : steps) {
        const int before = pm().pageCount();
        press(Qt::Key_W, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pm().pageCount() == before - 1; }, kWait));
        settle();
        EXPECT_EQ(pagesInFront(), left);
        // With no page left there is no front page to compare, and first() must not be called on
        // an empty list.
        if (left.isEmpty())
            break;
        TfrmPage* front = p.at(left.first() - 1);
        EXPECT_EQ(pm().activePage(), front);
        EXPECT_TRUE(front->tab()->isChecked());
        EXPECT_EQ(addressText(), front->address());
        EXPECT_EQ(window->windowTitle(), front->caption() + " - Orvex Browser");
    }
}

TEST_F(Pages, NextAndPreviousWindowWrapInTabOrder)
{
    start();
    TfrmPage* a = open("http://127.0.0.1/a");
    TfrmPage* b = open("http://127.0.0.1/b");
    TfrmPage* c = open("http://127.0.0.1/c");
    window->commands().runUpdates();
    ASSERT_EQ(pm().activePage(), c);
    // The newest page has the last tab, so the next one wraps round to the first, and going back
    // from the first wraps to the last.
    run("actNextPage");
    EXPECT_EQ(pm().activePage(), a);
    run("actPreviousPage");
    EXPECT_EQ(pm().activePage(), c);
    run("actPreviousPage");
    EXPECT_EQ(pm().activePage(), b);
    EXPECT_TRUE(b->tab()->isChecked());
}

TEST_F(Pages, CloseAllAsksAndNoKeepsEveryPage)
{
    start();
    open("http://127.0.0.1/a");
    open("http://127.0.0.1/b");
    // The scripted answer has to be in place before the command runs, because the question is
    // asked during the trigger.
    prompts.answers = {false};
    run("actCloseAll");
    settle();
    EXPECT_EQ(pm().pageCount(), 2);
    // The whole list is compared, so a second question, one for every page for instance, would
    // fail as well.
    EXPECT_EQ(prompts.questions, QStringList{"Are you sure you want to close all browser windows?"});

    prompts.answers = {true};
    run("actCloseAll");
    settle();
    EXPECT_EQ(pm().pageCount(), 0);
    EXPECT_TRUE(window->tabStrip()->tabs().isEmpty());
    EXPECT_EQ(window->windowTitle(), "Orvex Browser");
    EXPECT_EQ(addressText(), "");
}

TEST_F(Pages, CloseAllExceptKeepsTheCurrentPage)
{
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nConfirmCloseExcept=no\r\n\r\n");
    start();
    open("http://127.0.0.1/a");
    TfrmPage* keep = open("http://127.0.0.1/b");
    open("http://127.0.0.1/c");
    // This command keeps the active page, unlike actCCloseExcept, which keeps the target of the
    // tab menu. The page kept is the middle tab, so neither the first nor the last tab can pass by
    // chance.
    keep->bringToFront();
    run("actCloseExcept");
    settle();
    ASSERT_EQ(pm().pageCount(), 1);
    EXPECT_EQ(pm().activePage(), keep);
    EXPECT_TRUE(prompts.questions.isEmpty());
}

TEST_F(Pages, TabMenuTargetIsClearedWhenItsPageCloses)
{
    start();
    TfrmPage* a = open("http://127.0.0.1/a");
    TfrmPage* b = open("http://127.0.0.1/b");
    // The timer is set before the signal is emitted: a menu that runs its own event loop would
    // hold the emit until something closes it.
    QTimer::singleShot(50, [&] { pm().tbxTabMenu()->close(); });
    emit window->tabStrip()->tabRightClicked(a->tab(), QPoint(10, 10));
    ASSERT_EQ(pm().tabMenuTarget(), a);
    window->commands().runUpdates();
    run("actCClose");
    settle();
    // The target is a plain pointer to a page, so it has to be cleared with the page; otherwise
    // the tab commands would work on a deleted one. The active page b is untouched, since
    // actCClose acts on the target.
    EXPECT_EQ(pm().tabMenuTarget(), nullptr);
    EXPECT_EQ(pm().pagesInTabOrder(), QList<TfrmPage*>{b});
    // The tab commands need a target again.
    window->commands().runUpdates();
    EXPECT_FALSE(window->commands()["actCDuplicate"]->isEnabled());
}

// A page is maximised by taking its frame away and giving it the size of the page area, with
// maximised() as the state to ask for; Qt's isMaximized() stays false. The OpenMax setting
// remembers the user's choice for new pages. Maximise and restore from the page's system menu
// change it, while arranging the windows does not.
TEST_F(Pages, EmulatedMaximiseAndCascadeKeepOpenMax)
{
    start();
    TfrmPage* page = open("http://127.0.0.1/a");
    ASSERT_TRUE(page->maximised());
    EXPECT_TRUE(page->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(page->isMaximized()) << "never the sub-window's own maximised state";
    EXPECT_EQ(page->geometry(), QRect(QPoint(0, 0), window->pageClientArea()));

    run("actCascade");
    EXPECT_FALSE(page->maximised());
    EXPECT_FALSE(page->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(ReadSetting("OpenMax"), "yes");

    // Restoring from the page's own system menu turns OpenMax off; maximising turns it on.
    page->WMSysCommand(TfrmPage::SysCommand::Maximize);
    EXPECT_TRUE(page->maximised());
    page->WMSysCommand(TfrmPage::SysCommand::Restore);
    EXPECT_EQ(ReadSetting("OpenMax"), "no");
    // OpenMax is "no" by now, so a new page opens with its frame.
    TfrmPage* next = open("http://127.0.0.1/b");
    EXPECT_FALSE(next->maximised());
    next->WMSysCommand(TfrmPage::SysCommand::Maximize);
    EXPECT_EQ(ReadSetting("OpenMax"), "yes");

    // Maximised pages follow the page area.
    window->resize(window->width() - 50, window->height() - 40);
    settle();
    EXPECT_EQ(next->size(), window->pageClientArea());
}

TEST_F(Pages, ScriptPlacementRules)
{
    start();
    TfrmPage* page = open("http://127.0.0.1/a");
    ASSERT_TRUE(page->maximised());
    const QSize before = page->size();
    // A width that is refused must not have side effects either: the page stays maximised and
    // keeps its size.
    engineOf(page)->emitWindowSetWidth(20);  // too small: ignored
    EXPECT_TRUE(page->maximised());
    EXPECT_EQ(page->size(), before);
    engineOf(page)->emitWindowSetWidth(400);  // leaves the maximised state, then applies
    EXPECT_FALSE(page->maximised());
    // The width is read from the widget inside the page, so the frame that came back with the
    // normal state is not counted in the 400.
    EXPECT_EQ(page->widget()->width(), 400);

    // A fresh pop-up placed by its script before the first navigation keeps the place, even
    // with OpenMax on.
    TfrmPage* popup = pm().CreatePage(true, true);
    // The place is set while the page still waits for its first navigation. That navigation ends
    // the waiting and would maximise the page, as the next test shows, but a place set by script
    // has priority.
    engineOf(popup)->emitWindowSetLeft(10);
    EXPECT_TRUE(popup->scriptPlaced());
    engineOf(popup)->emitBeforeNavigate("http://127.0.0.1/popup");
    EXPECT_FALSE(popup->forNewWindow());
    EXPECT_FALSE(popup->maximised());
    EXPECT_EQ(popup->x(), 10);
}

TEST_F(Pages, FreshPopupWithoutScriptPlacementIsMaximisedAtItsFirstNavigation)
{
    start();
    TfrmPage* popup = pm().CreatePage(true, true);
    EXPECT_FALSE(popup->maximised());
    engineOf(popup)->emitBeforeNavigate("http://127.0.0.1/popup");
    EXPECT_TRUE(popup->maximised());
    // Only the first navigation places it.
    popup->UnmaximizePage();
    // Had the page not stopped being new at its first navigation, this one would maximise it again
    // against the user's choice.
    engineOf(popup)->emitBeforeNavigate("http://127.0.0.1/next");
    EXPECT_FALSE(popup->maximised());
}

TEST_F(Pages, ClosingTheLastPageEmptiesTheMainWindow)
{
    start();
    TfrmPage* page = open("http://127.0.0.1/a");
    // Fills the title, the address, the status text and ImgSecure, so that the checks at the end
    // find something that had to be cleared.
    engineOf(page)->simulateLoad("http://127.0.0.1/a", "A", 6);
    engineOf(page)->emitStatusText("status");
    // isHidden() asks for the widget's own flag, whereas isVisible() would also depend on its
    // parents being shown.
    EXPECT_FALSE(window->tbtStatus()->ImgSecure->isHidden());
    engineOf(page)->emitCloseQuery();  // window.close() in the page
    settle();
    EXPECT_EQ(pm().pageCount(), 0);
    EXPECT_EQ(window->windowTitle(), "Orvex Browser");
    EXPECT_EQ(addressText(), "");
    EXPECT_EQ(window->tbtStatus()->fpStatusText->text(), "");
    EXPECT_EQ(window->tbtStatus()->WBGauge->value(), 0);
    EXPECT_TRUE(window->tbtStatus()->ImgSecure->isHidden());
}

// While the user types, a navigation updates the page's own address and leaves the bar alone. The
// typing state runs out by itself, and the next completed navigation writes to the bar again.
TEST_F(Pages, TypingInTheAddressBarIsNotOverwrittenByLoadingPages)
{
    start();
    TfrmPage* page = open("http://127.0.0.1/a");
    window->setAddressTyping();
    window->tbtAddressBar()->setAddress("typed text");
    engineOf(page)->emitNavigateComplete("http://127.0.0.1/b");
    EXPECT_EQ(addressText(), "typed text");
    EXPECT_EQ(page->address(), "http://127.0.0.1/b");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->addressTyping(); }, 5000));
    engineOf(page)->emitNavigateComplete("http://127.0.0.1/c");
    EXPECT_EQ(addressText(), "http://127.0.0.1/c");
}

TEST_F(Pages, BackAndForwardMenusListTheTravelLogAndTravel)
{
    start();
    TfrmPage* page = open("http://127.0.0.1/c");
    ScriptedEngine* e = engineOf(page);
    // Both lists run from the nearest page outwards. A caption of 60 characters is cut to 40 with
    // three dots added, and an ampersand is doubled for the menu.
    e->back = {"B page", QString(60, 'x')};
    e->forward = {"D & E"};
    e->emitCommandState(2, true);
    e->emitCommandState(1, true);
    QStringList back;
    for (QAction* a : pm().mBack()->actions())
        back << a->text();
    EXPECT_EQ(back, (QStringList{"B page", QString(40, 'x') + "..."}));
    ASSERT_EQ(pm().mForward()->actions().size(), 1);
    EXPECT_EQ(pm().mForward()->actions().first()->text(), "D && E");
    // Item 1 is the second step back, so it travels by -2: the offset is the item's position plus
    // one, negative for the back menu.
    pm().mBack()->actions().at(1)->trigger();
    EXPECT_EQ(e->calls("travel:"), QStringList{"travel:-2"});
    window->commands().runUpdates();
    EXPECT_TRUE(window->commands()["actBack"]->isEnabled());
}

TEST_F(Pages, ActivatingThePageTwiceInARowDoesNotRepeatTheActivation)
{
    start();
    TfrmPage* page = open("http://127.0.0.1/a");
    ScriptedEngine* e = engineOf(page);
    // The count is taken after the page has opened, so the test does not depend on how many
    // activations opening needs.
    const auto activations = e->calls("activateDocument").size();
    page->FormActivate();
    EXPECT_EQ(e->calls("activateDocument").size(), activations);
}

TEST_F(Pages, NewWithCurrentPageAsDefaultOpensBlankWithoutPages)
{
    start();
    run("actNew");
    ASSERT_EQ(pm().pageCount(), 1);
    // Without a page there is no address to take over, so the new page is not navigated and the
    // address bar is made ready for typing.
    EXPECT_TRUE(engineOf(pm().activePage())->calls("navigate:").isEmpty());
    EXPECT_TRUE(window->addressTyping());

    TfrmPage* page = pm().activePage();
    // The address is known from the navigation alone; no load has to finish before New can copy
    // it.
    page->NavigatePage("http://127.0.0.1/here");
    run("actNew");
    EXPECT_EQ(engineOf(pm().activePage())->lastNavigated, "http://127.0.0.1/here");
}

TEST_F(Pages, TabClicksSwitchAndCloseByTheSettings)
{
    start();
    TfrmPage* a = open("http://127.0.0.1/a");
    TfrmPage* b = open("http://127.0.0.1/b");
    emit window->tabStrip()->tabClicked(a->tab(), Qt::NoModifier);
    EXPECT_EQ(pm().activePage(), a);
    // The middle click closes the tab it hits, which here belongs to the page behind; the active
    // page stays.
    emit window->tabStrip()->tabMiddleClicked(b->tab());
    settle();
    EXPECT_EQ(pm().pagesInTabOrder(), QList<TfrmPage*>{a});
    emit window->tabStrip()->tabClicked(a->tab(), Qt::ControlModifier);
    settle();
    EXPECT_EQ(pm().pageCount(), 0);
}

// Writes no settings file of its own, since what startup opens by default is the very thing under
// test. Settings and command line have to be set before start().
class StartPages : public MainWindowFixture {};

TEST_F(StartPages, HomePageAndExtraHomePagesOpenWhenNothingElseDid)
{
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithExtraHomePage=yes\r\nOpenMax=no\r\n\r\n");
    QFile home(profile.file("homepages.dat"));
    ASSERT_TRUE(home.open(QIODevice::WriteOnly));
    home.write("http://127.0.0.1/one\r\nhttp://127.0.0.1/two\r\n");
    home.close();
    start();
    const QList<TfrmPage*> pages = window->pages().pagesInTabOrder();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(static_cast<ScriptedEngine*>(pages.at(0)->WB())->log.filter("goHome").size(), 1);
    // The list opens from its end: the last line of homepages.dat comes first, after the home page
    // itself. The home menu lists the entries in the same order.
    EXPECT_EQ(static_cast<ScriptedEngine*>(pages.at(1)->WB())->lastNavigated, "http://127.0.0.1/two");
    EXPECT_EQ(static_cast<ScriptedEngine*>(pages.at(2)->WB())->lastNavigated, "http://127.0.0.1/one");
    // StartupMode 0 with extra home pages opens them maximised for this run only.
    EXPECT_TRUE(pages.at(2)->maximised());
    EXPECT_EQ(fileValue("OpenMax"), "no");

    QStringList items;
    for (QAction* a : window->homeMenu().mHome()->actions())
        items << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(items, (QStringList{"http://127.0.0.1/two", "http://127.0.0.1/one", "-", "Open All Home Pages"}));
    EXPECT_TRUE(window->homeMenu().isSplitButton());
}

TEST_F(StartPages, CommandLinePageTakesThePlaceOfTheHomePage)
{
    // The settings are left at their defaults, under which the home page would open; a count of
    // one shows that it gave way.
    ctx.commandLine.parameters = {"http://127.0.0.1/cmd"};
    start();
    ASSERT_EQ(window->pages().pageCount(), 1);
    EXPECT_EQ(static_cast<ScriptedEngine*>(window->pages().activePage()->WB())->lastNavigated, "http://127.0.0.1/cmd");
}

TEST_F(StartPages, NoHomePageAndNoListStartsWithoutPages)
{
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    start();
    EXPECT_EQ(window->pages().pageCount(), 0);
    EXPECT_EQ(window->homeMenu().entryCount(), 0);
}

TEST_F(Pages, TilingSharesThePageAreaAndLeavesOpenMaxAlone)
{
    start();
    open("http://127.0.0.1/a");
    open("http://127.0.0.1/b");
    open("http://127.0.0.1/c");
    const QSize area = window->pageClientArea();
    run("actTileHorizontally");
    QList<QRect> rows;
    for (TfrmPage* page : pm().pagesInZOrder()) {
        EXPECT_FALSE(page->maximised());
        rows << page->geometry();
    }
    // Z-order says nothing about which row a page got, so the rows are sorted by their top edge
    // before the first and the last are compared with the area.
    std::sort(rows.begin(), rows.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).top(), 0);
    // QRect::bottom() is top + height - 1, hence the + 1. The last row has to reach the edge
    // exactly: with a height of 500, three rows of 166 would end at 498 and fail.
    EXPECT_EQ(rows.at(2).bottom() + 1, area.height());
    for (const QRect& r : rows)
        EXPECT_EQ(r.width(), area.width());
    EXPECT_EQ(ReadSetting("OpenMax"), "yes");

    run("actTileVertically");
    int widths = 0;
    for (TfrmPage* page : pm().pagesInZOrder()) {
        EXPECT_EQ(page->height(), area.height());
        widths += page->width();
    }
    // The columns together fill the width without a remainder; three columns of 333 in a width of
    // 1000 would give 999.
    EXPECT_EQ(widths, area.width());
}

TEST_F(Pages, OpenAsksForFilesAndOpensEachChosenOneAsAPage)
{
    start();
    // Cancelled: nothing opens.
    run("actOpen");
    EXPECT_EQ(pm().pageCount(), 0);
    ASSERT_EQ(dialogs.asked.size(), 1);

    // One answer holding two files. They open in the order chosen, and the path with a space stays
    // one path.
    dialogs.openAnswers = {{"/tmp/one.html", "/tmp/two page.htm"}};
    run("actOpen");
    ASSERT_EQ(pm().pageCount(), 2);
    EXPECT_EQ(opened, (QStringList{"/tmp/one.html", "/tmp/two page.htm"}));
    EXPECT_EQ(engineOf(pm().pagesInTabOrder().last())->lastNavigated, "/tmp/two page.htm");
}
