/*
 * Runs a real main window through the fixture and checks what ends up in the settings, the tray,
 * the status bar and the window state. A typical test writes settings text, calls start(), sends a
 * command or a WMSysCommand, then compares. Settings are looked at in two places: ReadSetting
 * gives the value held in memory and needs an open store, while fileValue gives what has reached
 * the disk, and the two differ between flushes. Whatever start-up must see, such as the settings
 * file or trayAvailable, is therefore set before start(). Results that come from the event loop
 * are waited for before they are compared.
 */
#include "support/MainWindowFixture.h"

#include "app/CommandTable.h"
#include "app/EnableTimer.h"
#include "app/Version.h"
#include "finding/AddressBar.h"
#include "mainwindow/MenuBar.h"
#include "mainwindow/StatusBar.h"
#include "mainwindow/WindowTray.h"
#include "options/TfrmAbout.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTimer>

#include <ostream>
#include <string>

using MainWindowLifecycle = MainWindowFixture;

// The key list is a sample in rising order, not the whole file: other keys may stand between two
// of its entries, as only growing positions are demanded. Adding a setting needs no change here
// unless it alters the relative order of the listed ones.
TEST_F(MainWindowLifecycle, FirstStartWritesEveryKeyReadWithItsDefault)
{
    TfrmOrvexBrowser& w = start();
    const QByteArray file = settingsFile();
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(file.startsWith("[Orvex Browser Settings]\r\n"));
    // The running window has already stored "no"; an accepted close turns it into "yes". A session
    // that ends in another way thus leaves "no" behind in the file.
    EXPECT_EQ(fileValue("ProperlyClosed"), "no");
    EXPECT_EQ(fileValue("VersionInfo"), QString::fromLatin1(kVersionText));
    // A blank line in CR LF form is CR LF CR LF, where two LFs never touch, so a match means a
    // blank line was written with bare LFs.
    EXPECT_FALSE(file.contains("\n\n")) << "lines end with CR LF";

    // Keys read by creation and by the settings load, written back in the order they were read.
    const QStringList inOrder{"SideWidth", "Left", "Top", "Height", "Width", "Maximized", "ButtonsBar",
                              "StatusBar", "Skin", "ConfirmCloseAll", "EnableJavaApplets", "AllowFlash",
                              "EnableTrayIcon", "OpenNewforSearch", "Proxy", "LockToolbars", "HistoryView",
                              "ShowTips", "TipVersion", "VersionInfo", "SearchLang", "SearchEncode",
                              "ProperlyClosed"};
    int last = -1;
    for (const QString& key : inOrder) {
        // The leading line break and the trailing "=" tie the match to a whole key. Without the
        // break, "Width=" would already be found inside "SideWidth=", and the order check would
        // compare the wrong place. The section line ends in CR LF, so the first key matches as
        // well.
        const int at = file.indexOf("\r\n" + key.toLatin1() + "=");
        ASSERT_GE(at, 0) << key.toStdString();
        EXPECT_GT(at, last) << key.toStdString();
        last = at;
    }
    // The loop has already found the Proxy key, so this is a stored empty value and not a missing
    // key.
    EXPECT_EQ(fileValue("Proxy"), "");
    EXPECT_EQ(fileValue("KPSound"), ctx.programFolder + "kpp.wav");

    // The default window: maximised, normal bounds a tenth of the screen inside each edge.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_TRUE(w.isMaximized());
    // The division drops the remainder, and the width subtracts the same rounded margin twice. On
    // a screen 1366 wide Left is 136 and Width is 1366 - 272 = 1094. These normal bounds are
    // stored even though the window starts maximised.
    EXPECT_EQ(fileValue("Left"), QString::number(screen.width() / 10));
    EXPECT_EQ(fileValue("Width"), QString::number(screen.width() - 2 * (screen.width() / 10)));
    EXPECT_TRUE(w.findChild<QWidget*>("pnlSide")->isHidden());
    EXPECT_TRUE(ctx.startupInProgress == false);
}

// The exit action runs to its end inside trigger(), so the checks need no wait. The window object
// must outlive its accepted close, since shuttingDown() and the tray are read from it afterwards.
// The store is closed by then, which is why the last value is taken from the file.
TEST_F(MainWindowLifecycle, AcceptedCloseWritesProperlyClosedAndReleasesTheStore)
{
    TfrmOrvexBrowser& w = start();
    QSignalSpy accepted(&w, &TfrmOrvexBrowser::closeAccepted);
    w.commands()["actExit"]->trigger();
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_TRUE(w.shuttingDown());
    EXPECT_FALSE(SettingsOpen());
    EXPECT_EQ(fileValue("ProperlyClosed"), "yes");
    EXPECT_FALSE(w.tray().icon()->isVisible());
}

TEST_F(MainWindowLifecycle, ChangesStayInMemoryUntilAFlushPoint)
{
    start();
    WriteSetting("PopupForeground", "no");
    // This "yes" is the default that start-up flushed. The "no" written a line earlier is only in
    // memory, and reaches the disk with the flush that the exit performs.
    EXPECT_EQ(fileValue("PopupForeground"), "yes");
    window->commands()["actExit"]->trigger();
    EXPECT_EQ(fileValue("PopupForeground"), "no");
}

// One row of the close table: two stored settings, whether a notification area is reported, and
// whether the close button hides the window instead of closing it.
struct CloseCase {
    const char* enableTray;
    const char* closeToTray;
    bool trayAvailable;
    bool hides;
};

class MainWindowClose : public MainWindowFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(MainWindowClose, CloseButtonHidesToTrayOnlyWhenTheTrayCanBeSeen)
{
    const CloseCase c = GetParam();
    writeSettingsFile(QByteArray("[Orvex Browser Settings]\r\nEnableTrayIcon=") + c.enableTray +
                      "\r\nCloseToTray=" + c.closeToTray + "\r\n\r\n");
    // Set before start() so that in the last row the window comes up with no notification area at
    // all, rather than losing it later.
    trayAvailable = c.trayAvailable;
    TfrmOrvexBrowser& w = start();
    QSignalSpy accepted(&w, &TfrmOrvexBrowser::closeAccepted);
    w.WMSysCommand(TfrmOrvexBrowser::SysCommand::Close);
    EXPECT_EQ(w.inTray(), c.hides);
    EXPECT_EQ(accepted.count(), c.hides ? 0 : 1);
    // Holds for both outcomes, as a window in the tray and a closed one are equally invisible. The
    // two checks before it tell them apart.
    EXPECT_FALSE(w.isVisible());
    if (c.hides) {
        EXPECT_TRUE(w.tray().icon()->isVisible());
        // Exit from the tray menu really exits.
        w.commands()["actExit"]->trigger();
        EXPECT_EQ(accepted.count(), 1);
        EXPECT_EQ(fileValue("ProperlyClosed"), "yes");
    }
}

// Hiding needs all three conditions. The first row meets them, and each later row takes away
// exactly one: CloseToTray, then EnableTrayIcon, then the notification area.
INSTANTIATE_TEST_SUITE_P(Table, MainWindowClose,
                         ::testing::Values(CloseCase{"yes", "yes", true, true}, CloseCase{"yes", "no", true, false},
                                           CloseCase{"no", "yes", true, false},
                                           CloseCase{"yes", "yes", false, false}));

// One row of the minimise table. The window hides when the tray icon is enabled and either
// MinimizeToTray is "yes" or ShowInTaskBar is "no".
struct MinimizeCase {
    const char* enableTray;
    const char* minimizeToTray;
    const char* showInTaskBar;
    bool hides;
};

class MainWindowMinimize : public MainWindowFixture, public ::testing::WithParamInterface<MinimizeCase> {};

TEST_P(MainWindowMinimize, MinimisingHidesToTrayByTheTraySettings)
{
    const MinimizeCase c = GetParam();
    writeSettingsFile(QByteArray("[Orvex Browser Settings]\r\nEnableTrayIcon=") + c.enableTray +
                      "\r\nMinimizeToTray=" + c.minimizeToTray + "\r\nShowInTaskBar=" + c.showInTaskBar +
                      "\r\n\r\n");
    TfrmOrvexBrowser& w = start();
    w.WMSysCommand(TfrmOrvexBrowser::SysCommand::Minimize);
    // The tray takes a minimised window from the event loop, in work the minimising posted.
    ASSERT_TRUE(waitForPostedWork());
    // The wait matters most for the rows that expect false: asked straight after the command, the
    // window would not be in the tray yet in any row, and the check would prove nothing.
    EXPECT_EQ(w.inTray(), c.hides);
    if (c.hides) {
        w.commands()["actShowHide"]->trigger();
        EXPECT_FALSE(w.inTray());
        EXPECT_TRUE(w.isVisible());
    }
}

// The third row hides although MinimizeToTray is "no", because the window has no task bar button.
// The last row has both reasons to hide but no tray icon, so it stays out of the tray.
INSTANTIATE_TEST_SUITE_P(Table, MainWindowMinimize,
                         ::testing::Values(MinimizeCase{"yes", "no", "yes", false},
                                           MinimizeCase{"yes", "yes", "yes", true},
                                           MinimizeCase{"yes", "no", "no", true},
                                           MinimizeCase{"no", "yes", "no", false}));

// One system command with its starting state and expected result. The state field is compared only
// in rows that neither close nor go to the tray; in the Close and CloseToTray rows it is not
// looked at.
struct SysCommandCase {
    const char* name;
    const char* maximized;    // the stored state the window starts in
    const char* closeToTray;
    TfrmOrvexBrowser::SysCommand command;
    Qt::WindowState state;    // the state it ends in, while it is not closed
    bool inTray;
    bool closed;
    const char* maximizedKey;  // what the settings hold afterwards; nullptr once they are closed
};

// GoogleTest finds this overload through the type's namespace and prints the row's name in
// failures instead of its raw bytes. It must stay in the same namespace as SysCommandCase.
void PrintTo(const SysCommandCase& c, std::ostream* os) { *os << c.name; }

class MainWindowSysCommand : public MainWindowFixture, public ::testing::WithParamInterface<SysCommandCase> {};

TEST_P(MainWindowSysCommand, SystemButtonsChangeTheWindowAndItsStoredState)
{
    const SysCommandCase c = GetParam();
    writeSettingsFile(QByteArray("[Orvex Browser Settings]\r\nEnableTrayIcon=yes\r\nMinimizeToTray=no\r\n"
                                 "ShowInTaskBar=yes\r\nMaximized=") +
                      c.maximized + "\r\nCloseToTray=" + c.closeToTray + "\r\n\r\n");
    TfrmOrvexBrowser& w = start();
    QSignalSpy accepted(&w, &TfrmOrvexBrowser::closeAccepted);
    w.WMSysCommand(c.command);
    // The window system may report a new state only after some events, so the state is polled.
    // Closed and tray rows skip this, as they have no visible state to reach.
    if (!c.closed && !c.inTray)
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.windowState() == c.state; }, 2000)) << w.windowState();
    // Whatever the command queued (a minimised window going to the tray) has run by the time a
    // later zero timer fires.
    bool later = false;
    QTimer::singleShot(0, [&] { later = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later; }, 2000));
    EXPECT_EQ(accepted.count(), c.closed ? 1 : 0);
    EXPECT_EQ(w.inTray(), c.inTray);
    EXPECT_EQ(w.isVisible(), !c.closed && !c.inTray);
    if (!c.closed && !c.inTray)
        EXPECT_EQ(w.windowState(), c.state);
    // A null maximizedKey marks the row that closes. The store is shut by then, so the file is
    // checked for the finished close instead of asking ReadSetting.
    if (c.maximizedKey)
        EXPECT_EQ(ReadSetting("Maximized"), c.maximizedKey);
    else
        EXPECT_EQ(fileValue("ProperlyClosed"), "yes");
}

using SC = TfrmOrvexBrowser::SysCommand;
// Minimising leaves the stored "no" alone, and hiding a maximised window to the tray keeps its
// "yes". The row names become test names, so each must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, MainWindowSysCommand,
    ::testing::Values(SysCommandCase{"Maximize", "no", "no", SC::Maximize, Qt::WindowMaximized, false, false, "yes"},
                      SysCommandCase{"Minimize", "no", "no", SC::Minimize, Qt::WindowMinimized, false, false, "no"},
                      SysCommandCase{"Restore", "yes", "no", SC::Restore, Qt::WindowNoState, false, false, "no"},
                      SysCommandCase{"Close", "no", "no", SC::Close, Qt::WindowNoState, false, true, nullptr},
                      SysCommandCase{"CloseToTray", "yes", "yes", SC::Close, Qt::WindowMaximized, true, false, "yes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowLifecycle, WindowInTrayComesBackWhenTheNotificationAreaGoes)
{
    TfrmOrvexBrowser& w = start();
    w.tray().HideToTray();
    ASSERT_TRUE(w.inTray());
    trayAvailable = false;
    // The test calls nothing on the window after the area goes. The window has to notice the
    // change by itself while events run, and gets up to five seconds for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.inTray(); }, 5000));
    EXPECT_TRUE(w.isVisible());
    // With no notification area, hiding to it is refused.
    w.tray().HideToTray();
    EXPECT_FALSE(w.inTray());
}

TEST_F(MainWindowLifecycle, TextsHandedOverDuringStartUpOpenAfterTheCommandLine)
{
    ctx.commandLine.parameters = QStringList{"first", "page"};
    // create() returns before start-up has run, which start() would not allow. That gap is what
    // lets the three texts arrive early.
    TfrmOrvexBrowser& w = create();
    // Start-up has not run yet: these are queued.
    w.WMCopyData("second");
    w.WMCopyData("");
    w.WMCopyData("third");
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.startupComplete(); }, 10000));
    // The two command line parameters are joined by a space into one text and open first. The
    // empty text in the queue opens nothing, so four inputs give three entries in their order of
    // arrival.
    EXPECT_EQ(opened, (QStringList{"first page", "second", "third"}));
    EXPECT_FALSE(ctx.pendingUrls.has_value());
    // Afterwards a text opens at once; an empty one only brings the window back from the tray.
    w.WMCopyData("fourth");
    EXPECT_EQ(opened.last(), "fourth");
    w.tray().HideToTray();
    w.WMCopyData("");
    EXPECT_FALSE(w.inTray());
    EXPECT_EQ(opened.size(), 4);
}

// Each bound is judged alone. Left is one pixel past its limit: on a screen 800 wide, 701 exceeds
// 700 and becomes 80. Width 250 is under 300 and becomes 640. Top and Height are in range and
// survive. Maximized=no is needed so that position and size show the normal bounds.
TEST_F(MainWindowLifecycle, StoredBoundsOutsideTheirLimitsFallBackOneAtATime)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    writeSettingsFile(QString("[Orvex Browser Settings]\r\nMaximized=no\r\nLeft=%1\r\nTop=50\r\nWidth=250\r\n"
                              "Height=400\r\n\r\n")
                          .arg(screen.width() - 99)
                          .toLatin1());
    TfrmOrvexBrowser& w = start();
    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(w.pos().x(), screen.width() / 10);  // Left beyond the right edge minus 100
    EXPECT_EQ(w.pos().y(), 50);
    EXPECT_EQ(w.width(), screen.width() - 2 * (screen.width() / 10));  // Width below 300
    EXPECT_EQ(w.height(), 400);
}

TEST_F(MainWindowLifecycle, MaximiseAndRestoreWriteTheStateAndOnlyNormalBounds)
{
    writeSettingsFile("[Orvex Browser Settings]\r\nMaximized=no\r\nLeft=40\r\nTop=30\r\nWidth=700\r\nHeight=500\r\n\r\n");
    TfrmOrvexBrowser& w = start();
    w.move(60, 70);
    // The move has to arrive before the maximise, since the bounds stored then are the normal ones
    // of that moment: 60 and 70, not the 40 and 30 from the file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.pos() == QPoint(60, 70); }, kWait));
    w.WMSysCommand(TfrmOrvexBrowser::SysCommand::Maximize);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isMaximized(); }, 2000));
    EXPECT_EQ(ReadSetting("Maximized"), "yes");
    EXPECT_EQ(ReadSetting("Left"), "60");
    EXPECT_EQ(ReadSetting("Top"), "70");
    EXPECT_EQ(ReadSetting("Width"), "700");

    // Minimising the maximised window writes no bounds.
    WriteSetting("Left", "41");
    w.WMSysCommand(TfrmOrvexBrowser::SysCommand::Minimize);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isMinimized(); }, kWait));
    ASSERT_TRUE(waitForPostedWork());
    // 41 serves as a marker. The window's own normal Left is 60, so writing bounds on minimising
    // would have replaced it.
    EXPECT_EQ(ReadSetting("Left"), "41");
    w.WMSysCommand(TfrmOrvexBrowser::SysCommand::Maximize);
    // Qt's window states are flags, and a window can be maximised and minimised at once. Testing
    // isMaximized() alone could pass while the window is still minimised.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isMaximized() && !w.isMinimized(); }, kWait));
    w.WMSysCommand(TfrmOrvexBrowser::SysCommand::Restore);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isMaximized(); }, 2000));
    EXPECT_EQ(ReadSetting("Maximized"), "no");
}

TEST_F(MainWindowLifecycle, SecurityLevelPicksThePictureAndItsHint)
{
    TfrmOrvexBrowser& w = start();
    StatusBar* bar = w.tbtStatus();
    const struct {
        int level;
        bool unsecure, secure;
        const char* hint;
    } cases[] = {
        {-1, false, false, nullptr},
        {0, true, false, nullptr},
        {3, false, true, "You are browsing a 40 bit SSL secured web site."},
        {4, false, true, "You are browsing a 56 bit SSL secured web site."},
        {6, false, true, "You are browsing a 128 bit SSL secured web site."},
        {1, false, true, "You are browsing a secure web site."},
        {5, false, true, "You are browsing a secure web site."},
    };
    // One window serves all rows in turn, so each level must also undo the last: going from 0 to 3
    // hides the unsecure picture again. Levels 1 and 5 share the general hint, and a null hint
    // leaves the tooltip unchecked.
    for (const auto& c : cases) {
        w.ShowSecurityLevel(c.level);
        EXPECT_EQ(!bar->ImgUnSecure->isHidden(), c.unsecure) << c.level;
        EXPECT_EQ(!bar->ImgSecure->isHidden(), c.secure) << c.level;
        if (c.hint)
            EXPECT_EQ(bar->ImgSecure->toolTip(), c.hint) << c.level;
    }
}

TEST_F(MainWindowLifecycle, StatusBarPiecesAndTheirDoubleClicks)
{
    writeSettingsFile("[Orvex Browser Settings]\r\nKPPlaySound=YES\r\n\r\n");
    TfrmOrvexBrowser& w = start();
    StatusBar* bar = w.tbtStatus();
    for (const char* name : {"fpStatusText", "fpConnection", "fpSecure", "fpStopper", "WBGauge", "ImgOnline",
                             "ImgVolume", "ImgMute"})
        EXPECT_NE(bar->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(bar->ImgOnline->toolTip(), "Orvex Browser is currently working online.");
    // Only the exact "yes" plays the sound.
    EXPECT_TRUE(bar->ImgVolume->isHidden());
    EXPECT_FALSE(bar->ImgMute->isHidden());
    EXPECT_TRUE(bar->fpStopperText->font().bold());

    // The double click sets the counter back to zero, and the trailing space belongs to the text
    // on both sides. The bar itself stays visible.
    bar->setStopperText("7 ");
    QTest::mouseDClick(bar->fpStopperText, Qt::LeftButton);
    EXPECT_EQ(bar->stopperText(), "0 ");
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(MainWindowLifecycle, TrayMenuHoldsItsCommandsInOrder)
{
    TfrmOrvexBrowser& w = start();
    QStringList names;
    // Separators become "-", so the comparison covers the grouping as well as the order.
    for (QAction* a : w.tray().menu()->actions())
        names << (a->isSeparator() ? "-" : a->objectName());
    EXPECT_EQ(names, (QStringList{"actShowHide", "-", "actCloseAll", "actRefreshAll", "actOffline", "-", "actBlock",
                                  "actAllowPictures", "actAllowFlash", "actAllowSounds", "actAllowVideos", "-",
                                  "actOBrowserOptions", "actCustomizeTrayIcon", "-", "actAbout", "-",
                                  "actSaveExit", "actExit"}));
    EXPECT_EQ(w.commands()["actShowHide"]->text(), "Show / Hide Orvex Browser");
    EXPECT_EQ(w.tray().icon()->toolTip(), "Orvex Browser");
    w.commands().runUpdates();
    EXPECT_TRUE(w.commands()["actOBrowserOptions"]->isEnabled());
    EXPECT_TRUE(w.commands()["actCustomizeTrayIcon"]->isEnabled());
    EXPECT_TRUE(w.commands()["actExit"]->isEnabled());
}

// The dialog asks the callback at each click, and the lambda refers to the local flag. Changing
// the flag therefore turns the same dialog from a splash that ignores clicks into a box that
// accepts and closes.
TEST_F(MainWindowLifecycle, SplashIgnoresClicksWhileStartingAndTheAboutBoxClosesOnOne)
{
    bool starting = true;
    TfrmAbout splash([&] { return starting; });
    splash.show();
    QTest::mouseClick(splash.Image, Qt::LeftButton);
    EXPECT_TRUE(splash.isVisible());
    starting = false;
    QTest::mouseClick(splash.Image, Qt::LeftButton);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.result(), QDialog::Accepted);
    EXPECT_EQ(splash.lblVersion->text(), "Version: 8.02 build 001");
    // The version label ends 20 pixels from the right edge, at x 380 of 400, whatever the width of
    // its text.
    EXPECT_EQ(splash.width() - (splash.lblVersion->x() + splash.lblVersion->width()), 20);
    EXPECT_EQ(splash.size(), QSize(400, 300));
}

// The second timer fires only if the event loop survived the first. Qt does not catch exceptions
// thrown by handlers, so the application has to stop them around event delivery.
TEST_F(MainWindowLifecycle, ExceptionInAHandlerEndsOnlyThatHandler)
{
    bool after = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("handler failed"); });
    QTimer::singleShot(5, [&] { after = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return after; }, 2000));
}

TEST(WindowTimers, EnablingARunningTimerKeepsItsInterval)
{
    QTimer timer;
    timer.setSingleShot(true);
    // A coarse timer may be off by five per cent, 500 ms here, which would drown the 50 ms this
    // test measures.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10000);
    EnableTimer(&timer);
    // Once it has run a while, enabling it again must not start it afresh.
    ASSERT_TRUE(QTest::qWaitFor([&] { return timer.remainingTime() <= 9950; }, kWait));
    // A plain start() would begin the interval again and put the remaining time back near 10000,
    // above the limit checked next.
    EnableTimer(&timer);
    EXPECT_LE(timer.remainingTime(), 9950);
}
