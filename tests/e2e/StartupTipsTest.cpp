// The real program shows the tips at the first start of this version, over its window and
// without holding up its start-up, and not at a later start once they were turned off.
#include "support/FileBytes.h"
#include "support/ProgramRun.h"
#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

bool waitForLine(ProgramRun& run, const QString& line)
{
    return QTest::qWaitFor([&] { return run.lines().contains(line); }, kWait);
}

TEST(StartupTips, ShownAtTheFirstStartAndNotOnceTurnedOff)
{
    ProgramHome home;
    QProcessEnvironment env;
    env.insert("ORVEX_HOST_STARTUP_WINDOWS", "1");
    {
        ProgramRun first(home, InstanceHostBinary(), {}, env);
        ASSERT_TRUE(waitForLine(first, "READY"));
        EXPECT_TRUE(waitForLine(first, "DIALOG:TfrmTips:Most Useful Tips"));
        first.send("EXIT");
        EXPECT_TRUE(QTest::qWaitFor([&] { return first.process().state() == QProcess::NotRunning; }, kWait));
    }
    QFile settings(home.settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray written = settings.readAll();
    settings.close();
    EXPECT_TRUE(written.contains("\r\nTipVersion=2.0\r\n"));
    EXPECT_TRUE(written.contains("\r\nLastTip=0\r\n"));

    // Turned off, as the tips window's check box does.
    QByteArray off = written;
    off.replace("\r\nShowTips=yes\r\n", "\r\nShowTips=no\r\n");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(off);
    settings.close();
    ProgramRun second(home, InstanceHostBinary(), {}, env);
    ASSERT_TRUE(waitForLine(second, "READY"));
    // The dialog watcher looks every 20 ms: a page loaded after READY comes later than a window
    // the start-up opened would have been told.
    const QString page = home.profileFolder() + "after-start.html";
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>After</title></head><body>after</body></html>");
    file.close();
    second.send("OPEN " + page.toUtf8());
    ASSERT_TRUE(waitForLine(second, "LOADED:1"));
    EXPECT_TRUE(second.linesStartingWith("DIALOG:").isEmpty()) << second.lines().join('\n').toStdString();
    second.send("EXIT");
}

}  // namespace
