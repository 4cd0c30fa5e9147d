// The pop-up blocker in the main window with scripted engines: which requests open a page, and
// what a refusal shows and plays.
#include "support/MainWindowFixture.h"
#include "support/PageWaits.h"

#include "app/CommandTable.h"
#include "mainwindow/UserActivity.h"
#include "mainwindow/StatusBar.h"
#include "pages/PopupBlocker.h"
#include "pages/TfrmPage.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSoundEffect>
#include <QTimer>

namespace {
// Lets a scripted engine ask for new windows and checks when the main window grants them. The
// fixture's open() starts a window with one opener page and replaces the modifier keys and the
// sound by members the test can set and count. ask() then plays the web page's request: it returns
// the new page's engine, or null for a refusal, which shows in the status bar's count and in the
// number of sounds. What the user did just before decides, so the order of click and request
// matters in these tests. A new page takes its place in front or behind at its first navigation,
// which a test has to emit itself.
const QString kPopup = QStringLiteral("http://127.0.0.1/popup.html");
}

class Popups : public MainWindowFixture {
protected:
    // A started main window with one page; extra lines go into the settings file first.
    void open(const QByteArray& settings = {})
    {
        // The extra lines land in the same section, so they must be whole lines that end in \r\n.
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n" + settings + "\r\n");
        start();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The function is called anew for every request, so a test can change held after open()
        // and before it asks.
        window->pages().setModifierSource([this] { return held; });
        window->popupBlocker().setSoundOutput([this] { ++sounds; });
        window->pages().OpenText("http://127.0.0.1/opener.html");
        opener = window->pages().activePage();
        ASSERT_TRUE(opener);
        // One turn of the event loop, so that work posted while the opener was being opened is
        // done before the test acts.
        QTest::qWait(0);
    }
    ScriptedEngine* engine() const { return engineOf(opener); }
    Engine* ask(NewWindowRequest::Kind kind = NewWindowRequest::Kind::Window, bool userInitiated = false)
    {
        return engine()->askNewWindow(kPopup, kind, userInitiated);
    }
    // The text ends in a space, so the expected values are "0 " and "1 ".
    QString count() const { return window->tbtStatus()->stopperText(); }
    void clickInPage(Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(engine(), button, {}, QPoint(10, 10));
    }
    // Finds the page that owns an engine by comparing pointers. The result is null when no page
    // has it, so check it before use.
    TfrmPage* pageOf(Engine* engine) const
    {
        for (TfrmPage* page : window->pages().pagesInZOrder())
            if (page->WB() == engine)
                return page;
        return nullptr;
    }

    TfrmPage* opener = nullptr;
    Qt::KeyboardModifiers held = Qt::NoModifier;
    // Neither this count nor held is reset by open(); a test that opens several windows in turn
    // carries both over.
    int sounds = 0;
};

// What came just before the engine asked, and whether the window opened.
struct DecisionCase {
    const char* name;
    const char* settings;
    // A plain function pointer, so a case's lambda cannot capture anything and gets the fixture as
    // its argument.
    void (*before)(Popups&);
    bool opens;
};

// The cases receive a Popups& but need its protected members, which a derived class may reach only
// through its own type. The casts are valid because the test body passes itself, and it is a
// PopupDecision.
class PopupDecision : public Popups, public ::testing::WithParamInterface<DecisionCase> {
public:
    // Gives the test's protected parts to the cases.
    static ScriptedEngine* engineIn(Popups& t) { return static_cast<PopupDecision&>(t).engine(); }
    static void click(Popups& t) { static_cast<PopupDecision&>(t).clickInPage(); }
    static TfrmOrvexBrowser& main(Popups& t) { return *static_cast<PopupDecision&>(t).window; }
    static TfrmPage* page(Popups& t) { return static_cast<PopupDecision&>(t).opener; }
};

TEST_P(PopupDecision, OpensOnlyRightAfterTheUserActedInThePage)
{
    const DecisionCase& c = GetParam();
    open(c.settings);
    c.before(*this);
    // Counted after the case's own step, so that the difference comes from the request alone.
    const int before = window->pages().pageCount();

    Engine* answer = ask();

    EXPECT_EQ(answer != nullptr, c.opens);
    EXPECT_EQ(window->pages().pageCount(), before + (c.opens ? 1 : 0));
    // A refused request counts as one whatever the reason, also when the blocker is off and the
    // page is closing.
    EXPECT_EQ(count(), c.opens ? "0 " : "1 ");
    if (c.opens) {
        TfrmPage* created = pageOf(answer);
        ASSERT_TRUE(created);
        // The page has not navigated yet, so it is still marked as waiting to be placed.
        EXPECT_TRUE(created->forNewWindow());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blocker, PopupDecision,
    ::testing::Values(
        DecisionCase{"NoUserAction", "", [](Popups&) {}, false},
        DecisionCase{"ClickInThePage", "", [](Popups& t) { PopupDecision::click(t); }, true},
        DecisionCase{"EnterInThePage", "",
                     [](Popups& t) {
                         // A key press in the page counts as a user action just like a click. The
                         // view needs the focus first.
                         ScriptedEngine* e = PopupDecision::engineIn(t);
                         e->setFocus();
                         QTest::keyClick(e, Qt::Key_Return);
                     },
                     true},
        DecisionCase{"ContextMenuShown", "", [](Popups& t) { PopupDecision::engineIn(t)->emitContextMenu(); }, true},
        DecisionCase{"ClickOutsideThePage", "",
                     [](Popups& t) {
                         // This click is in the same window but not in the page, and so does not
                         // speak for the page.
                         QTest::mouseClick(PopupDecision::main(t).tbtStatus()->fpStatusText, Qt::LeftButton);
                     },
                     false},
        DecisionCase{"ClickLongerAgoThanTheUserActionLasts", "",
                     [](Popups& t) {
                         // The click must first be seen as a user action and then run out. Without
                         // the first check the case would also pass if clicks were never noticed
                         // at all.
                         PopupDecision::click(t);
                         EXPECT_TRUE(PopupDecision::main(t).userActivity().userClick());
                         EXPECT_TRUE(QTest::qWaitFor([&] { return !PopupDecision::main(t).userActivity().userClick(); }));
                     },
                     false},
        DecisionCase{"ContextMenuFollowedByAnotherInput", "",
                     [](Popups& t) {
                         // The context menu alone would allow the window, as an earlier case
                         // shows. Any later input, even outside the page, takes that permission
                         // away again.
                         PopupDecision::engineIn(t)->emitContextMenu();
                         QTest::mouseClick(PopupDecision::main(t).tbtStatus()->fpStatusText, Qt::LeftButton);
                     },
                     false},
        DecisionCase{"BlockerOff", "StopAutoPopup=no\r\n", [](Popups&) {}, true},
        DecisionCase{"ClosingPageWithTheBlockerOff", "StopAutoPopup=no\r\n",
                     [](Popups& t) { PopupDecision::page(t)->SetPageClosing(true); }, false},
        DecisionCase{"ClosingPageRightAfterAClick", "",
                     [](Popups& t) {
                         // The click would allow the window, but a closing page gets none; this
                         // rule comes before both the click and the setting.
                         PopupDecision::click(t);
                         PopupDecision::page(t)->SetPageClosing(true);
                     },
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

// The permission is used up by the window it allows: the second request without a new click is
// refused and counted. This stops one click from opening a row of windows.
TEST_F(Popups, OneUserActionAllowsOneWindow)
{
    open();
    clickInPage();
    EXPECT_NE(ask(), nullptr);
    EXPECT_EQ(ask(), nullptr);
    EXPECT_EQ(count(), "1 ");
    EXPECT_EQ(window->pages().pageCount(), 2);

    // The context menu's mark is used up the same way.
    engine()->emitContextMenu();
    EXPECT_NE(ask(), nullptr);
    EXPECT_EQ(ask(), nullptr);
    EXPECT_EQ(count(), "2 ");
}

TEST_F(Popups, AnAllowedBlankPopupMayOpenOneFurtherWindow)
{
    const struct {
        const char* firstAddress;
        bool furtherOpens;
    } cases[] = {{"about:blank", true}, {"", true}, {"http://127.0.0.1/ad.html", false}};
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstAddress);
        // The click is made in the opener and pays for the pop-up itself. The further request
        // comes from the pop-up's engine, which got no click of its own, so the address it first
        // navigates to has to decide: blank or empty allows one more window, a real address none.
        clickInPage();
        Engine* popup = ask();
        ASSERT_TRUE(popup);
        auto* popupEngine = qobject_cast<ScriptedEngine*>(popup);
        popupEngine->emitBeforeNavigate(c.firstAddress);
        EXPECT_EQ(popupEngine->askNewWindow(kPopup) != nullptr, c.furtherOpens);
        // One window only.
        EXPECT_EQ(popupEngine->askNewWindow(kPopup), nullptr);
    }
}

TEST_F(Popups, AllowedWindowsComeToTheFrontByTheForegroundSettingAndCtrl)
{
    const struct {
        const char* settings;
        Qt::KeyboardModifiers held;
        bool inFront;
    } cases[] = {
        {"", Qt::NoModifier, true},
        {"", Qt::ControlModifier, false},
        {"PopupForeground=no\r\n", Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        // The old window goes first, then the settings are closed, and only then does open() write
        // the new file. In another order the next window could run with the values of the case
        // before.
        window.reset();
        CloseSettings();
        open(c.settings);
        // Until here held still has the value of the previous case. That does no harm to the
        // opener, which is the active page in any case, being the only one.
        held = c.held;
        clickInPage();
        Engine* popup = ask();
        ASSERT_TRUE(popup);
        engineOf(pageOf(popup))->emitBeforeNavigate(kPopup);
        QTest::qWait(0);
        EXPECT_EQ(window->pages().activePage() == pageOf(popup), c.inFront);
    }
}

TEST_F(Popups, RefusalsCountPlayAndRestartTheFlash)
{
    open();
    auto* timer = window->findChild<QTimer*>("TimerPopup");
    ASSERT_TRUE(timer);
    // The colour each tick leaves; the tick that ends the flash leaves none.
    QList<QColor> shown;
    // Slots run in the order they were connected, so this sees the colour a tick has set only if
    // the blocker's own handler was connected before it.
    QObject::connect(timer, &QTimer::timeout, window.get(), [&] {
        if (timer->isActive())
            shown << window->tbtStatus()->fpStopperText->palette().color(QPalette::WindowText);
    });

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ask(), nullptr);
    EXPECT_EQ(count(), "3 ");
    EXPECT_EQ(sounds, 3);
    // Every refusal starts the flash afresh, so three in a row leave it at step 1 and not at 3. No
    // event loop ran in between, so no tick has moved it on.
    EXPECT_EQ(window->popupBlocker().flashStep(), 1);
    EXPECT_TRUE(timer->isActive());

    // Four colours twice and then black, nine ticks in all; the tenth stops the timer and is not
    // recorded.
    const QList<QColor> colours{Qt::red,  Qt::green, Qt::magenta, Qt::blue, Qt::red,
                                Qt::green, Qt::magenta, Qt::blue, Qt::black};
    timer->setInterval(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() >= 3; }));
    // A refusal in the middle of the flash starts it again at red.
    EXPECT_EQ(ask(), nullptr);
    // No tick can come between the refusal and this line, so the size marks where the first flash
    // broke off. With three colours recorded, entries 0 to 2 are red, green and magenta, and the
    // nine from entry 3 on must be a full flash. The check below for less than 9 makes sure that
    // it really was interrupted, as more than three ticks may pass before the wait ends.
    const int restart = int(shown.size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timer->isActive(); }));
    ASSERT_LT(restart, 9);
    EXPECT_EQ(shown.mid(0, restart), colours.mid(0, restart));
    EXPECT_EQ(shown.mid(restart), colours);
    EXPECT_EQ(count(), "4 ");
}

TEST_F(Popups, SoundFollowsItsSettingAndTheSpeakerDoubleClick)
{
    open("KPPlaySound=no\r\n");
    StatusBar* status = window->tbtStatus();
    ask();
    EXPECT_EQ(sounds, 0);
    // isVisibleTo(status) asks whether the image would show if the status bar did, so the result
    // does not depend on the window being on the screen.
    EXPECT_TRUE(status->ImgMute->isVisibleTo(status));
    EXPECT_FALSE(status->ImgVolume->isVisibleTo(status));
    window->commands().runUpdates();
    EXPECT_FALSE(window->commands()["actKPPlaySound"]->isChecked());

    // The double click goes through the same command as the menu: the check mark, the image and
    // the stored setting all change together, with no runUpdates() needed.
    QTest::mouseDClick(status->ImgMute, Qt::LeftButton);
    EXPECT_TRUE(window->commands()["actKPPlaySound"]->isChecked());
    EXPECT_TRUE(status->ImgVolume->isVisibleTo(status));
    EXPECT_FALSE(status->ImgMute->isVisibleTo(status));
    EXPECT_EQ(ReadSetting("KPPlaySound"), "yes");
    ask();
    EXPECT_EQ(sounds, 1);

    window->commands()["actKPPlaySound"]->trigger();
    EXPECT_EQ(ReadSetting("KPPlaySound"), "no");
    ask();
    EXPECT_EQ(sounds, 1);
    // Three refusals were counted although one was heard: the setting silences the sound and not
    // the count.
    EXPECT_EQ(count(), "3 ");
}

TEST_F(Popups, DoubleClickOnTheCountResetsIt)
{
    open();
    ask();
    ask();
    ASSERT_EQ(count(), "2 ");
    QTest::mouseDClick(window->tbtStatus()->fpStopperText, Qt::LeftButton);
    EXPECT_EQ(count(), "0 ");
    // The next refusal counts from one again, so the reset reaches the counter itself and not just
    // the text shown.
    ask();
    EXPECT_EQ(count(), "1 ");
}

TEST_F(Popups, BlockCommandSwitchesTheBlockerAndKeepsTheSetting)
{
    open();
    window->commands().runUpdates();
    QAction* block = window->commands()["actBlock"];
    ASSERT_TRUE(block->isEnabled());
    EXPECT_TRUE(block->isChecked());

    block->trigger();
    EXPECT_EQ(ReadSetting("StopAutoPopup"), "no");
    // There was no click before this request; it opens because the blocker is off, and nothing is
    // counted.
    EXPECT_NE(ask(), nullptr);
    EXPECT_EQ(count(), "0 ");
    window->commands().runUpdates();
    EXPECT_FALSE(block->isChecked());

    block->trigger();
    EXPECT_EQ(ReadSetting("StopAutoPopup"), "yes");
    // The new state applies to the very next request of the same page, without a restart.
    EXPECT_EQ(ask(), nullptr);
    EXPECT_EQ(count(), "1 ");
}

TEST_F(Popups, ForegroundCommandDecidesWhereTheNextWindowOpens)
{
    open();
    QAction* foreground = window->commands()["actPopupForeground"];
    window->commands().runUpdates();
    ASSERT_TRUE(foreground->isChecked());
    foreground->trigger();
    EXPECT_EQ(ReadSetting("PopupForeground"), "no");
    // The page manager has to follow the command at once, since it decides where the next page
    // goes; the stored setting alone would not move it.
    EXPECT_FALSE(window->pages().popupForeground());

    clickInPage();
    Engine* popup = ask();
    ASSERT_TRUE(popup);
    engineOf(pageOf(popup))->emitBeforeNavigate(kPopup);
    QTest::qWait(0);
    EXPECT_EQ(window->pages().activePage(), opener);
}

// A middle click on a link: the engine itself asks for a page in the background.
TEST_F(Popups, MiddleClickOnALinkFollowsItsSettings)
{
    // The engine asks for a background page in every case, but the settings have the last word:
    // sMOpenBackG=no brings the page to the front, and EnableMOpen=no opens none.
    const struct {
        const char* settings;
        bool opens;
        bool behind;
    } cases[] = {
        {"", true, true},
        {"sMOpenBackG=no\r\n", true, false},
        {"EnableMOpen=no\r\n", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        window.reset();
        CloseSettings();
        open(c.settings);
        clickInPage(Qt::MiddleButton);
        // The request is marked as started by the user, which sets it apart from a pop-up. Even
        // when it is turned down, it adds nothing to the count and plays no sound.
        Engine* page = ask(NewWindowRequest::Kind::BackgroundTab, true);
        ASSERT_EQ(page != nullptr, c.opens);
        // Nothing of it is a pop-up the page forced on the user.
        EXPECT_EQ(count(), "0 ");
        EXPECT_EQ(sounds, 0);
        if (!page)
            continue;
        engineOf(pageOf(page))->emitBeforeNavigate(kPopup);
        QTest::qWait(0);
        EXPECT_EQ(window->pages().activePage() == opener, c.behind);
    }
}

TEST_F(Popups, ShippedSoundLoadsAndAMissingOneStaysSilent)
{
    const QString shipped = QFileInfo(QString::fromLocal8Bit(ORVEX_BINARY)).dir().filePath("kpp.wav");
    ASSERT_TRUE(QFileInfo::exists(shipped)) << shipped.toStdString();
    // QFile::copy creates no folders, so the program folder has to exist first. The path is joined
    // without a separator, so programFolder must end in one.
    QDir().mkpath(ctx.programFolder);
    ASSERT_TRUE(QFile::copy(shipped, ctx.programFolder + "kpp.wav"));
    open();
    // The sound system is left alone until a sound is wanted.
    EXPECT_FALSE(window->popupBlocker().hasWavPlayer());
    QSoundEffect* player = window->popupBlocker().WavPlayer();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->source(), QUrl::fromLocalFile(ctx.programFolder + "kpp.wav"));
    // QSoundEffect loads in the background, so the status is read once it has left Loading. Ready
    // shows that the file could be decoded and was not merely found.
    EXPECT_TRUE(QTest::qWaitFor([&] { return player->status() != QSoundEffect::Loading; }));
    EXPECT_EQ(player->status(), QSoundEffect::Ready);

    // The real output now, with the file gone.
    window.reset();
    // The window and its player go before the file does, since some systems refuse to delete a
    // file that is still open.
    CloseSettings();
    QFile::remove(ctx.programFolder + "kpp.wav");
    open();
    // Replaces the counting function set by open() with one that also plays. It has to be set
    // after open(), which would overwrite it.
    window->popupBlocker().setSoundOutput([this] {
        ++sounds;
        window->popupBlocker().WavPlayer()->play();
    });
    // With the file missing the player gets no source, so playing it does nothing; the refusal is
    // still counted and the window carries on.
    EXPECT_TRUE(window->popupBlocker().WavPlayer()->source().isEmpty());
    EXPECT_EQ(ask(), nullptr);
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(count(), "1 ");
}
