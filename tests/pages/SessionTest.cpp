// Saved pages, the start-up restore, the exit decision and the recent pages, through the real
// main window with scripted engines.
#include "support/FileBytes.h"
#include "support/MainWindowFixture.h"
#include "support/PageWaits.h"

#include "app/CommandTable.h"
#include "app/MessageTexts.h"
#include "finding/AddressBar.h"
#include "finding/TypedAddresses.h"
#include "pages/RecentPages.h"
#include "pages/SessionFiles.h"
#include "pages/TabButton.h"
#include "pages/TfrmExit.h"
#include "pages/TfrmPage.h"

#include <QApplication>
#include <QComboBox>
#include <QToolButton>
#include <algorithm>
#include <cctype>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

namespace {
constexpr const char* kHead = "[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n";


// Answers the exit dialog as a user would once it shows: the choice, then the button. Records
// what the dialog looked like.
class ExitDialogAnswerer {
public:
    ExitDialogAnswerer(int choice, const char* button)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, choice, button] {
            auto* dialog = qobject_cast<TfrmExit*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++shown;
            startedOnPrompt = dialog->chbPromptExit->isChecked();
            yesIsDefault = dialog->btnYes->isDefault();
            QRadioButton* radios[] = {dialog->chbPromptExit, dialog->chbSaveExit, dialog->chbExitDirectly};
            radios[choice]->click();
            const QString b = QString::fromLatin1(button);
            (b == "Yes" ? dialog->btnYes : b == "No" ? dialog->btnNo : dialog->btnCancel)->click();
        });
        m_timer.start();
    }
    int shown = 0;
    bool startedOnPrompt = false;
    bool yesIsDefault = false;

private:
    QTimer m_timer;
};
}  // namespace

class Session : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        writeSettingsFile(QByteArray(kHead) + "\r\n");
    }
    PageManager& pm() { return window->pages(); }
    RecentPages& recent() { return window->session().recent(); }
    // A page loaded at the address with the title.
    TfrmPage* load(const QString& address, const QString& title = QString())
    {
        pm().OpenText(address);
        TfrmPage* page = pm().pagesInTabOrder().last();
        engineOf(page)->simulateLoad(address, title.isEmpty() ? address : title);
        return page;
    }
    void closePage(TfrmPage* page)
    {
        pm().postClose(page);
        letPendingWorkRun();
    }
    QByteArray file(const char* name) const
    {
        QFile f(profile.file(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void putFile(const char* name, const QByteArray& bytes)
    {
        QFile f(profile.file(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList addresses()
    {
        QStringList out;
        for (TfrmPage* page : pm().pagesInZOrder())
            out << page->address();
        return out;
    }
    void run(const char* name)
    {
        window->commands().runUpdates();
        window->commands()[name]->trigger();
    }
    QStringList menuTexts(QMenu* menu)
    {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
};

// ---------------------------------------------------------------------------------------------
// "pages.dat" while the program runs

TEST_F(Session, PageListFollowsTheOpenPagesActiveFirst)
{
    writeSettingsFile(QByteArray(kHead) + "ConfirmCloseExcept=no\r\n\r\n");
    start();
    TfrmPage* a = load("http://127.0.0.1/a");
    load("http://127.0.0.1/b");
    TfrmPage* c = load("http://127.0.0.1/c");
    EXPECT_EQ(file("pages.dat"), CrLfLines({"http://127.0.0.1/c", "http://127.0.0.1/b", "http://127.0.0.1/a"}));

    // A blank page is never listed; a navigation end writes the list in the current z-order.
    pm().CreatePage(false, true);
    a->bringToFront();
    engineOf(a)->simulateLoad("http://127.0.0.1/a2", "A2");
    EXPECT_EQ(file("pages.dat"), CrLfLines({"http://127.0.0.1/a2", "http://127.0.0.1/c", "http://127.0.0.1/b"}));

    closePage(c);
    EXPECT_EQ(file("pages.dat"), CrLfLines({"http://127.0.0.1/a2", "http://127.0.0.1/b"}));

    // The page that stays after closing the others is still listed.
    a->bringToFront();
    run("actCloseExcept");
    letPendingWorkRun();
    ASSERT_EQ(pm().pageCount(), 1);
    EXPECT_EQ(file("pages.dat"), CrLfLines({"http://127.0.0.1/a2"}));

    closePage(a);
    EXPECT_EQ(file("pages.dat"), QByteArray());
}

// ---------------------------------------------------------------------------------------------
// The start-up restore

struct RestoreCase {
    const char* name;
    const char* properlyClosed;  // nullptr: the key is missing
    QByteArray pagesDat;         // "<missing>": no file
    std::deque<bool> answers;
    bool asks;
    QStringList opened;  // in the order they open
};

class SessionRestore : public Session, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(SessionRestore, LastPagesComeBackAsTheLastRunEnded)
{
    const RestoreCase& c = GetParam();
    QByteArray ini = kHead;
    if (c.properlyClosed)
        ini += QByteArray("ProperlyClosed=") + c.properlyClosed + "\r\n";
    writeSettingsFile(ini + "\r\n");
    if (c.pagesDat != "<missing>")
        putFile("pages.dat", c.pagesDat);
    prompts.answers = c.answers;
    start();

    EXPECT_EQ(prompts.questions, c.asks ? QStringList{MessageText("scfmRecover")} : QStringList());
    EXPECT_EQ(opened, c.opened);
    // The page that was active comes back in front; the list is the open pages again.
    QStringList inFront = c.opened;
    std::reverse(inFront.begin(), inFront.end());
    EXPECT_EQ(addresses(), inFront);
    if (c.pagesDat == "<missing>")
        EXPECT_EQ(file("pages.dat"), "<missing>");
    else
        EXPECT_EQ(file("pages.dat"), CrLfLines(inFront));
    EXPECT_FALSE(QFile::exists(window->session().restoreFile()));
    EXPECT_EQ(fileValue("ProperlyClosed"), "no");
}

const QByteArray kThree = "http://127.0.0.1/active\r\nhttp://127.0.0.1/2\r\nhttp://127.0.0.1/3\r\n";
const QStringList kThreeOpened{"http://127.0.0.1/3", "http://127.0.0.1/2", "http://127.0.0.1/active"};

INSTANTIATE_TEST_SUITE_P(
    Table, SessionRestore,
    ::testing::Values(RestoreCase{"saved exit", "yes", kThree, {}, false, kThreeOpened},
                      RestoreCase{"first start", nullptr, kThree, {}, false, kThreeOpened},
                      RestoreCase{"crash, Yes", "no", kThree, {true}, true, kThreeOpened},
                      RestoreCase{"crash, No", "no", kThree, {false}, true, {}},
                      RestoreCase{"crash, damaged file", "no",
                                  QByteArray("\r\nhttp://127.0.0.1/a\r\n\x01\x02\x03\r\n") + QByteArray(80000, 'z') +
                                      "\r\nhttp://127.0.0.1/b",
                                  {true}, true, {"http://127.0.0.1/b", QString(80000, 'z'), "http://127.0.0.1/a"}},
                      RestoreCase{"empty file", "no", "", {}, false, {}},
                      RestoreCase{"no file", "no", "<missing>", {}, false, {}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

namespace {
// A question whose answer comes after a look at the profile: the moment the program could die.
class SnapshotPrompts : public ScriptedPrompts {
public:
    std::function<void()> onAsk;
    bool askYesNo(QWidget* parent, const QString& text) override
    {
        if (onAsk)
            onAsk();
        return ScriptedPrompts::askYesNo(parent, text);
    }
};
}  // namespace

// Behind the recovery question no page is open yet: the box is empty, though the typed-address
// list is loaded, and Go has nothing to open.
TEST_F(Session, BehindTheRecoveryQuestionTheAddressBoxIsEmptyAndGoDisabled)
{
    SnapshotPrompts asking;
    ctx.prompts = &asking;
    registry->writeString(TypedAddresses::kKey, "Url1", "http://127.0.0.1/typed-last");
    registry->writeString(TypedAddresses::kKey, "Url2", "http://127.0.0.1/typed-before");
    writeSettingsFile(QByteArray(kHead) + "ProperlyClosed=no\r\n\r\n");
    putFile("pages.dat", CrLfLines({"http://127.0.0.1/a"}));

    QString textAtQuestion = "<not asked>";
    bool goEnabled = true;
    bool goButtonEnabled = true;
    int listAtQuestion = 0;
    asking.onAsk = [&] {
        // What a message box's own loop lets run before the user answers.
        QCoreApplication::processEvents();
        AddressBar* bar = window->tbtAddressBar();
        textAtQuestion = bar->text();
        listAtQuestion = bar->cbAddress->count();
        goEnabled = window->commands()["actGO"]->isEnabled();
        goButtonEnabled = bar->bGo->isEnabled();
    };
    asking.answers = {true};
    start();
    ASSERT_EQ(asking.questions.size(), 1);
    EXPECT_EQ(textAtQuestion, "");
    EXPECT_EQ(listAtQuestion, 2);
    EXPECT_FALSE(goEnabled);
    EXPECT_FALSE(goButtonEnabled);
    // The recovered page then shows its address.
    EXPECT_EQ(window->tbtAddressBar()->text(), "http://127.0.0.1/a");
}

namespace {
QStringList restoredAddresses(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("http://127.0.0.1/r%1").arg(i);
    return out;
}
}  // namespace

// The pages behind the active one come back with their tabs but load only when first shown:
// activating the tab, the next and previous page commands, tiling.
TEST_F(Session, RestoredPagesBehindTheActiveOneLoadWhenFirstShown)
{
    const QStringList saved = restoredAddresses(6);
    putFile("pages.dat", CrLfLines(saved));
    writeSettingsFile(QByteArray(kHead) + "ProperlyClosed=yes\r\n\r\n");
    start();
    ASSERT_EQ(addresses(), saved);
    auto navigations = [&](TfrmPage* page) { return engineOf(page)->calls("navigate:"); };
    auto loadedPages = [&] {
        QStringList out;
        for (TfrmPage* page : pm().pagesInTabOrder())
            if (!navigations(page).isEmpty())
                out << page->address();
        return out;
    };
    letPendingWorkRun();
    // Only the active page navigated; every tab shows its address as the title until it loads.
    TfrmPage* active = pm().activePage();
    ASSERT_EQ(active->address(), saved.at(0));
    EXPECT_EQ(navigations(active), QStringList{"navigate:" + saved.at(0)});
    EXPECT_EQ(loadedPages(), QStringList{saved.at(0)});
    for (TfrmPage* page : pm().pagesInTabOrder()) {
        EXPECT_EQ(page->waitingForShow(), page != active) << page->address().toStdString();
        if (page != active)
            EXPECT_EQ(page->tab()->toolTip(), page->address());
    }
    EXPECT_EQ(file("pages.dat"), CrLfLines(saved));

    // A click on a tab loads its page, once: showing it again does not load it again.
    const QList<TfrmPage*> tabs = pm().pagesInTabOrder();  // the restore made them last to first
    TfrmPage* third = tabs.at(3);
    ASSERT_EQ(third->address(), saved.at(2));
    QTest::mouseClick(third->tab(), Qt::LeftButton);
    letPendingWorkRun();
    EXPECT_EQ(navigations(third), QStringList{"navigate:" + saved.at(2)});
    active->bringToFront();
    third->bringToFront();
    active->bringToFront();
    letPendingWorkRun();
    EXPECT_EQ(navigations(third).size(), 1);
    EXPECT_EQ(navigations(active).size(), 1);

    // The next page after the active one (the last tab) wraps around to the first tab.
    run("actNextPage");
    letPendingWorkRun();
    EXPECT_EQ(pm().activePage(), tabs.at(0));
    EXPECT_EQ(navigations(tabs.at(0)), QStringList{"navigate:" + saved.at(5)});
    run("actPreviousPage");
    run("actPreviousPage");
    letPendingWorkRun();
    EXPECT_EQ(pm().activePage(), tabs.at(4));
    EXPECT_EQ(navigations(tabs.at(4)), QStringList{"navigate:" + saved.at(1)});
    EXPECT_EQ(navigations(tabs.at(0)).size(), 1);
    QStringList loaded{saved.at(5), saved.at(2), saved.at(1), saved.at(0)};
    EXPECT_EQ(loadedPages(), loaded);

    // The list keeps every page, loaded or not, in z-order.
    engineOf(tabs.at(4))->simulateLoad(saved.at(1), "One");
    EXPECT_EQ(file("pages.dat"), CrLfLines(addresses()));
    EXPECT_EQ(addresses().size(), saved.size());

    // Tiled, every page is in view: the rest load, each once.
    run("actTileVertically");
    letPendingWorkRun();
    for (TfrmPage* page : pm().pagesInTabOrder())
        EXPECT_EQ(navigations(page), QStringList{"navigate:" + page->address()}) << page->address().toStdString();
}

// However new pages are placed, the page in front after the restore is the one that loads.
TEST_F(Session, ThePageInFrontAfterTheRestoreLoadsWhereNewPagesStayBehind)
{
    const QStringList saved = restoredAddresses(4);
    putFile("pages.dat", CrLfLines(saved));
    writeSettingsFile(QByteArray(kHead) + "ProperlyClosed=yes\r\nPopupForeground=no\r\n\r\n");
    start();
    letPendingWorkRun();
    ASSERT_EQ(pm().pageCount(), 4);
    TfrmPage* active = pm().activePage();
    int navigated = 0;
    for (TfrmPage* page : pm().pagesInTabOrder())
        navigated += int(engineOf(page)->calls("navigate:").size());
    EXPECT_EQ(navigated, 1);
    EXPECT_EQ(engineOf(active)->calls("navigate:"), QStringList{"navigate:" + active->address()});
    EXPECT_FALSE(active->waitingForShow());
    QStringList listed = addresses();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, saved);
}

TEST_F(Session, ClosingARestoredPageNeverShownRecordsItsAddressAsRecent)
{
    const QStringList saved = restoredAddresses(3);
    putFile("pages.dat", CrLfLines(saved));
    writeSettingsFile(QByteArray(kHead) + "ProperlyClosed=yes\r\nActionWhenExit=1\r\n\r\n");
    start();
    TfrmPage* behind = pm().pagesInTabOrder().at(0);
    ASSERT_EQ(behind->address(), saved.at(2));
    ASSERT_TRUE(behind->waitingForShow());
    QPointer<ScriptedEngine> engine = engineOf(behind);
    closePage(behind);
    EXPECT_EQ(file("recents.dat"), CrLfLines({saved.at(2), saved.at(2)}));
    EXPECT_EQ(menuTexts(recent().mRecents()).mid(2, 1), QStringList{saved.at(2)});
    // Closed, it never loads.
    EXPECT_TRUE(!engine || engine->calls("navigate:").isEmpty());
    EXPECT_EQ(file("pages.dat"), CrLfLines({saved.at(0), saved.at(1)}));

    // At exit the pages never shown are recorded by their addresses too.
    run("actExit");
    ASSERT_TRUE(window->shuttingDown());
    EXPECT_EQ(file("pages.dat"), CrLfLines({saved.at(0), saved.at(1)}));
    EXPECT_TRUE(file("recents.dat").startsWith(CrLfLines({saved.at(2), saved.at(2), saved.at(0), saved.at(0), saved.at(1), saved.at(1)})))
        << file("recents.dat").toStdString();
}

TEST_F(Session, ADeathDuringTheRestoreLosesNoPage)
{
    SnapshotPrompts asking;
    ctx.prompts = &asking;
    writeSettingsFile(QByteArray(kHead) + "ProperlyClosed=no\r\n\r\n");
    putFile("pages.dat", CrLfLines({"http://127.0.0.1/b", "http://127.0.0.1/a"}));
    ctx.commandLine.parameters = {"http://127.0.0.1/cmd"};

    // While the question is open, the command-line page finishes loading: the list follows it.
    QHash<QString, QByteArray> atQuestion;
    asking.onAsk = [&] {
        engines.last()->emitNavigateComplete("http://127.0.0.1/cmd");
        for (const char* name : {"pages.dat", "pages.dat.restoring", "obrowser.ini"})
            atQuestion.insert(name, file(name));
    };
    asking.answers = {false};
    start();
    EXPECT_EQ(atQuestion.value("pages.dat"), CrLfLines({"http://127.0.0.1/cmd"}));
    EXPECT_EQ(atQuestion.value("pages.dat.restoring"), CrLfLines({"http://127.0.0.1/b", "http://127.0.0.1/a"}));

    // The program dies at that moment: the next start finds the files as they were then.
    window.reset();
    CloseSettings();
    for (auto it = atQuestion.cbegin(); it != atQuestion.cend(); ++it)
        putFile(it.key().toLatin1().constData(), it.value());
    ctx.commandLine.parameters.clear();
    asking.onAsk = nullptr;
    asking.answers = {true};
    opened.clear();
    start();
    EXPECT_EQ(asking.questions.size(), 2);
    EXPECT_EQ(opened, (QStringList{"http://127.0.0.1/a", "http://127.0.0.1/b", "http://127.0.0.1/cmd"}));
    EXPECT_EQ(file("pages.dat"), CrLfLines({"http://127.0.0.1/cmd", "http://127.0.0.1/b", "http://127.0.0.1/a"}));
    EXPECT_FALSE(QFile::exists(window->session().restoreFile()));
    window.reset();
}

// ---------------------------------------------------------------------------------------------
// The close query

struct CloseQueryCase {
    const char* name;
    int pages;  // loaded pages; -1: one blank page only
    const char* actionWhenExit;
    bool saveAndExit;
    const char* button;  // the exit dialog's answer, nullptr when it must not show
    int choice;          // its radio button: 0 ask, 1 save, 2 exit directly
    const char* pagesDat;  // "list", "empty" or "untouched"
    const char* actionWritten;
    bool closes;
};

class SessionCloseQuery : public Session, public ::testing::WithParamInterface<CloseQueryCase> {};

TEST_P(SessionCloseQuery, ExitSavesDropsOrAsksAsChosen)
{
    const CloseQueryCase& c = GetParam();
    writeSettingsFile(QByteArray(kHead) + "ActionWhenExit=" + c.actionWhenExit + "\r\n\r\n");
    start();
    if (c.pages < 0)
        pm().CreatePage(false, true);
    for (int i = 0; i < c.pages; ++i)
        load(QStringLiteral("http://127.0.0.1/%1").arg(i));
    // The list has followed the pages opened; what the close query writes comes after.
    ASSERT_TRUE(waitForPostedWork());
    const QByteArray marker = "http://127.0.0.1/marker\r\n";
    putFile("pages.dat", marker);

    QSignalSpy accepted(window.get(), &TfrmOrvexBrowser::closeAccepted);
    ExitDialogAnswerer answerer(c.choice, c.button ? c.button : "Cancel");
    run(c.saveAndExit ? "actSaveExit" : "actExit");

    EXPECT_EQ(answerer.shown, c.button ? 1 : 0);
    if (c.button) {
        EXPECT_TRUE(answerer.startedOnPrompt);
        EXPECT_TRUE(answerer.yesIsDefault);
    }
    EXPECT_EQ(accepted.count(), c.closes ? 1 : 0);
    const QString pagesDat = QString::fromLatin1(c.pagesDat);
    if (pagesDat == "list")
        EXPECT_EQ(file("pages.dat"), CrLfLines({"http://127.0.0.1/1", "http://127.0.0.1/0"}));
    else if (pagesDat == "empty")
        EXPECT_EQ(file("pages.dat"), QByteArray());
    else
        EXPECT_EQ(file("pages.dat"), marker);
    if (c.closes) {
        EXPECT_EQ(fileValue("ActionWhenExit"), c.actionWritten);
        EXPECT_EQ(fileValue("ProperlyClosed"), "yes");
    } else {
        EXPECT_FALSE(window->shuttingDown());
        EXPECT_EQ(ReadSetting("ActionWhenExit"), c.actionWritten);
        EXPECT_EQ(pm().pageCount(), c.pages);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SessionCloseQuery,
    ::testing::Values(
        CloseQueryCase{"NoPage", 0, "0", false, nullptr, 0, "untouched", "0", true},
        CloseQueryCase{"OnlyBlankAsk", -1, "0", false, nullptr, 0, "untouched", "0", true},
        CloseQueryCase{"OnlyBlankSave", -1, "1", false, nullptr, 0, "untouched", "1", true},
        CloseQueryCase{"Save", 2, "1", false, nullptr, 0, "list", "1", true},
        CloseQueryCase{"AskYesKeepAsking", 2, "0", false, "Yes", 0, "list", "0", true},
        CloseQueryCase{"AskYesAlwaysSave", 2, "0", false, "Yes", 1, "list", "1", true},
        CloseQueryCase{"AskNoAlwaysExit", 2, "0", false, "No", 2, "empty", "2", true},
        CloseQueryCase{"AskNoKeepAsking", 2, "0", false, "No", 0, "empty", "0", true},
        CloseQueryCase{"AskCancelWritesNothing", 2, "0", false, "Cancel", 2, "untouched", "0", false},
        CloseQueryCase{"ExitDirectly", 2, "2", false, nullptr, 0, "empty", "2", true},
        CloseQueryCase{"UnknownAction", 2, "7", false, nullptr, 0, "untouched", "7", true},
        CloseQueryCase{"SaveAndExitOverExitDirectly", 2, "2", true, nullptr, 0, "list", "2", true},
        CloseQueryCase{"SaveAndExitAsksNothing", 2, "0", true, nullptr, 0, "list", "0", true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Recent pages

TEST_F(Session, ExitRecordsTheOpenPagesAsRecentPages)
{
    writeSettingsFile(QByteArray(kHead) + "ActionWhenExit=1\r\n\r\n");
    start();
    TfrmPage* a = load("http://127.0.0.1/a", "A");
    load("http://127.0.0.1/b", "B");
    load("http://127.0.0.1/c", "C");
    a->bringToFront();
    run("actExit");
    ASSERT_TRUE(window->shuttingDown());
    // In z-order, the active page first: the page furthest behind is the newest.
    EXPECT_EQ(file("recents.dat"),
              CrLfLines({"A", "http://127.0.0.1/a", "C", "http://127.0.0.1/c", "B", "http://127.0.0.1/b"}));
    EXPECT_EQ(file("pages.dat"), CrLfLines({"http://127.0.0.1/a", "http://127.0.0.1/c", "http://127.0.0.1/b"}));
    // Pages released after the shutdown record nothing more.
    window.reset();
    EXPECT_EQ(file("recents.dat"),
              CrLfLines({"A", "http://127.0.0.1/a", "C", "http://127.0.0.1/c", "B", "http://127.0.0.1/b"}));
}

TEST_F(Session, RecentMenuKeepsTheNewestPagesNewestFirst)
{
    start();
    const QString sixty = QString(60, QLatin1Char('x'));
    for (int i = 0; i < 30; ++i) {
        QString title = QStringLiteral("Page %1").arg(i);
        if (i == 5)
            title = "Fish & Chips";
        else if (i == 7)
            title = "about:blank";
        else if (i == 20)
            title = sixty;
        closePage(load(QStringLiteral("http://127.0.0.1/%1").arg(i), title));
    }
    // Page 10 again: its entry moves to the top instead of appearing twice.
    closePage(load("http://127.0.0.1/10", "Page 10 again"));

    QStringList expected{MessageText("sOpenAllRecents"), "-", "Page 10 again"};
    for (int i = 29; i >= 5; --i) {
        if (i == 10)
            continue;
        expected << (i == 5 ? QStringLiteral("Fish && Chips")
                     : i == 7 ? QStringLiteral("http://127.0.0.1/7")
                     : i == 20 ? QString(50, QLatin1Char('x')) + "..."
                               : QStringLiteral("Page %1").arg(i));
    }
    expected << "-" << MessageText("sClearAllRecents");
    EXPECT_EQ(menuTexts(recent().mRecents()), expected);
    EXPECT_EQ(recent().mRecents()->actions().at(2)->toolTip(), "http://127.0.0.1/10");
    EXPECT_EQ(file("recents.dat").count("\r\n"), 50);
    EXPECT_TRUE(file("recents.dat").endsWith("Page 10 again\r\nhttp://127.0.0.1/10\r\n"));
}

TEST_F(Session, RecentMenuOpensAndClearsItsPages)
{
    putFile("recents.dat", CrLfLines({"A", "http://127.0.0.1/a", "B", "http://127.0.0.1/b", "dangling"}));
    start();
    QMenu* menu = recent().mRecents();
    EXPECT_TRUE(menu->menuAction()->isVisible());
    ASSERT_EQ(menuTexts(menu),
              (QStringList{MessageText("sOpenAllRecents"), "-", "B", "A", "-", MessageText("sClearAllRecents")}));

    // With no page open an item opens a new page; then it uses the active one.
    menu->actions().at(3)->trigger();
    ASSERT_EQ(pm().pageCount(), 1);
    EXPECT_EQ(engineOf(pm().activePage())->lastNavigated, "http://127.0.0.1/a");
    menu->actions().at(2)->trigger();
    EXPECT_EQ(pm().pageCount(), 1);
    EXPECT_EQ(engineOf(pm().activePage())->lastNavigated, "http://127.0.0.1/b");

    // All of them, newest first, in new pages; the list stays.
    menu->actions().at(0)->trigger();
    ASSERT_EQ(pm().pageCount(), 3);
    const QList<TfrmPage*> tabs = pm().pagesInTabOrder();
    EXPECT_EQ(engineOf(tabs.at(1))->lastNavigated, "http://127.0.0.1/b");
    EXPECT_EQ(engineOf(tabs.at(2))->lastNavigated, "http://127.0.0.1/a");
    EXPECT_EQ(recent().list().size(), 5);

    // Clearing asks; No keeps the list, Yes empties the file and the menu.
    prompts.answers = {false, true};
    menu->actions().last()->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return prompts.questions.size() == 1; }, 2000));
    EXPECT_EQ(menuTexts(menu).size(), 6);
    menu->actions().last()->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return prompts.questions.size() == 2; }, 2000));
    EXPECT_EQ(prompts.questions.last(), MessageText("scfmClearRecent"));
    EXPECT_EQ(menuTexts(menu), QStringList{"[Empty]"});
    EXPECT_FALSE(menu->actions().first()->isEnabled());
    EXPECT_EQ(file("recents.dat"), QByteArray());
}

// The recent pages' Open All runs no script address of the list; the item of one still does.
TEST_F(Session, OpenAllRecentPagesRunsNoScript)
{
    putFile("recents.dat", CrLfLines({"A", "http://127.0.0.1/a", "S", "javascript:alert(1)", "T",
                                      "\u00A0JavaScript:alert(2)", "B", "http://127.0.0.1/b"}));
    start();
    QMenu* menu = recent().mRecents();
    menu->actions().at(0)->trigger();
    QStringList navigated;
    for (TfrmPage* page : pm().pagesInTabOrder())
        navigated += engineOf(page)->calls("navigate:");
    EXPECT_EQ(navigated, (QStringList{"navigate:http://127.0.0.1/b", "navigate:http://127.0.0.1/a"}));
    ASSERT_EQ(prompts.notices.size(), 1);
    EXPECT_TRUE(prompts.notices.first().contains("2 script")) << prompts.notices.first().toStdString();
    // The item of "S": the user's own choice.
    menu->actions().at(4)->trigger();
    EXPECT_EQ(engineOf(pm().activePage())->lastNavigated, "javascript:alert(1)");
}

TEST_F(Session, RecentMenuEntriesFollowTheirSettings)
{
    writeSettingsFile(QByteArray(kHead) + "EnableOpenAllRecent=no\r\nEnableClearRecent=no\r\n\r\n");
    putFile("recents.dat", CrLfLines({"A", "http://127.0.0.1/a"}));
    start();
    EXPECT_EQ(menuTexts(recent().mRecents()), QStringList{"A"});
}

TEST_F(Session, DisabledRecentPagesRecordNothing)
{
    writeSettingsFile(QByteArray(kHead) + "EnableRecentPages=no\r\nActionWhenExit=1\r\n\r\n");
    const QByteArray before = CrLfLines({"A", "http://127.0.0.1/a"});
    putFile("recents.dat", before);
    start();
    EXPECT_FALSE(recent().mRecents()->menuAction()->isVisible());
    closePage(load("http://127.0.0.1/b", "B"));
    load("http://127.0.0.1/c", "C");
    run("actExit");
    ASSERT_TRUE(window->shuttingDown());
    EXPECT_EQ(file("recents.dat"), before);
}
