// The content switches through the main window with the scripted engine: the commands, their
// menu items and buttons, the mask every page gets, the settings file, the settings load and the
// Flash filter's registration.
#include "support/MainWindowFixture.h"
#include "support/PageWaits.h"
#include "support/RecordingEngineControls.h"

#include "app/CommandTable.h"
#include "browsing/ContentSwitches.h"
#include "mainwindow/MenuBar.h"
#include "mainwindow/Toolbars.h"
#include "mainwindow/WindowTray.h"
#include "pages/TfrmPage.h"
#include "platform/DownloadControl.h"

#include <QMenu>
#include <QToolButton>

#include <ostream>

namespace {
constexpr int kDefaultMask = 0x70;
constexpr int kAllOffMask = 0x40000780;
}  // namespace

class ContentSwitchesFixture : public MainWindowFixture {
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
    // A page that has shown an address.
    TfrmPage* openPage(const QString& address)
    {
        TfrmPage* page = window->pages().CreatePage(false, true);
        engineOf(page)->simulateLoad(address, address);
        engineOf(page)->log.clear();
        return page;
    }
    QAction* toolsItem(const char* name) const
    {
        for (QAction* a : window->tbtMainMenu()->menu("mTools")->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    }
    int mask() const { return window->contentSwitches().DownloadControlFlags(); }

    RecordingEngineControls controls;
};

// One switch of the mask, switched off and on again from its Tools menu item.
struct SwitchCase {
    const char* command;
    const char* key;
    int maskOff;  // the mask with this switch off and the others on
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.command; }

class MaskSwitches : public ContentSwitchesFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MaskSwitches, ChangeEveryPagesMaskAndTheFileButReloadNothing)
{
    const SwitchCase& c = GetParam();
    startWith();
    TfrmPage* shown = openPage("http://site.test/a");
    TfrmPage* blank = window->pages().CreatePage(false, false);
    ASSERT_EQ(engineOf(shown)->downloadControl(), kDefaultMask);

    QAction* item = toolsItem(c.command);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    ASSERT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(mask(), c.maskOff);
    for (TfrmPage* page : {shown, blank})
        EXPECT_EQ(engineOf(page)->downloadControl(), c.maskOff);
    EXPECT_EQ(window->pages().downloadControlFlags(), c.maskOff);
    EXPECT_EQ(ReadSetting(QString::fromLatin1(c.key)), "no");
    // A page made now takes the new mask while it is made.
    TfrmPage* later = window->pages().CreatePage(false, true);
    EXPECT_EQ(engineOf(later)->downloadControl(), c.maskOff);

    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(mask(), kDefaultMask);
    EXPECT_EQ(engineOf(shown)->downloadControl(), kDefaultMask);
    EXPECT_EQ(ReadSetting(QString::fromLatin1(c.key)), "yes");
    EXPECT_TRUE(engineOf(shown)->calls("refresh").isEmpty());
    EXPECT_FALSE(controls.log.contains("register"));

    // Off once more, and the file says so from the next flush point on.
    item->trigger();
    FlushSettings();
    EXPECT_EQ(fileValue(c.key), "no");
}

INSTANTIATE_TEST_SUITE_P(
    Switches, MaskSwitches,
    ::testing::Values(SwitchCase{"actAllowPictures", "ShowPictures", kDefaultMask & ~DLCTL_DLIMAGES},
                      SwitchCase{"actAllowVideos", "PlayVideos", kDefaultMask & ~DLCTL_VIDEOS},
                      SwitchCase{"actAllowSounds", "PlaySounds", kDefaultMask & ~DLCTL_BGSOUNDS},
                      // ActiveX adds its three flags together and takes all three away again.
                      SwitchCase{"actEnableActiveX", "EnableActiveX",
                                 kDefaultMask | DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS | DLCTL_SILENT},
                      SwitchCase{"actEnableScripts", "EnableScripts", kDefaultMask | DLCTL_NO_SCRIPTS},
                      SwitchCase{"actEnableJavaApplets", "EnableJavaApplets", kDefaultMask | DLCTL_NO_JAVA}));

TEST_F(ContentSwitchesFixture, FlashButtonRegistersTheFilterAndLeavesTheMask)
{
    startWith();
    ASSERT_FALSE(controls.flashRegistered);
    TfrmPage* shown = openPage("http://site.test/a");
    auto* flash = window->tbtButtons()->findChild<QToolButton*>("bFlash");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->text(), "Flash");
    ASSERT_TRUE(flash->isChecked());

    flash->click();
    EXPECT_TRUE(controls.flashRegistered);
    EXPECT_FALSE(flash->isChecked());
    EXPECT_FALSE(window->commands()["actAllowFlash"]->isChecked());
    EXPECT_EQ(ReadSetting("AllowFlash"), "no");
    EXPECT_EQ(mask(), kDefaultMask);
    EXPECT_TRUE(engineOf(shown)->calls("setDownloadControl").isEmpty());

    flash->click();
    EXPECT_FALSE(controls.flashRegistered);
    EXPECT_TRUE(flash->isChecked());
    EXPECT_EQ(ReadSetting("AllowFlash"), "yes");
    EXPECT_TRUE(engineOf(shown)->calls("refresh").isEmpty());
}

TEST_F(ContentSwitchesFixture, PicturesButtonAndTrayItemShareTheCommand)
{
    startWith();
    auto* pictures = window->tbtButtons()->findChild<QToolButton*>("bPictures");
    ASSERT_NE(pictures, nullptr);
    EXPECT_EQ(pictures->text(), "Pictures");
    pictures->click();
    EXPECT_EQ(mask(), kDefaultMask & ~DLCTL_DLIMAGES);
    QAction* trayItem = nullptr;
    for (QAction* a : window->tray().menu()->actions())
        if (a->objectName() == "actAllowPictures")
            trayItem = a;
    ASSERT_NE(trayItem, nullptr);
    EXPECT_FALSE(trayItem->isChecked());
    trayItem->trigger();
    EXPECT_TRUE(pictures->isChecked());
    EXPECT_EQ(mask(), kDefaultMask);
}

TEST_F(ContentSwitchesFixture, FreshSettingsAllowEverything)
{
    startWith();
    EXPECT_EQ(mask(), kDefaultMask);
    EXPECT_TRUE(window->pages().formsAutoComplete());
    EXPECT_FALSE(controls.flashRegistered);
    for (const char* name : {"actAllowPictures", "actAllowFlash", "actAllowSounds", "actAllowVideos", "actEnableActiveX",
                             "actEnableScripts", "actEnableJavaApplets"})
        EXPECT_TRUE(window->commands()[name]->isChecked()) << name;
    for (const char* key : {"ShowPictures", "PlayVideos", "PlaySounds", "EnableActiveX", "EnableScripts",
                            "EnableJavaApplets", "WebPageAutoComplete", "AllowFlash"})
        EXPECT_EQ(ReadSetting(QString::fromLatin1(key)), "yes") << key;
    TfrmPage* page = window->pages().CreatePage(false, true);
    EXPECT_EQ(engineOf(page)->downloadControl(), kDefaultMask);
    EXPECT_TRUE(engineOf(page)->formsAutoComplete());
}

// Values that are not the exact "yes" count as off, whatever they look like; a line that is no
// key at all leaves its key missing, which reads as the default.
struct GarbageCase {
    const char* name;
    QByteArray value;
};
void PrintTo(const GarbageCase& c, std::ostream* os) { *os << c.name; }

class GarbageSwitches : public ContentSwitchesFixture, public ::testing::WithParamInterface<GarbageCase> {};

TEST_P(GarbageSwitches, CountAsOff)
{
    QByteArray lines;
    for (const char* key : {"ShowPictures", "PlayVideos", "PlaySounds", "EnableActiveX", "EnableScripts",
                            "EnableJavaApplets", "WebPageAutoComplete", "AllowFlash"})
        lines += QByteArray(key) + "=" + GetParam().value + "\r\n";
    startWith(lines);
    EXPECT_EQ(mask(), kAllOffMask);
    EXPECT_FALSE(window->pages().formsAutoComplete());
    EXPECT_TRUE(controls.flashRegistered);
    EXPECT_FALSE(window->commands()["actAllowPictures"]->isChecked());
    TfrmPage* page = window->pages().CreatePage(false, true);
    EXPECT_EQ(engineOf(page)->downloadControl(), kAllOffMask);
    EXPECT_FALSE(engineOf(page)->formsAutoComplete());
    // A command sets its key right again.
    window->commands()["actAllowPictures"]->trigger();
    EXPECT_EQ(ReadSetting("ShowPictures"), "yes");
    EXPECT_EQ(mask(), kAllOffMask | DLCTL_DLIMAGES);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, GarbageSwitches,
    ::testing::Values(GarbageCase{"Capitalised", "Yes"}, GarbageCase{"Upper", "YES"}, GarbageCase{"One", "1"},
                      GarbageCase{"True", "true"}, GarbageCase{"No", "no"}, GarbageCase{"Empty", ""},
                      GarbageCase{"Trailing", "yes;"}, GarbageCase{"Quoted", "\"yes\""},
                      GarbageCase{"Control", QByteArray("y\x01" "es\x7f", 5)},
                      GarbageCase{"NotUtf8", "\xff\xfe\xc3"}, GarbageCase{"Long", QByteArray(70000, 'y')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentSwitchesFixture, LinesThatAreNoKeysLeaveTheDefaults)
{
    startWith("ShowPictures\r\n=no\r\nPlayVideos no\r\n\x01\x02\x03\r\n[Another]\r\nEnableScripts=no\r\n");
    EXPECT_EQ(mask(), kDefaultMask);
    EXPECT_FALSE(controls.flashRegistered);
}

TEST_F(ContentSwitchesFixture, ASettingsLoadWithChangesRefreshesThePagesThatHaveAnAddress)
{
    startWith();
    TfrmPage* site = openPage("http://site.test/a");
    TfrmPage* blank = openPage("about:blank");
    TfrmPage* never = window->pages().CreatePage(false, false);
    engineOf(never)->log.clear();

    // What the options dialog leaves behind when its OK is pressed.
    WriteSetting("EnableScripts", "no");
    WriteSetting("WebPageAutoComplete", "no");
    window->contentSwitches().LoadSettings();
    for (TfrmPage* page : {site, blank}) {
        EXPECT_EQ(engineOf(page)->calls("refresh").size(), 1);
        EXPECT_EQ(engineOf(page)->downloadControl(), kDefaultMask | DLCTL_NO_SCRIPTS);
        EXPECT_FALSE(engineOf(page)->formsAutoComplete());
    }
    EXPECT_TRUE(engineOf(never)->calls("refresh").isEmpty());
    EXPECT_EQ(engineOf(never)->downloadControl(), kDefaultMask | DLCTL_NO_SCRIPTS);
    EXPECT_FALSE(window->commands()["actEnableScripts"]->isChecked());

    // Nothing changed: nothing is reloaded.
    window->contentSwitches().LoadSettings();
    EXPECT_EQ(engineOf(site)->calls("refresh").size(), 1);

    // Only Flash changed: the filter follows, no page is reloaded.
    WriteSetting("AllowFlash", "no");
    window->contentSwitches().LoadSettings();
    EXPECT_TRUE(controls.flashRegistered);
    EXPECT_EQ(engineOf(site)->calls("refresh").size(), 1);
    // A load that keeps Flash forbidden keeps exactly one registration.
    window->contentSwitches().LoadSettings();
    EXPECT_TRUE(controls.flashRegistered);
    WriteSetting("AllowFlash", "yes");
    window->contentSwitches().LoadSettings();
    EXPECT_FALSE(controls.flashRegistered);
}

TEST_F(ContentSwitchesFixture, AcceptedCloseRemovesTheFilter)
{
    startWith("AllowFlash=no\r\n");
    ASSERT_TRUE(controls.flashRegistered);
    window->commands()["actExit"]->trigger();
    ASSERT_TRUE(window->shuttingDown());
    EXPECT_FALSE(controls.flashRegistered);
    EXPECT_EQ(controls.log.last(), "unregister");
}
