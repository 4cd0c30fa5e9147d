// The bars of other makers' toolbars on a system where none of them is installed: what the
// window shows and keeps, and that a page becoming active binds nothing.
#include "mainwindow/InputFixture.h"

#include "app/CommandTable.h"
#include "mainwindow/HostedBars.h"
#include "mainwindow/MenuBar.h"
#include "mainwindow/WindowTray.h"

#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// What the bars and their commands show, to compare before and after something happens.
struct HostedLook {
    QStringList lines;
    bool operator==(const HostedLook&) const = default;
};

HostedLook lookOf(TfrmOrvexBrowser& w)
{
    w.commands().runUpdates();
    HostedLook look;
    for (const char* command : {"actRoboFormBar", "actGoogle", "actYahoo", "actUCmore", "actDLRoboForm"}) {
        QAction* a = w.commands()[command];
        look.lines << QStringLiteral("%1 visible %2 checked %3").arg(command).arg(a->isVisible()).arg(a->isChecked());
    }
    for (QToolBar* bar : w.hostedBars().bars())
        look.lines << QStringLiteral("%1 visible %2").arg(bar->objectName()).arg(bar->isVisible());
    for (const char* key : {"RoboFormBar", "GoogleBar", "YahooBar", "UCmoreToolBar"})
        look.lines << QStringLiteral("%1=%2").arg(key, SettingExists(key) ? ReadSetting(key) : "(none)");
    return look;
}

}  // namespace

class HostedToolbarsAbsent : public Input {
protected:
    void run(const char* command) { window->commands()[command]->trigger(); }
};

TEST_F(HostedToolbarsAbsent, AFirstStartShowsNoneOfTheBarsAndTheFormFillersOffersTheDownloadWhenAskedFor)
{
    open(1);
    HostedBars& hosted = window->hostedBars();
    for (HostedToolbar t : {HostedToolbar::Google, HostedToolbar::Yahoo, HostedToolbar::RoboForm, HostedToolbar::UCmore})
        EXPECT_FALSE(hosted.available(t));
    // None of the bars shows: not one offering a plug-in that cannot run here.
    for (QToolBar* bar : hosted.bars())
        EXPECT_FALSE(bar->isVisible()) << bar->objectName().toStdString();
    EXPECT_EQ(ReadSetting("RoboFormBar"), "no");

    // Google, Yahoo and UCmore are in neither the View menu nor the bars' menu; the form
    // filler's item is in both, unchecked.
    QMenu* view = window->tbtMainMenu()->menu("mView");
    ASSERT_NE(view, nullptr);
    window->commands().runUpdates();
    for (const char* command : {"actGoogle", "actYahoo", "actUCmore", "actRoboFormBar"}) {
        QAction* a = window->commands()[command];
        EXPECT_EQ(a->isVisible(), QByteArray(command) == "actRoboFormBar") << command;
        EXPECT_FALSE(a->isChecked()) << command;
        EXPECT_TRUE(view->actions().contains(a)) << command;
        EXPECT_TRUE(window->tbxBarMenu()->actions().contains(a)) << command;
    }
    // Their keys are read only where the toolbar is installed.
    for (const char* key : {"GoogleBar", "YahooBar", "UCmoreToolBar"})
        EXPECT_TRUE(fileValue(key).isNull()) << key;
    EXPECT_TRUE(window->commands()["actDLRoboForm"]->isVisible());
    EXPECT_TRUE(window->tbtMainMenu()->menu("mHelp")->actions().contains(window->commands()["actDLRoboForm"]));

    // Asked for, the form filler's bar holds the download button.
    run("actRoboFormBar");
    QToolBar* robo = hosted.bar(HostedToolbar::RoboForm);
    EXPECT_EQ(robo->objectName(), "tbtRoboForm");
    EXPECT_TRUE(robo->isVisible());
    auto* download = robo->findChild<QToolButton*>("btnDLRoboForm");
    ASSERT_NE(download, nullptr);
    EXPECT_TRUE(download->isVisible());
    EXPECT_EQ(download->text(), "Download RoboForm Form Filler Plug-in");
    EXPECT_EQ(ReadSetting("RoboFormBar"), "yes");
    window->commands().runUpdates();
    EXPECT_TRUE(window->commands()["actRoboFormBar"]->isChecked());
    run("actRoboFormBar");
    EXPECT_FALSE(robo->isVisible());
    EXPECT_EQ(ReadSetting("RoboFormBar"), "no");

    TfrmPage* made = nullptr;
    QObject::connect(&window->pages(), &PageManager::pageCreated, window.get(), [&](TfrmPage* p) { made = p; });
    run("actDLRoboForm");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(engineOf(made)->lastNavigated, HostedBars::kRoboFormDownload);
}

TEST_F(HostedToolbarsAbsent, TheFormFillerBarFollowsItsKeyAtLaterStarts)
{
    for (const bool shown : {true, false}) {
        open(1, shown ? "RoboFormBar=yes\r\n" : "RoboFormBar=no\r\n");
        EXPECT_EQ(window->hostedBars().bar(HostedToolbar::RoboForm)->isVisible(), shown);
        window->commands().runUpdates();
        EXPECT_EQ(window->commands()["actRoboFormBar"]->isChecked(), shown);
        EXPECT_TRUE(window->commands()["actDLRoboForm"]->isVisible());
        window.reset();
        CloseSettings();
    }
}

TEST_F(HostedToolbarsAbsent, APageBecomingActiveBindsNothingAndStopsTheTimer)
{
    open(2);
    auto* timer = window->findChild<QTimer*>("tmrPageActive");
    ASSERT_NE(timer, nullptr);
    HostedBars& hosted = window->hostedBars();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hosted.bandPage() == active(); }, 5000));
    EXPECT_FALSE(timer->isActive());
    const HostedLook before = lookOf(*window);

    // Another page comes to the front: 300 ms later the tick takes it as the band page and
    // stops; nothing else of the bars, their commands or their keys changes.
    run("actPreviousPage");
    TfrmPage* now = active();
    ASSERT_NE(hosted.bandPage(), now);
    EXPECT_TRUE(timer->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return hosted.bandPage() == now; }, 5000));
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(lookOf(*window).lines, before.lines);

    // Back from the tray the band page is forgotten, and the tick takes the active page again.
    window->tray().HideToTray();
    ASSERT_TRUE(window->inTray());
    window->tray().RestoreFromTray();
    EXPECT_EQ(hosted.bandPage(), nullptr);
    EXPECT_TRUE(timer->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return hosted.bandPage() == active(); }, 5000));
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(lookOf(*window).lines, before.lines);
}
