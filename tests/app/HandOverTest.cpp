// Two real processes: a running first instance and later starts of the program.
#include "platform/FileRegistry.h"
#include "platform/SingleInstance.h"
#include "support/ProgramRun.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // A later hand-over must arrive; by then a text from the switch would have come first.
    EXPECT_EQ(runToEnd(home, {"later"}), 0);
    EXPECT_TRUE(first.waitForLine("OPEN:later", 10000));
    EXPECT_EQ(first.linesStartingWith("OPEN:"), QStringList{"later"});
}

namespace {
struct Told {
    int exitCode = -1;
    QByteArray out, err;
};
// A start with no display at all: no platform is chosen and there is no X server to reach.
Told runWithoutDisplay(const ProgramHome& home, const QStringList& args)
{
    QProcessEnvironment env = home.environment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(OrvexBinary(), args);
    Told told;
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return told;
    }
    told.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    told.out = p.readAllStandardOutput();
    told.err = p.readAllStandardError();
    return told;
}
}  // namespace

TEST(HandOver, HelpVersionAndUnknownSwitchesAnswerWithoutADisplayAndNeverReachTheRunningInstance)
{
    ProgramHome home;
    for (int withInstance = 0; withInstance < 2; ++withInstance) {
        std::unique_ptr<ProgramRun> first;
        if (withInstance) {
            first = std::make_unique<ProgramRun>(home, InstanceHostBinary(), QStringList{});
            ASSERT_TRUE(first->waitForLine("READY"));
        }
        const Told help = runWithoutDisplay(home, {"--help"});
        EXPECT_EQ(help.exitCode, 0) << help.err.constData();
        EXPECT_TRUE(help.out.startsWith("Usage: orvex ")) << help.out.constData();
        EXPECT_TRUE(help.out.contains("--version"));
        const Told version = runWithoutDisplay(home, {"--version"});
        EXPECT_EQ(version.exitCode, 0) << version.err.constData();
        EXPECT_EQ(version.out, "Orvex Browser 8.02 build 001\n");
        const Told unknown = runWithoutDisplay(home, {"--no-such-switch", "http://x/"});
        EXPECT_EQ(unknown.exitCode, 2);
        EXPECT_TRUE(unknown.out.isEmpty());
        EXPECT_TRUE(unknown.err.contains("--no-such-switch")) << unknown.err.constData();
        EXPECT_TRUE(unknown.err.contains("Usage: orvex ")) << unknown.err.constData();
        if (first) {
            // A later hand-over must arrive; a text from a switch would have come before it.
            EXPECT_EQ(runToEnd(home, {"later"}), 0);
            EXPECT_TRUE(first->waitForLine("OPEN:later", 10000));
            EXPECT_EQ(first->linesStartingWith("OPEN:"), QStringList{"later"});
        }
    }
}

TEST(HandOver, AStartThatPlaysNothingLeavesTheSoundSystemAlone)
{
    ProgramHome home;
    ProgramRun run(home, InstanceHostBinary(), {});
    ASSERT_TRUE(run.waitForLine("READY"));
    run.send("EXIT");
    ASSERT_TRUE(run.waitForExit());
    const QByteArray err = run.process().readAllStandardError();
    for (const char* word : {"PulseAudio", "pa_context", "audio device", "ALSA"})
        EXPECT_FALSE(err.contains(word)) << word << " in:\n" << err.constData();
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

namespace {
// No runtime folder, and the fallback places in folders of the test's own.
QProcessEnvironment WithoutRuntimeFolder(const QString& temp, const QString& cache)
{
    QProcessEnvironment env;
    env.insert("XDG_RUNTIME_DIR", "");
    env.insert("TMPDIR", temp);
    env.insert("XDG_CACHE_HOME", cache);
    return env;
}

QString UserName()
{
    return QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
}

bool noticeSays(ProgramRun& run, const char* part)
{
    for (const QString& notice : run.linesStartingWith("NOTICE:"))
        if (notice.contains(QLatin1String(part)))
            return true;
    return false;
}
}  // namespace

TEST(HandOver, FoldersAnotherUserMadeAtTheFallbackPlacesDoNotStopTheStart)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making folders owned by another user needs root";
    ProgramHome home;
    QTemporaryDir places;
    const QString temp = places.path() + "/tmp";
    const QString cache = places.path() + "/cache";
    QDir().mkpath(temp);
    QDir().mkpath(cache);
    for (const QString& folder : {temp + "/runtime-" + UserName(), temp + "/OrvexBrowser-" + QString::number(geteuid())}) {
        ASSERT_EQ(mkdir(QFile::encodeName(folder).constData(), 0700), 0);
        ASSERT_EQ(chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    }
    const QProcessEnvironment env = WithoutRuntimeFolder(temp, cache);

    ProgramRun first(home, InstanceHostBinary(), {}, env);
    ASSERT_TRUE(first.waitForLine("READY"));
    EXPECT_TRUE(first.linesStartingWith("NOTICE:").isEmpty());
    // Later starts reach it through its private folder in the cache folder.
    ProgramRun later(home, OrvexBinary(), {"second"}, env);
    ASSERT_TRUE(later.waitForExit(20000));
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_TRUE(first.waitForLine("OPEN:second", 10000));
    EXPECT_TRUE(SingleInstance::isPrivateFolder(cache + "/OrvexBrowser-" + QSysInfo::machineHostName()));
}

TEST(HandOver, WithoutAnyPrivatePlaceTheStartRunsOnItsOwnAndSaysSo)
{
    ProgramHome home;
    QTemporaryDir places;
    const QString temp = places.path() + "/tmp";
    QDir().mkpath(temp);
    // Every place is taken by a file; the cache folder cannot be made.
    const QString cache = places.path() + "/cache-file";
    for (const QString& file : {temp + "/runtime-" + UserName(), temp + "/OrvexBrowser-" + QString::number(geteuid()), cache}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ProgramRun first(home, InstanceHostBinary(), {"own"}, WithoutRuntimeFolder(temp, cache));
    ASSERT_TRUE(first.waitForLine("READY"));
    EXPECT_TRUE(first.waitForLine("OPEN:own"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return noticeSays(first, "runs on its own"); }, 10000))
        << first.lines().join("\n").toStdString();
}

TEST(HandOver, ARunningInstanceThatDoesNotAnswerIsReportedAndTheStartFails)
{
    ProgramHome home;
    // This test holds the marker in the program's runtime folder and never answers.
    SingleInstance silent(home.environment().value("XDG_RUNTIME_DIR"));
    ASSERT_TRUE(silent.claim());
    ProgramRun later(home, InstanceHostBinary(), {"lost?"});
    ASSERT_TRUE(later.waitForExit(40000));
    EXPECT_EQ(later.exitCode(), 1);
    EXPECT_TRUE(noticeSays(later, "does not answer")) << later.lines().join("\n").toStdString();
    EXPECT_FALSE(later.lines().contains("READY"));

    // Once it is gone, the next start is the first instance.
    silent.release();
    ProgramRun next(home, InstanceHostBinary(), {});
    ASSERT_TRUE(next.waitForLine("READY"));
    next.send("EXIT");
    ASSERT_TRUE(next.waitForExit());
}
