// The main window's typed options: each key read with its form, the missing ones written back in
// the load order.
#include "app/SettingsStore.h"
#include "mainwindow/MainWindowOptions.h"
#include "support/TempProfile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class MainWindowOptionsLoad : public ::testing::Test {
protected:
    void TearDown() override { CloseSettings(); }

    MainWindowOptions load(const QByteArray& lines)
    {
        QFile f(profile.settingsFile());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Orvex Browser Settings]\r\n" + lines + "\r\n");
        f.close();
        OpenSettings(profile.settingsFile());
        MainWindowOptions options;
        options.load();
        return options;
    }

    TempProfile profile;
};

TEST_F(MainWindowOptionsLoad, OnlyTheExactYesIsOnAndANumberMustBeDecimal)
{
    const MainWindowOptions o = load("EnableTrayIcon=YES\r\nCloseToTray=yes\r\nOButton1=no\r\n"
                                     "StartupMode=two\r\nEnableBFGestures=yes \r\n");
    EXPECT_FALSE(o.trayIcon);
    EXPECT_TRUE(o.closeToTray);
    EXPECT_FALSE(o.goButton);
    EXPECT_FALSE(o.backForwardGestures);
    // A value that is not a number is replaced by the default, which applies.
    EXPECT_EQ(o.startupMode, 0);
    EXPECT_EQ(ReadSetting("StartupMode"), "0");
    // Missing keys take their defaults.
    EXPECT_TRUE(o.showInTaskBar);
    EXPECT_FALSE(o.minimizeToTray);
    EXPECT_TRUE(o.openAllHome);
}

TEST_F(MainWindowOptionsLoad, MissingKeysAreWrittenInTheLoadOrder)
{
    load("");
    FlushSettings();
    QFile f(profile.settingsFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    qsizetype last = -1;
    QStringList seen;
    for (const QString& key : MainWindowOptions::loadOrder()) {
        if (seen.contains(key))
            continue;  // a key read again keeps its first place
        seen << key;
        const qsizetype at = file.indexOf("\r\n" + key.toLatin1() + "=");
        ASSERT_GE(at, 0) << key.toStdString();
        EXPECT_GT(at, last) << key.toStdString();
        last = at;
    }
}

}  // namespace
