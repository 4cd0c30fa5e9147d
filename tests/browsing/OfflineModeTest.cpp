// Working offline, the engine's options and "Internet Options..." through the main window with
// the scripted engine.
#include "support/MainWindowFixture.h"
#include "support/RecordingEngineControls.h"

#include "app/AccessKeys.h"
#include "app/CommandTable.h"
#include "browsing/EngineOptions.h"
#include "browsing/OfflineMode.h"
#include "mainwindow/MenuBar.h"
#include "mainwindow/StatusBar.h"
#include "mainwindow/WindowTray.h"
#include "platform/Registry.h"
#include "platform/UserAgentToken.h"

#include <QLabel>
#include <QMenu>

class OfflineModeFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ctx.engineControls = &controls;
    }
    void startWith(const QByteArray& lines = {})
    {
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n" + lines + "\r\n");
        start();
        window->commands().runUpdates();
    }
    QAction* offline() const { return window->commands()["actOffline"]; }
    // The status bar shows exactly one of the two pictures.
    bool showsOffline() const
    {
        StatusBar* bar = window->tbtStatus();
        EXPECT_NE(bar->ImgOnline->isHidden(), bar->ImgOffline->isHidden());
        return !bar->ImgOffline->isHidden();
    }

    RecordingEngineControls controls;
};

TEST_F(OfflineModeFixture, WorkOfflineTwiceReturnsOnlineAndThePicturesFollow)
{
    startWith();
    ASSERT_TRUE(offline()->isEnabled());
    EXPECT_FALSE(offline()->isChecked());
    EXPECT_FALSE(showsOffline());
    EXPECT_FALSE(controls.offline);

    offline()->trigger();
    EXPECT_TRUE(window->offlineMode().IsWorkingOffline());
    EXPECT_TRUE(controls.offline);
    EXPECT_TRUE(offline()->isChecked());
    EXPECT_TRUE(showsOffline());
    EXPECT_EQ(window->tbtStatus()->ImgOffline->toolTip(), "Orvex Browser is currently working offline.");
    EXPECT_EQ(ReadSetting("WorkOffline"), "yes");
    // The idle update keeps the mark as the state says.
    window->commands().runUpdates();
    EXPECT_TRUE(offline()->isChecked());

    // A double click on the picture runs the command.
    QTest::mouseDClick(window->tbtStatus()->ImgOffline, Qt::LeftButton);
    EXPECT_FALSE(controls.offline);
    EXPECT_FALSE(offline()->isChecked());
    EXPECT_FALSE(showsOffline());
    EXPECT_EQ(ReadSetting("WorkOffline"), "no");
}

TEST_F(OfflineModeFixture, TheNextStartBeginsOfflineAsTheLastRunEnded)
{
    startWith();
    offline()->trigger();
    window->commands()["actExit"]->trigger();
    EXPECT_EQ(fileValue("WorkOffline"), "yes");
    window.reset();
    CloseSettings();

    controls = RecordingEngineControls();
    create();
    EXPECT_TRUE(controls.offline);
    EXPECT_EQ(controls.log.first(), "offline:1");
    EXPECT_TRUE(showsOffline());
    window->commands().runUpdates();
    EXPECT_TRUE(offline()->isChecked());
}

TEST_F(OfflineModeFixture, AStoredValueOtherThanYesStartsOnline)
{
    startWith("WorkOffline=Yes\r\n");
    EXPECT_FALSE(controls.offline);
    EXPECT_FALSE(showsOffline());
}

TEST_F(OfflineModeFixture, WorkOfflineStandsInTheFileMenuAndTheTrayMenu)
{
    startWith();
    EXPECT_TRUE(window->tbtMainMenu()->menu("mFile")->actions().contains(offline()));
    EXPECT_TRUE(window->tray().menu()->actions().contains(offline()));
    EXPECT_EQ(CommandCaption(*offline()), "Work Offline");
}

TEST_F(OfflineModeFixture, StartUpAddsTheUserAgentTokenOnceAndTurnsTheScriptDebuggerOff)
{
    startWith();
    EXPECT_EQ(controls.log.filter("token:"), QStringList{QStringLiteral("token:%1").arg(kUserAgentToken)});
    EXPECT_TRUE(controls.userAgent().contains("; Orvex Browser [orvex-browser.org])"));
    EXPECT_EQ(registry->readString(RegistryKey::EngineMain, "Disable Script Debugger"), QString("yes"));
}

TEST_F(OfflineModeFixture, InternetOptionsStandsAfterTheProgramsOptionsInTheToolsMenu)
{
    startWith();
    QAction* command = window->commands()["actInternetOptions"];
    ASSERT_TRUE(command->isEnabled());
    EXPECT_EQ(CommandCaption(*command), "Internet Options...");
    QList<QAction*> tools = window->tbtMainMenu()->menu("mTools")->actions();
    ASSERT_TRUE(tools.contains(command));
    EXPECT_EQ(tools.indexOf(command), tools.indexOf(window->commands()["actOBrowserOptions"]) + 1);
}
