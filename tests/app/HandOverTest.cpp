// Two real processes: a running first instance and later starts of the program.
#include "platform/FileRegistry.h"
#include "support/ProgramRun.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A settings file is whole when it starts with its section and every line ends with CR LF.
bool settingsFileWhole(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return true;  // not written yet
    if (!bytes.startsWith("[Orvex Browser Settings]\r\n") || !bytes.endsWith("\r\n\r\n"))
        return false;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
    return bytes.contains("\r\nVersionInfo=");
}

int runToEnd(const ProgramHome& home, const QStringList& args)
{
    ProgramRun later(home, OrvexBinary(), args);
    if (!later.waitForExit(20000))
        return -1;
    return later.exitCode();
}
}  // namespace

TEST(HandOver, ASecondStartHandsItsTextToTheFirstAndEnds)
{
    ProgramHome home;
    ProgramRun first(home, InstanceHostBinary(), {});
    ASSERT_TRUE(first.waitForLine("READY"));

    EXPECT_EQ(runToEnd(home, {"127.0.0.1:8080/page.html", "more"}), 0);
    EXPECT_TRUE(first.waitForLine("OPEN:127.0.0.1:8080/page.html more", 10000));

    // Without arguments the window only comes forward: nothing opens.
    EXPECT_EQ(runToEnd(home, {}), 0);
    EXPECT_EQ(runToEnd(home, {"last"}), 0);
    EXPECT_TRUE(first.waitForLine("OPEN:last", 10000));
    EXPECT_EQ(first.linesStartingWith("OPEN:"), (QStringList{"127.0.0.1:8080/page.html more", "last"}));
}

TEST(HandOver, TextsArrivingDuringStartUpOpenInOrderAfterTheCommandLine)
{
    ProgramHome home;
    QProcessEnvironment slow;
    slow.insert("ORVEX_HOST_HOLD_MS", "6000");
    ProgramRun first(home, InstanceHostBinary(), {"own"}, slow);
    ASSERT_TRUE(first.waitForLine("OPEN:own"));
    EXPECT_EQ(runToEnd(home, {"second"}), 0);
    EXPECT_EQ(runToEnd(home, {"third"}), 0);
    ASSERT_TRUE(first.waitForLine("READY"));
    EXPECT_EQ(first.linesStartingWith("OPEN:"), (QStringList{"own", "second", "third"}));
}

TEST(HandOver, HomepageSwitchSetsTheStartPageAndEndsEvenWhileAnotherRuns)
{
    ProgramHome home;
    ProgramRun first(home, InstanceHostBinary(), {});
    ASSERT_TRUE(first.waitForLine("READY"));
    EXPECT_EQ(runToEnd(home, {"-homepage", "http://start.example/"}), 0);
    EXPECT_EQ(FileRegistry(home.registryFile())
                  .readString("HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main", "Start Page")
                  .value_or(QString()),
              "http://start.example/");
    QTest::qWait(300);
    EXPECT_TRUE(first.linesStartingWith("OPEN:").isEmpty());
}

TEST(HandOver, KilledProgramKeepsTheLastFlushAndTheNextStartTakesOver)
{
    ProgramHome home;
    {
        ProgramRun run(home, InstanceHostBinary(), {});
        ASSERT_TRUE(run.waitForLine("READY"));
        const QByteArray flushed = readFile(home.settingsFile());
        EXPECT_TRUE(flushed.startsWith("[Orvex Browser Settings]\r\n"));
        EXPECT_TRUE(flushed.contains("\r\nProperlyClosed=no\r\n"));
        EXPECT_TRUE(flushed.contains("\r\nVersionInfo=8.02 build 001\r\n"));
        EXPECT_TRUE(flushed.contains("\r\nMaximized=yes\r\n"));
        run.send("RESTORE");  // writes Maximized=no, in memory only
        ASSERT_TRUE(run.waitForLine("RESTORED"));
        run.killHard();
        EXPECT_EQ(readFile(home.settingsFile()), flushed);
    }
    // The lock of the killed instance is stale: this start is a first instance, and exits cleanly.
    ProgramRun again(home, InstanceHostBinary(), {});
    ASSERT_TRUE(again.waitForLine("READY"));
    again.send("EXIT");
    ASSERT_TRUE(again.waitForExit());
    EXPECT_EQ(again.exitCode(), 0);
    EXPECT_TRUE(readFile(home.settingsFile()).contains("\r\nProperlyClosed=yes\r\n"));
}

TEST(HandOver, KillingAtRandomMomentsNeverLeavesATornSettingsFile)
{
    ProgramHome home;
    QRandomGenerator random(20261220);
    for (int i = 0; i < 12; ++i) {
        ProgramRun run(home, InstanceHostBinary(), {});
        QTest::qWait(int(random.bounded(50, 900)));
        run.killHard();
        EXPECT_TRUE(settingsFileWhole(readFile(home.settingsFile()))) << "after kill " << i;
    }
}
