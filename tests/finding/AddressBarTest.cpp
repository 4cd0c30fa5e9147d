// The address bar in the real main window with scripted engines: Enter with its completion and
// target, the typing state, the typed-address list, the Up button and menu, and the Go menu.
#include "support/MainWindowFixture.h"
#include "support/PageWaits.h"

#include "app/CommandTable.h"
#include "finding/AddressBar.h"
#include "finding/KeywordLibrary.h"
#include "finding/TypedAddresses.h"
#include "pages/TfrmPage.h"
#include "platform/KeywordAddIn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {
constexpr auto None = Qt::NoModifier;
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Alt = Qt::AltModifier;
constexpr auto Shift = Qt::ShiftModifier;
}  // namespace

class AddressBarInWindow : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    }
    PageManager& pm() { return window->pages(); }
    AddressBar& bar() { return *window->tbtAddressBar(); }
    QLineEdit* edit() { return bar().cbAddress->lineEdit(); }
    ScriptedEngine* activeEngine() { return engineOf(pm().activePage()); }
    TfrmPage* open(const QString& text)
    {
        pm().OpenText(text);
        return pm().pagesInTabOrder().last();
    }
    void enter(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        bar().cbAddress->setEditText(text);
        QTest::keyClick(edit(), Qt::Key_Return, modifiers);
    }
    // Runs a command as the user would: with its state brought up to date first.
    bool run(const char* name)
    {
        window->commands().runUpdates();
        QAction* a = window->commands()[name];
        if (!a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    bool enabled(const char* name)
    {
        window->commands().runUpdates();
        return window->commands()[name]->isEnabled();
    }
    QStringList captions(QMenu* menu)
    {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->objectName().isEmpty() ? a->text() : a->objectName());
        return out;
    }
    QTimer* TATimer() { return window->findChild<QTimer*>("TATimer"); }
    void restart()
    {
        window.reset();
        CloseSettings();
        start();
    }
};

TEST_F(AddressBarInWindow, EnterCompletesTheTextAndOpensItWhereTheRulesSay)
{
    const QString localFile = profile.root() + "/local page.html";
    QFile(localFile).open(QIODevice::WriteOnly);
    start();
    open("http://127.0.0.1/start");

    enum Target { Active, New };
    const struct {
        QString typed;
        Qt::KeyboardModifiers modifiers;
        QString completed;  // the text after Enter, and the newest typed address
        QString navigated;  // what the engine is sent to
        Target target;
    } cases[] = {
        {"  \"a b\"", None, "http://a b", "http://a b", Active},
        {"\"open", None, "http://open", "http://open", Active},
        {"example", Ctrl, "http://www.example.com", "http://www.example.com", Active},
        {"example", Alt, "http://www.example.net", "http://www.example.net", Active},
        {"example", Ctrl | Shift, "http://example", "http://example", New},
        {"example", Shift, "http://example", "http://example", New},
        {"http://127.0.0.1/x", None, "http://127.0.0.1/x", "http://127.0.0.1/x", Active},
        {"http://127.0.0.1/x", Ctrl, "http://www.http://127.0.0.1/x.com", "http://www.http://127.0.0.1/x.com", Active},
        {"c:\\temp", None, "c:\\temp", "c:\\temp", Active},
        {"\\\\server\\share", None, "\\\\server\\share", "\\\\server\\share", Active},
        {localFile, None, localFile, localFile, Active},
        {"\"" + localFile + "\"", Shift, localFile, localFile, New},
        {"~/notes.html", None, "~/notes.html", QDir::homePath() + "/notes.html", Active},
        {"", None, "http://", "http://", Active},
    };
    for (const auto& c : cases) {
        const int pagesBefore = pm().pageCount();
        TfrmPage* activeBefore = pm().activePage();
        enter(c.typed, c.modifiers);
        EXPECT_EQ(pm().pageCount(), pagesBefore + (c.target == New ? 1 : 0)) << c.typed.toStdString();
        if (c.target == Active)
            EXPECT_EQ(pm().activePage(), activeBefore) << c.typed.toStdString();
        EXPECT_EQ(activeEngine()->lastNavigated, c.navigated) << c.typed.toStdString();
        EXPECT_EQ(bar().typedAddresses().value(0), c.completed) << c.typed.toStdString();
        EXPECT_FALSE(window->addressTyping());
    }
}

// Every way into the box for typing selects what it shows, so the typed address replaces it
// instead of being appended to "about:blank" or the page's address.
TEST_F(AddressBarInWindow, TypingAfterTheFocusComesInReplacesTheText)
{
    start();
    QWidget* main = window.get();
    const struct {
        const char* way;
        std::function<void()> focus;
        bool newPage;  // the way itself opens a blank page
    } ways[] = {
        {"Ctrl+N", [&] { QTest::keyClick(main, Qt::Key_N, Ctrl); QTest::keyRelease(main, Qt::Key_Control); }, true},
        {"File > New > Blank Page", [&] { window->commands()["actNewBlank"]->trigger(); }, true},
        {"Alt+D", [&] { QTest::keyClick(activeEngine(), Qt::Key_D, Alt); }, false},
        {"F6", [&] { QTest::keyClick(activeEngine(), Qt::Key_F6); }, false},
        {"a click into the box", [&] { QTest::mouseClick(edit(), Qt::LeftButton, None, QPoint(5, edit()->height() / 2)); }, false},
    };
    int n = 0;
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        // The suggestion list that opened while typing may have taken the activation along.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        if (!w.newPage) {
            // A page with an address in front, the focus in it.
            open("http://127.0.0.1/shown");
            ASSERT_EQ(bar().text(), "http://127.0.0.1/shown");
            activeEngine()->setFocus(Qt::MouseFocusReason);
        }
        const int pagesBefore = pm().pageCount();
        window->commands().runUpdates();
        w.focus();
        ASSERT_EQ(pm().pageCount(), pagesBefore + (w.newPage ? 1 : 0));
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit()->hasFocus(); }));
        EXPECT_EQ(bar().text(), w.newPage ? "about:blank" : "http://127.0.0.1/shown");
        EXPECT_EQ(edit()->selectedText(), bar().text());

        const QString typed = QStringLiteral("127.0.0.1:8080/typed%1").arg(++n);
        QTest::keyClicks(edit(), typed);
        EXPECT_EQ(bar().text(), typed);
        QTest::keyClick(edit(), Qt::Key_Return);
        EXPECT_EQ(activeEngine()->lastNavigated, "http://" + typed);
        EXPECT_EQ(pm().pageCount(), pagesBefore + (w.newPage ? 1 : 0));
    }
}

TEST_F(AddressBarInWindow, WithoutPagesOrWithNewAddressEveryRouteOpensANewPage)
{
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nNewAddress=yes\r\n\r\n");
    start();
    enter("127.0.0.1/one");
    ASSERT_EQ(pm().pageCount(), 1);
    EXPECT_EQ(activeEngine()->lastNavigated, "http://127.0.0.1/one");

    enter("127.0.0.1/two");
    EXPECT_EQ(pm().pageCount(), 2);
    ASSERT_TRUE(run("actGO"));
    EXPECT_EQ(pm().pageCount(), 3);
    QGuiApplication::clipboard()->setText("http://127.0.0.1/clip");
    ASSERT_TRUE(run("actGoFromClipboard"));
    EXPECT_EQ(pm().pageCount(), 4);
    EXPECT_EQ(activeEngine()->lastNavigated, "http://127.0.0.1/clip");
}

TEST_F(AddressBarInWindow, PagesDoNotOverwriteTypingUntilTwoSecondsAfterTheFirstKey)
{
    start();
    TfrmPage* page = open("http://127.0.0.1/a");
    edit()->clear();
    QTest::keyClicks(edit(), "typed");
    EXPECT_TRUE(window->addressTyping());
    engineOf(page)->emitNavigateComplete("http://127.0.0.1/b");
    EXPECT_EQ(bar().text(), "typed");

    // A later key does not restart the two seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return TATimer()->remainingTime() < 1000; }, 3000));
    QTest::keyClick(edit(), Qt::Key_S);
    EXPECT_LT(TATimer()->remainingTime(), 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->addressTyping(); }, 2000));
    EXPECT_FALSE(TATimer()->isActive());
    engineOf(page)->emitNavigateComplete("http://127.0.0.1/c");
    EXPECT_EQ(bar().text(), "http://127.0.0.1/c");

    // Enter ends the typing at once.
    QTest::keyClicks(edit(), "x");
    ASSERT_TRUE(window->addressTyping());
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_FALSE(window->addressTyping());
    EXPECT_FALSE(TATimer()->isActive());
}

TEST_F(AddressBarInWindow, TypedAddressesSurviveARestartAtMostTwentyFiveNewestFirst)
{
    start();
    open("http://127.0.0.1/start");
    for (int i = 1; i <= 27; ++i)
        enter(QStringLiteral("http://127.0.0.1/%1").arg(i));
    enter("http://127.0.0.1/5");
    enter("HTTP://127.0.0.1/6");
    const QStringList list = bar().typedAddresses();
    ASSERT_EQ(list.size(), 25);
    EXPECT_EQ(list.mid(0, 4), (QStringList{"HTTP://127.0.0.1/6", "http://127.0.0.1/5", "http://127.0.0.1/27",
                                           "http://127.0.0.1/26"}));
    EXPECT_EQ(list.count("http://127.0.0.1/5"), 1);
    // The oldest went; a match in another case is another address.
    EXPECT_EQ(list.last(), "http://127.0.0.1/4");
    EXPECT_TRUE(list.contains("http://127.0.0.1/6"));

    restart();
    EXPECT_EQ(bar().typedAddresses(), list);
    ASSERT_EQ(bar().cbAddress->count(), 25);
    EXPECT_EQ(bar().cbAddress->itemText(0), "HTTP://127.0.0.1/6");
    // Without a page the box starts empty: the list is in the drop-down, not in the box.
    EXPECT_EQ(bar().text(), "");
    EXPECT_EQ(registry->readString(TypedAddresses::kKey, "Url25"), std::optional<QString>("http://127.0.0.1/4"));
}

TEST_F(AddressBarInWindow, ChoosingInTheDropDownListOpensTheEntryAsItIs)
{
    registry->writeString(TypedAddresses::kKey, "Url1", "http://127.0.0.1/first");
    registry->writeString(TypedAddresses::kKey, "Url2", "plain entry");
    start();
    TfrmPage* page = open("http://127.0.0.1/start");

    // Enter in the open list takes the highlighted entry; the completion of the text is dropped.
    bar().cbAddress->setEditText("typed");
    bar().cbAddress->showPopup();
    QAbstractItemView* list = bar().cbAddress->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 2000));
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return, Ctrl);
    EXPECT_EQ(engineOf(page)->lastNavigated, "plain entry");
    EXPECT_EQ(bar().typedAddresses(), (QStringList{"plain entry", "http://127.0.0.1/first"}));

    // Leaving the box with a text that equals an entry chooses nothing.
    const auto navigations = engineOf(page)->calls("navigate:").size();
    edit()->clear();
    QTest::keyClicks(edit(), "http://127.0.0.1/first");
    bar().cbAddress->completer()->popup()->hide();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit(), &out);
    EXPECT_EQ(engineOf(page)->calls("navigate:").size(), navigations);
}

TEST_F(AddressBarInWindow, TypingSuggestsTypedAddressesThenVisitedOnes)
{
    registry->writeString(TypedAddresses::kKey, "Url1", "http://www.example.com/");
    registry->writeString(TypedAddresses::kKey, "Url2", "http://other.org/");
    start();
    open("http://127.0.0.1/start");
    bar().setHistorySuggestions([](const QString& typed) {
        return typed.startsWith("ex") ? QStringList{"http://example.net/visited", "http://www.example.com/"}
                                      : QStringList{};
    });
    edit()->clear();
    QTest::keyClicks(edit(), "exa");
    QCompleter* completer = bar().cbAddress->completer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return completer->popup()->isVisible(); }, 2000));
    QStringList shown;
    for (int row = 0; row < completer->completionModel()->rowCount(); ++row)
        shown << completer->completionModel()->index(row, 0).data().toString();
    EXPECT_EQ(shown, (QStringList{"http://www.example.com/", "http://example.net/visited"}));
    // The box's own inline completion does not add to the typed text.
    EXPECT_EQ(bar().text(), "exa");

    QTest::keyClicks(edit(), "zz");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !completer->popup()->isVisible(); }, 2000));
}

TEST_F(AddressBarInWindow, UpButtonAndMenuClimbTheSite)
{
    start();
    EXPECT_FALSE(enabled("actUpDir"));
    TfrmPage* page = open("http://127.0.0.1/start");
    engineOf(page)->simulateLoad("http://a.b.c/x&y/page.html", "Page");
    QMenu* up = bar().mUpDir();
    EXPECT_EQ(captions(up), (QStringList{"http://a.b.c/x&&y/", "http://a.b.c/", "http://www.b.c"}));
    EXPECT_EQ(up->actions().at(0)->toolTip(), "http://a.b.c/x&y/");
    ASSERT_TRUE(run("actUpDir"));
    EXPECT_EQ(engineOf(page)->lastNavigated, "http://a.b.c/x&y/");
    EXPECT_EQ(captions(up), (QStringList{"http://a.b.c/", "http://www.b.c"}));

    // The menu's items follow the menu rule: Shift opens a new page.
    heldModifiers = Shift;
    up->actions().at(1)->trigger();
    heldModifiers = None;
    ASSERT_EQ(pm().pageCount(), 2);
    EXPECT_EQ(activeEngine()->lastNavigated, "http://www.b.c");

    // Setting the same text again still rebuilds the menu.
    bar().setAddress("www.b.c/");
    EXPECT_TRUE(up->actions().isEmpty());
    EXPECT_FALSE(enabled("actUpDir"));
    up->addAction("stale");
    bar().setAddress("www.b.c/");
    EXPECT_TRUE(up->actions().isEmpty());

    bar().setAddress("a.b.c/");
    EXPECT_TRUE(enabled("actUpDir"));
    for (TfrmPage* open : pm().pagesInTabOrder())
        pm().postClose(open);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pm().pageCount() == 0; }, 2000));
    bar().setAddress("a.b.c/");
    EXPECT_FALSE(enabled("actUpDir"));
    EXPECT_EQ(captions(up), QStringList{"www.b.c"});
}

TEST_F(AddressBarInWindow, GoMenuOpensTheTextAsItIs)
{
    start();
    QMenu* go = bar().mGo();
    EXPECT_EQ(captions(go), (QStringList{"actOpenAddress", "actOpenAddressNew", "-", "actQuickSearch", "-",
                                         "actGoFromClipboard"}));
    EXPECT_EQ(bar().bGo->menu(), go);
    EXPECT_EQ(bar().bGo->defaultAction(), window->commands()["actGO"]);

    bar().setAddress("");
    for (const char* name : {"actGO", "actOpenAddress", "actOpenAddressNew"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("actQuickSearch")) << "the web search gives the quick search its address";

    TfrmPage* page = open("http://127.0.0.1/start");
    bar().setAddress("plain words");
    ASSERT_TRUE(run("actOpenAddress"));
    EXPECT_EQ(engineOf(page)->lastNavigated, "plain words");
    ASSERT_TRUE(run("actGO"));
    EXPECT_EQ(pm().pageCount(), 1);
    heldModifiers = Shift;
    ASSERT_TRUE(run("actGO"));
    heldModifiers = None;
    EXPECT_EQ(pm().pageCount(), 2);
    ASSERT_TRUE(run("actOpenAddressNew"));
    EXPECT_EQ(pm().pageCount(), 3);
    EXPECT_EQ(activeEngine()->lastNavigated, "plain words");
    EXPECT_TRUE(bar().typedAddresses().isEmpty());

    // The clipboard gives its first 254 characters and is not recorded.
    const QString longText = "http://127.0.0.1/" + QString(300, 'c');
    QGuiApplication::clipboard()->setText(longText);
    TfrmPage* active = pm().activePage();
    ASSERT_TRUE(run("actGoFromClipboard"));
    EXPECT_EQ(pm().activePage(), active);
    EXPECT_EQ(engineOf(active)->lastNavigated, longText.left(254));
    heldModifiers = Shift;
    ASSERT_TRUE(run("actGoFromClipboard"));
    EXPECT_EQ(pm().pageCount(), 4);
    heldModifiers = None;
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(enabled("actGoFromClipboard"));
    EXPECT_TRUE(bar().typedAddresses().isEmpty());
}

TEST_F(AddressBarInWindow, QuickSearchOpensTheSearchAddressOnceTheSearchIsThere)
{
    start();
    TfrmPage* page = open("http://127.0.0.1/start");
    bar().setQuickSearchURL([](const QString& text) { return "http://127.0.0.1/search?q=" + text; });
    edit()->clear();
    QTest::keyClicks(edit(), "two words");
    ASSERT_TRUE(window->addressTyping());
    ASSERT_TRUE(run("actQuickSearch"));
    EXPECT_FALSE(window->addressTyping());
    EXPECT_EQ(engineOf(page)->lastNavigated, "http://127.0.0.1/search?q=two words");
    EXPECT_TRUE(bar().typedAddresses().isEmpty());
}

TEST_F(AddressBarInWindow, KeywordAddInInTheProgramFolderResolvesKeywordsOnEnter)
{
    if (keyword_library::Compiler().isEmpty())
        GTEST_SKIP() << "no C compiler to build the add-ins with";
    const QString library = ctx.programFolder + LibraryKeywordAddIn::kFileName;
    start();
    open("http://127.0.0.1/start");

    using keyword_library::Kind;
    const struct {
        std::optional<Kind> kind;
        const char* typed;
        Qt::KeyboardModifiers modifiers;
        const char* navigated;
    } cases[] = {
        {Kind::Complete, "kw:news", None, "http://127.0.0.1/kw?q=kw:news&client=Orvex Browser&size=260"},
        {Kind::Complete, "word", None, "http://word"},
        // Ctrl wraps the text first; the add-in is asked about the wrapped text.
        {Kind::Complete, "orvex", None, "http://127.0.0.1/kw?q=orvex&client=Orvex Browser&size=260"},
        {Kind::Complete, "orvex", Ctrl, "http://www.orvex.com"},
        {Kind::OnlyIsCNS, "kw:news", None, "kw:news"},
        {Kind::NoExports, "word", None, "word"},
        {Kind::NotALibrary, "word", None, "word"},
        {std::nullopt, "kw:news", None, "http://kw:news"},
    };
    for (const auto& c : cases) {
        // Loaded afresh for every question: a library replaced in between is the one asked.
        QFile::remove(library);
        if (c.kind)
            ASSERT_TRUE(keyword_library::Build(*c.kind, library));
        enter(c.typed, c.modifiers);
        EXPECT_EQ(activeEngine()->lastNavigated, c.navigated) << c.typed;
    }
    // Go and Open convert as well; Open in a New Window does not.
    ASSERT_TRUE(keyword_library::Build(Kind::Complete, library));
    bar().setAddress("kw:go");
    ASSERT_TRUE(run("actGO"));
    EXPECT_EQ(activeEngine()->lastNavigated, "http://127.0.0.1/kw?q=kw:go&client=Orvex Browser&size=260");
    bar().setAddress("kw:go");
    ASSERT_TRUE(run("actOpenAddressNew"));
    EXPECT_EQ(activeEngine()->lastNavigated, "kw:go");
}
