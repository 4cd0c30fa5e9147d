// Full screen and full desktop: the window's bounds and state on entering and leaving, the docks
// that hide and come back at the window's edges, the start-up keys and the ways out.
#include "mainwindow/InputFixture.h"

#include "app/CommandTable.h"
#include "mainwindow/AutoHideBars.h"
#include "mainwindow/MenuBar.h"
#include "mainwindow/SideSplitter.h"
#include "mainwindow/StatusBar.h"
#include "mainwindow/FullScreen.h"

#include <QLineEdit>
#include <QScreen>
#include <ostream>
#include <string>

namespace {

using Dock = AutoHideChange::Dock;

// Names both halves of a change for the failure message of the rule table. Anything that is
// neither Show nor Hide reads as "keep", so a move that only brings the top bars prints "top show,
// bottom keep".
std::string describe(const AutoHideChange& c)
{
    auto name = [](Dock d) { return d == Dock::Show ? "show" : d == Dock::Hide ? "hide" : "keep"; };
    return std::string("top ") + name(c.top) + ", bottom " + name(c.bottom);
}

bool frameless(const QWidget& w)
{
    return w.windowFlags().testFlag(Qt::FramelessWindowHint);
}

// What the window looks like from outside: compared whole before and after a mode.
struct WindowLook {
    // Held without the active flag, which lookOf takes off: a window that merely lost or gained
    // activation would otherwise count as changed.
    Qt::WindowStates state;
    QRect geometry;
    // The bounds to return to from a maximised or full screen state. A mode that overwrote them
    // would go unnoticed in state and geometry alone while the window is maximised.
    QRect normal;
    bool frameless = false;
    bool operator==(const WindowLook&) const = default;
};

WindowLook lookOf(const QWidget& w)
{
    return {w.windowState() & ~Qt::WindowActive, w.geometry(), w.normalGeometry(), frameless(w)};
}

// Lets EXPECT_EQ print two looks in readable form. A rectangle comes out as "60,70 700x500",
// position first, then size.
std::ostream& operator<<(std::ostream& os, const WindowLook& l)
{
    auto rect = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
            + std::to_string(r.height());
    };
    return os << "state " << int(l.state) << " at " << rect(l.geometry) << " normal " << rect(l.normal)
              << (l.frameless ? " frameless" : " framed");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The rules

TEST(AutoHideRule, EachMoveShowsOrHidesTheDocksByWhereThePointerIs)
{
    // An 800 pixel window whose top bars end at 90 and whose bottom bars start at 750 when shown.
    AutoHideInput base;
    base.height = 800;
    base.topAutoHides = base.bottomAutoHides = true;
    base.topEdge = 90;
    base.bottomEdge = 750;
    // Each case changes its own copy of the base input, so no case sees what another one set and
    // their order does not matter.
    auto with = [&](auto change) {
        AutoHideInput in = base;
        change(in);
        return in;
    };
    // The expected result for "nothing moves" is a change made with no arguments, so these cases
    // rely on its defaults leaving both docks as they are.
    const AutoHideChange keep;
    const AutoHideChange showTop{Dock::Show, Dock::Keep}, hideTop{Dock::Hide, Dock::Keep};
    const AutoHideChange showBottom{Dock::Keep, Dock::Show}, hideBottom{Dock::Keep, Dock::Hide};

    // The cases come in pairs around each limit. Hidden top bars are reached from 0 to 10 and
    // hidden bottom bars from 792, which is 800 less 8. Shown bars go one pixel past their edge,
    // at 91 and at 749. Moving a limit by a single pixel makes one case of its pair fail.
    const struct {
        const char* name;
        AutoHideInput in;
        AutoHideChange change;
    } cases[] = {
        {"the top edge shows the hidden top bars", with([](auto& i) { i.y = 0; }), showTop},
        {"10 pixels down still reaches them", with([](auto& i) { i.y = 10; }), showTop},
        {"11 pixels down does not", with([](auto& i) { i.y = 11; }), keep},
        {"shown bars stay at their lower edge", with([](auto& i) { i.topShown = true; i.y = 90; }), keep},
        {"below their lower edge they go",
         with([](auto& i) {
             i.topShown = true;
             i.y = 91;
         }),
         hideTop},
        {"an open list on them keeps them",
         with([](auto& i) {
             // 400 is far below the edge at 90, so without the block the bars would go. The block
             // alone makes the difference here.
             i.topShown = true;
             i.topBlocked = true;
             i.y = 400;
         }),
         keep},
        {"over the top bars nothing changes, not even the bottom",
         with([](auto& i) {
             // At 50 the pointer is also far above the bottom edge at 750, which would hide the
             // shown bottom bars. Being over the top bars ends the decision for both docks.
             i.topShown = i.overTop = true;
             i.bottomShown = true;
             i.y = 50;
         }),
         keep},
        {"a PDF page: over the bars near their edge they go",
         with([](auto& i) {
             // On a PDF page the bars go while the pointer is still over them, once it is within
             // 11 pixels of their lower edge: 90 less 11 is 79. The next case, at 78, is the last
             // row where they stay.
             i.topShown = i.overTop = i.pdfPage = true;
             i.y = 79;
         }),
         hideTop},
        {"a PDF page: higher up over the bars they stay",
         with([](auto& i) {
             i.topShown = i.overTop = i.pdfPage = true;
             i.y = 78;
         }),
         keep},
        {"a PDF page with an open list keeps them",
         with([](auto& i) {
             // 85 lies in the strip from 79 to 90 where a PDF page sends the bars away, so this
             // shows that an open list outweighs the PDF rule.
             i.topShown = i.overTop = i.pdfPage = i.topBlocked = true;
             i.y = 85;
         }),
         keep},
        {"the bottom edge shows the hidden bottom bars", with([](auto& i) { i.y = 799; }), showBottom},
        {"8 pixels up still reaches them", with([](auto& i) { i.y = 792; }), showBottom},
        {"9 pixels up does not", with([](auto& i) { i.y = 791; }), keep},
        {"above the bottom bars they go",
         with([](auto& i) {
             i.bottomShown = true;
             i.y = 749;
         }),
         hideBottom},
        {"an open list on the bottom bars keeps them",
         with([](auto& i) {
             i.bottomShown = i.bottomBlocked = true;
             i.y = 300;
         }),
         keep},
        {"a PDF page: over the bottom bars near their edge they go",
         with([](auto& i) {
             // The bottom strip is narrower than the top one: 750 plus 3 is 753, the last row at
             // which the bars go, and at 754 they stay.
             i.bottomShown = i.overBottom = i.pdfPage = true;
             i.y = 753;
         }),
         hideBottom},
        {"a PDF page: lower over the bottom bars they stay",
         with([](auto& i) {
             i.bottomShown = i.overBottom = i.pdfPage = true;
             i.y = 754;
         }),
         keep},
        {"one move at the top shows the top and hides the bottom",
         with([](auto& i) {
             // Both docks are decided from the same move: 3 is within the 10 pixels that bring the
             // top bars and also above 750, where the bottom bars go.
             i.bottomShown = true;
             i.y = 3;
         }),
         AutoHideChange{Dock::Show, Dock::Hide}},
        {"docks that do not hide themselves are left alone",
         with([](auto& i) {
             // At 400 the pointer is past both edges, so shown docks that hide themselves would
             // both go. Only the switched off auto-hide keeps them.
             i.topAutoHides = i.bottomAutoHides = false;
             i.topShown = i.bottomShown = true;
             i.y = 400;
         }),
         keep},
    };
    for (const auto& c : cases) {
        const AutoHideChange got = DecideAutoHide(c.in);
        EXPECT_TRUE(got == c.change) << c.name << ": got " << describe(got) << ", want " << describe(c.change);
    }
}

// At least five characters must stand before the extension: "abcde.pdf" has five and counts,
// "abcd.pdf" has four and does not. Case is ignored, and a fragment such as "#page=2" after the
// extension does not spoil the match.
TEST(AutoHideRule, APdfPageHasTheExtensionAfterItsFifthCharacter)
{
    const struct {
        const char* address;
        bool pdf;
    } cases[] = {
        {"http://example.test/paper.pdf", true},  {"HTTP://EXAMPLE.TEST/PAPER.PDF", true},
        {"file:///tmp/a.pdf#page=2", true},       {"abcde.pdf", true},
        {"abcd.pdf", false},                      {".pdf", false},
        {"http://example.test/paper.html", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPdfAddress(QString::fromLatin1(c.address)), c.pdf) << c.address;
}

// ---------------------------------------------------------------------------------------------
// The main window

class FullScreenWindow : public Input {
protected:
    // Triggers the command's action directly, without menu or key. The mode commands work as
    // switches: the first run enters the mode and a second run of the same command leaves it.
    void run(const char* command) { window->commands()[command]->trigger(); }
    // The room the docks leave, and the page area itself.
    QWidget* pageArea() const { return window->centralWidget(); }
    // Not the same rectangle as pageArea(): in a mode, bars that appear shrink the page area while
    // the pages keep their full size beneath them. The tests compare the two to tell bars lying
    // over the page from bars that push it aside.
    QWidget& pages() const { return window->dfsSplitter(); }
    // The window comes back after a mode changed its frame. The offscreen platform keeps the
    // window as its focus window through the hide and show, so the widgets never hear that it is
    // active again: the test tells them, as a window manager would.
    ScriptedEngine* focusPageAgain()
    {
        ScriptedEngine* e = engine();
        window->activateWindow();
        if (!window->isActiveWindow())
            QApplication::setActiveWindow(window.get());
        // The focus is asked for again on each round of the wait, since a single request may come
        // before the window is active. A failure is recorded but the engine is still returned, so
        // the caller goes on and reports its own checks too.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                if (QApplication::focusWidget() != e)
                    e->setFocus(Qt::MouseFocusReason);
                return QApplication::focusWidget() == e;
            },
            5000));
        return e;
    }
    // The platform gives the window its new bounds when it shows it again.
    void waitForGeometry(const QRect& r)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->geometry() == r; }, 5000));
    }
    void waitForLook(const WindowLook& look)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return lookOf(*window) == look; }, 5000));
    }
    // The pointer moved to a point of the main window, as the widget under it receives it.
    void pointerAt(int y, int x = -1)
    {
        // With x left out the move goes to the middle of the window's width. The y counts from the
        // top of the main window, the same measure the edges are given in.
        const QPoint at(x < 0 ? window->width() / 2 : x, y);
        // Where no child lies at the point, the window itself gets the move, so there is a
        // receiver for every y.
        QWidget* under = window->childAt(at);
        if (!under)
            under = window.get();
        // The event needs the position in the receiver's own coordinates as well as the global
        // one, so the point goes through global coordinates to the child.
        const QPoint global = window->mapToGlobal(at);
        QMouseEvent move(QEvent::MouseMove, under->mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // The event is delivered directly and the real cursor stays where it was. The events
        // processed afterwards let posted layout and show requests take effect before the test
        // looks at the docks.
        QApplication::sendEvent(under, &move);
        QCoreApplication::processEvents();
    }
    // Full screen is measured against the whole monitor, full desktop against workArea(), which
    // leaves out what the desktop reserves for panels.
    QRect screen() const { return window->screen()->geometry(); }
    QRect workArea() const { return window->screen()->availableGeometry(); }
};

struct ModeCase {
    const char* name;
    const char* maximized;  // the stored state the window starts with
    // Serves three purposes: it enters the mode, leaves it again for Way::Command, and tells the
    // test which of the two modes' bounds, setting keys and function key to expect.
    const char* command;
    enum class Way { Command, Esc, FunctionKey } leave;
};

class FullScreenRoundTrip : public FullScreenWindow, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FullScreenRoundTrip, EnteringCoversTheMonitorAndLeavingRestoresTheExactWindow)
{
    const ModeCase& c = GetParam();
    // The bounds are stored even for a maximised start, so that the normal rectangle is known and
    // the end of the test can check that these four values were not overwritten.
    open(1, QByteArray("Maximized=") + c.maximized + "\r\nLeft=60\r\nTop=70\r\nWidth=700\r\nHeight=500\r\n");
    // Wrapped in a QByteArray so that the text is compared; two plain char pointers would compare
    // by address.
    const bool screenMode = QByteArray(c.command) == "actFullScreen";
    const WindowLook before = lookOf(*window);
    // Stops the test if the window did not open in the stored state, since the round trip would
    // then be checked from the wrong start.
    ASSERT_EQ(bool(before.state & Qt::WindowMaximized), QByteArray(c.maximized) == "yes");

    run(c.command);
    if (screenMode)
        waitForGeometry(screen());
    else
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry() == workArea(); }, 5000));
    if (screenMode) {
        EXPECT_TRUE(window->windowState() & Qt::WindowFullScreen);
        EXPECT_EQ(window->geometry(), screen());
        EXPECT_EQ(window->fullScreen().mode(), FullScreen::Mode::Screen);
    } else {
        // Without a frame, the window's outside is the work area.
        EXPECT_EQ(window->windowState() & ~Qt::WindowActive, Qt::WindowMaximized);
        EXPECT_EQ(window->frameGeometry(), workArea());
        EXPECT_EQ(window->fullScreen().mode(), FullScreen::Mode::Desktop);
    }
    EXPECT_TRUE(frameless(*window));
    EXPECT_TRUE(window->isVisible());
    // Both docks hide themselves: the pages have the whole window.
    EXPECT_FALSE(window->tbdTop().isShown());
    EXPECT_FALSE(window->tbtStatus()->isVisible());
    EXPECT_EQ(pageArea()->geometry(), window->rect());
    // A mode writes "yes" to its own key and leaves the other at "no", so the next start finds one
    // mode to enter.
    EXPECT_EQ(ReadSetting(screenMode ? "FullScreen" : "FullDesktop"), "yes");
    EXPECT_EQ(ReadSetting(screenMode ? "FullDesktop" : "FullScreen"), "no");

    switch (c.leave) {
    case ModeCase::Way::Command:
        run(c.command);
        break;
    case ModeCase::Way::Esc:
    case ModeCase::Way::FunctionKey:
        // The key is sent to the page, where the focus usually is, not to the window. F11 belongs
        // to full screen and F12 to full desktop; Esc leaves either.
        QTest::keyClick(focusPageAgain(),
                        c.leave == ModeCase::Way::Esc ? Qt::Key_Escape : screenMode ? Qt::Key_F11 : Qt::Key_F12);
        settle();
        break;
    }
    waitForLook(before);
    EXPECT_EQ(window->fullScreen().mode(), FullScreen::Mode::Off);
    // The wait above has already compared the looks, but only as true or false. This second
    // comparison prints both looks when they differ.
    EXPECT_EQ(lookOf(*window), before);
    EXPECT_TRUE(window->tbdTop().isShown());
    EXPECT_TRUE(window->tbtStatus()->isVisible());
    EXPECT_LT(pageArea()->geometry().height(), window->height());
    EXPECT_EQ(ReadSetting("FullScreen"), "no");
    EXPECT_EQ(ReadSetting("FullDesktop"), "no");
    // The checked marks are brought up to date by this call, so it has to come before isChecked()
    // is read.
    window->commands().runUpdates();
    EXPECT_FALSE(window->commands()[c.command]->isChecked());
    // The mode wrote nothing of the window's own state or bounds.
    EXPECT_EQ(ReadSetting("Maximized"), c.maximized);
    for (const auto& [key, value] : {std::pair{"Left", "60"}, {"Top", "70"}, {"Width", "700"}, {"Height", "500"}})
        EXPECT_EQ(ReadSetting(key), value) << key;
}

using Way = ModeCase::Way;
// Each mode is left once by each of the three ways, and each is entered from both a normal and a
// maximised window. The names become part of the test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, FullScreenRoundTrip,
    ::testing::Values(ModeCase{"ScreenFromNormalByCommand", "no", "actFullScreen", Way::Command},
                      ModeCase{"ScreenFromMaximizedByEsc", "yes", "actFullScreen", Way::Esc},
                      ModeCase{"ScreenFromNormalByF11", "no", "actFullScreen", Way::FunctionKey},
                      ModeCase{"DesktopFromMaximizedByCommand", "yes", "actFullDesktop", Way::Command},
                      ModeCase{"DesktopFromNormalByEsc", "no", "actFullDesktop", Way::Esc},
                      ModeCase{"DesktopFromMaximizedByF12", "yes", "actFullDesktop", Way::FunctionKey}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FullScreenWindow, GoingStraightToTheOtherModeAndOutLeavesTheWindowMaximized)
{
    open(1, "Maximized=no\r\nLeft=60\r\nTop=70\r\nWidth=700\r\nHeight=500\r\n");
    // The window opens normal, so its present geometry is the one normalGeometry() must still
    // return after both modes.
    const QRect normal = window->geometry();
    run("actFullScreen");
    run("actFullDesktop");
    window->commands().runUpdates();
    // Entering the second mode without leaving the first must also turn the first one off: its
    // mark, its key and the full screen state are checked in turn.
    EXPECT_FALSE(window->commands()["actFullScreen"]->isChecked());
    EXPECT_TRUE(window->commands()["actFullDesktop"]->isChecked());
    EXPECT_EQ(ReadSetting("FullScreen"), "no");
    EXPECT_EQ(ReadSetting("FullDesktop"), "yes");
    EXPECT_FALSE(window->windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry() == workArea(); }, 5000));

    // Leaving the second mode gives back the window the first one made: maximised, with its
    // frame, and the normal bounds of before kept for later.
    run("actFullDesktop");
    EXPECT_EQ(window->windowState() & ~Qt::WindowActive, Qt::WindowMaximized);
    EXPECT_FALSE(frameless(*window));
    EXPECT_EQ(window->normalGeometry(), normal);
    EXPECT_EQ(ReadSetting("FullScreen"), "no");
    EXPECT_EQ(ReadSetting("FullDesktop"), "no");
    // Nothing of this was the user's own maximising.
    EXPECT_EQ(ReadSetting("Maximized"), "no");

    // The other way round, from the normal window again, ends the same.
    window->WMSysCommand(TfrmOrvexBrowser::SysCommand::Restore);
    // The reverse order must start from a normal window. Were it still maximised here, ending
    // maximised would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window->windowState() & ~Qt::WindowActive) == Qt::WindowNoState; }, 5000));
    run("actFullDesktop");
    run("actFullScreen");
    EXPECT_TRUE(window->windowState() & Qt::WindowFullScreen);
    EXPECT_EQ(ReadSetting("FullDesktop"), "no");
    run("actFullScreen");
    // Only waits for the window to let go of the monitor's bounds; what it becomes is checked by
    // the state and frame below.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->geometry() != screen(); }, 5000));
    EXPECT_EQ(window->windowState() & ~Qt::WindowActive, Qt::WindowMaximized);
    EXPECT_FALSE(frameless(*window));
}

TEST_F(FullScreenWindow, ThePointerAtAnEdgeBringsThatDocksBarsAndTakesThemAwayPastTheirEdge)
{
    open(1);
    run("actFullScreen");
    waitForGeometry(screen());
    const int h = window->height();
    ASSERT_FALSE(window->tbdTop().isShown());

    pointerAt(2);
    ASSERT_TRUE(window->tbdTop().isShown());
    EXPECT_TRUE(window->tbtAddressBar()->isVisible());
    // The page area starts where the shown bars end, so its top gives the edge the pointer rule
    // works with, whatever height the bars have here.
    const int barsEnd = pageArea()->geometry().top();
    EXPECT_GT(barsEnd, 20);
    // The bars lie over the page, which keeps the whole window: the pointer meets the bars.
    EXPECT_EQ(pages().geometry(), window->rect());
    QWidget* hit = window->childAt(QPoint(window->width() / 2, barsEnd - 5));
    ASSERT_NE(hit, nullptr);
    // childAt() returns the deepest child, so a hit inside the pages must be caught through
    // isAncestorOf() as well as by comparing with the splitter itself.
    EXPECT_FALSE(&pages() == hit || pages().isAncestorOf(hit)) << hit->metaObject()->className();
    // Over the bars, and over the page up to their edge, they stay.
    pointerAt(barsEnd - 5);
    // The row at the edge already belongs to the page area, yet the bars stay, as in the rule
    // table where 90 keeps them and 91 sends them away.
    pointerAt(barsEnd);
    EXPECT_TRUE(window->tbdTop().isShown());
    pointerAt(barsEnd + 20);
    EXPECT_FALSE(window->tbdTop().isShown());
    EXPECT_EQ(pageArea()->geometry().top(), 0);

    pointerAt(h - 2);
    ASSERT_TRUE(window->tbtStatus()->isVisible());
    // QRect::bottom() is the last row inside the rectangle, so one is added: a page area covering
    // rows 0 to 749 gives 750 as the first row of the bottom bars.
    const int bottomStart = pageArea()->geometry().bottom() + 1;
    EXPECT_LT(bottomStart, h - 10);
    EXPECT_EQ(pages().geometry(), window->rect());
    hit = window->childAt(QPoint(window->width() / 2, h - 3));
    ASSERT_NE(hit, nullptr);
    EXPECT_FALSE(&pages() == hit || pages().isAncestorOf(hit)) << hit->metaObject()->className();
    pointerAt(bottomStart + 2);
    EXPECT_TRUE(window->tbtStatus()->isVisible());
    // 20 pixels above the bars is past their edge but nowhere near the top of the window, so only
    // the bottom dock is affected.
    pointerAt(bottomStart - 20);
    EXPECT_FALSE(window->tbtStatus()->isVisible());
    EXPECT_EQ(pageArea()->geometry(), window->rect());

    // Out of the mode the pointer moves nothing, and the page lies between the bars again.
    run("actFullScreen");
    pointerAt(h / 2);
    EXPECT_TRUE(window->tbdTop().isShown());
    EXPECT_TRUE(window->tbtStatus()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return pages().geometry() == pageArea()->geometry(); }, 5000));
    EXPECT_GT(pages().geometry().top(), 20);
}

TEST_F(FullScreenWindow, TheAddressListDroppedDownKeepsTheTopBars)
{
    open(1);
    run("actFullScreen");
    pointerAt(2);
    ASSERT_TRUE(window->tbdTop().isShown());
    focusPageAgain();
    QComboBox* box = window->tbtAddressBar()->cbAddress;
    // QComboBox opens no popup while it has no items, so one is added to make sure there is a list
    // to drop down.
    box->addItem("http://127.0.0.1/typed.html");
    box->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
    pointerAt(window->height() / 2);
    EXPECT_TRUE(window->tbdTop().isShown());
    box->hidePopup();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
    // The same move as before, now with the list closed. That the bars go this time shows that the
    // open list was what held them.
    pointerAt(window->height() / 2);
    EXPECT_FALSE(window->tbdTop().isShown());
}

TEST_F(FullScreenWindow, ADockThatDoesNotHideItselfStaysAndThePointerLeavesIt)
{
    open(1, "AutoHideTop=no\r\n");
    run("actFullScreen");
    EXPECT_TRUE(window->tbdTop().isShown());
    EXPECT_FALSE(window->tbtStatus()->isVisible());
    EXPECT_GT(pageArea()->geometry().top(), 0);
    // The page starts below the docked top bars and reaches under the bottom ones.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pages().geometry().top() == pageArea()->geometry().top(); }, 5000));
    // The last row inside the window is height less one. Reaching it means that the hidden bottom
    // dock takes no room from the page, while the docked top bars do.
    EXPECT_EQ(pages().geometry().bottom(), window->height() - 1);
    pointerAt(window->height() - 1);
    EXPECT_TRUE(window->tbtStatus()->isVisible());
    pointerAt(window->height() / 2);
    EXPECT_FALSE(window->tbtStatus()->isVisible());
    EXPECT_TRUE(window->tbdTop().isShown());
}

struct StartCase {
    const char* name;
    // Added after the stored normal bounds, so each case starts with a window to return to and one
    // or both mode keys set.
    const char* settings;
    FullScreen::Mode mode;
    const char* command;
};

class FullScreenAtStart : public FullScreenWindow, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FullScreenAtStart, TheKeyOfTheLastRunEntersItsModeAndEscLeavesForTheStoredWindow)
{
    const StartCase& c = GetParam();
    open(1, QByteArray("Maximized=no\r\nLeft=60\r\nTop=70\r\nWidth=700\r\nHeight=500\r\n") + c.settings);
    EXPECT_EQ(window->fullScreen().mode(), c.mode);
    EXPECT_TRUE(frameless(*window));
    EXPECT_FALSE(window->tbdTop().isShown());
    window->commands().runUpdates();
    EXPECT_TRUE(window->commands()[c.command]->isChecked());
    // The key of the mode not entered must read "no". With both keys stored as "yes", this shows
    // that the losing one was cleared and cannot take effect at a later start.
    EXPECT_EQ(ReadSetting(c.mode == FullScreen::Mode::Screen ? "FullDesktop" : "FullScreen"), "no");

    // The way out: the pointer at the top brings the menu bar, and Esc leaves.
    pointerAt(0);
    EXPECT_TRUE(window->tbtMainMenu()->isVisible());
    QTest::keyClick(focusPageAgain(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(window->fullScreen().mode(), FullScreen::Mode::Off);
    EXPECT_FALSE(frameless(*window));
    EXPECT_EQ(window->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
    // For a window with a frame, pos() counts from the frame's corner and size() leaves the frame
    // out. The stored Left, Top, Width and Height are compared in that same mixture.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QRect(window->pos(), window->size()) == QRect(60, 70, 700, 500); }, 5000));
    EXPECT_EQ(QRect(window->pos(), window->size()), QRect(60, 70, 700, 500));
    EXPECT_TRUE(window->tbdTop().isShown());
    EXPECT_TRUE(window->tbtStatus()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Table, FullScreenAtStart,
    ::testing::Values(StartCase{"FullScreen", "FullScreen=yes\r\n", FullScreen::Mode::Screen, "actFullScreen"},
                      StartCase{"FullDesktop", "FullDesktop=yes\r\n", FullScreen::Mode::Desktop, "actFullDesktop"},
                      StartCase{"BothKeysFullScreenWins", "FullScreen=yes\r\nFullDesktop=yes\r\n",
                                FullScreen::Mode::Screen, "actFullScreen"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FullScreenWindow, ARunClosedInFullScreenKeepsItsKeyAndTheWindowsOwnBounds)
{
    open(1, "ActionWhenExit=2\r\nMaximized=no\r\nLeft=60\r\nTop=70\r\nWidth=700\r\nHeight=500\r\n");
    // The user moved the normal window before going full screen: that is where it comes back.
    window->move(80, 90);
    // Lets the move take effect first, so that the mode starts from the new position and not from
    // the stored 60 and 70.
    QCoreApplication::processEvents();
    run("actFullScreen");
    window->commands()["actExit"]->trigger();
    // The mode is still on when the program ends and its key must stay "yes", because that key is
    // what brings the next start back into full screen.
    EXPECT_EQ(fileValue("FullScreen"), "yes");
    EXPECT_EQ(fileValue("Maximized"), "no");
    // The position the window had just before the mode, neither the stored 60 nor the left edge of
    // the monitor.
    EXPECT_EQ(fileValue("Left"), "80");
    EXPECT_EQ(fileValue("Top"), "90");
    EXPECT_EQ(fileValue("Width"), "700");
}

TEST_F(FullScreenWindow, MinimisingInFullScreenStillHidesToTheTrayAndWritesNoState)
{
    // Set before the window opens, so that a tray is already there when the window reads its tray
    // settings.
    trayAvailable = true;
    open(1, "EnableTrayIcon=yes\r\nMinimizeToTray=yes\r\nMaximized=yes\r\n");
    run("actFullScreen");
    window->WMSysCommand(TfrmOrvexBrowser::SysCommand::Minimize);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->inTray(); }, 5000));
    // Neither full screen nor minimising counts as the user's own change of the window, so the
    // stored "yes" must survive both.
    EXPECT_EQ(ReadSetting("Maximized"), "yes");
    // Hiding to the tray is not a way out of the mode: it stays on while the window is hidden.
    EXPECT_EQ(window->fullScreen().mode(), FullScreen::Mode::Screen);
}
