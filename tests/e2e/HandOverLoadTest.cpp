// A hundred later starts at the same moment, each with its own address, handed to one first
// instance of the real program: while it starts, while it runs, and after it was killed. Each
// address is opened once, judged by what the local server was asked for and by the pages open.
#include "support/HttpFixture.h"
#include "support/ProgramRun.h"
#include "support/QtPrinters.h"
#include "support/Waits.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {
constexpr int kLaterStarts = 100;
// A hundred pages loading on a loaded two-core machine take longer than one.
constexpr int kLoadsWait = 3 * kWait;

class HandOverLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i <= kLaterStarts; ++i)
            server.page(path(i), QStringLiteral("<html><head><title>Page %1</title></head><body>%1</body></html>").arg(i));
    }
    static QString path(int i) { return QStringLiteral("/p%1.html").arg(i); }
    QString url(int i) const { return server.url(path(i)).toString(); }

    // All pages of the engine's renderers in one process: a hundred pages stay light.
    QProcessEnvironment firstEnvironment() const
    {
        QProcessEnvironment env;
        env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--process-per-site");
        return env;
    }

    // Starts the later starts for addresses from..to one after another, without waiting.
    void startLater(const QString& program, int from, int to)
    {
        for (int i = from; i <= to; ++i)
            later.emplace(i, std::make_unique<ProgramRun>(home, program, QStringList{url(i)}, firstEnvironment(), false));
    }
    int running() const
    {
        int count = 0;
        for (const auto& [i, run] : later)
            count += run->process().state() != QProcess::NotRunning;
        return count;
    }
    // The later starts that did not end with exit code 0, with what they said.
    QStringList failedLater()
    {
        QStringList failed;
        for (const auto& [i, run] : later) {
            QProcess& process = run->process();
            if (process.state() != QProcess::NotRunning || process.exitStatus() != QProcess::NormalExit ||
                process.exitCode() != 0)
                failed << QStringLiteral("%1 (state %2, code %3): %4")
                              .arg(i)
                              .arg(int(process.state()))
                              .arg(process.exitCode())
                              .arg(QString::fromUtf8(process.readAllStandardError()).trimmed());
        }
        return failed;
    }

    QStringList pages(ProgramRun& run)
    {
        const int before = int(run.linesStartingWith("PAGES:").size());
        run.send("PAGES");
        if (!spinUntil([&] { return run.linesStartingWith("PAGES:").size() > before; }))
            return {"<no answer>"};
        const QString last = run.linesStartingWith("PAGES:").last();
        return last.isEmpty() ? QStringList() : last.split(' ');
    }

    // Every address from..to was opened once and asked for once; nothing else was opened.
    void expectEachOpenedOnce(ProgramRun& run, int from, int to)
    {
        // A text handed over twice would have been read before this last one.
        QProcess last;
        last.setProcessEnvironment(home.environment());
        last.start(OrvexBinary(), {url(0)});
        ASSERT_TRUE(spinUntil([&] { return last.state() == QProcess::NotRunning; }));
        EXPECT_EQ(last.exitCode(), 0);
        ASSERT_TRUE(spinUntil([&] { return server.hits(path(0)) > 0; })) << server.requestedPaths().join(" ").toStdString();

        QHash<QString, int> opened;
        for (const QString& text : run.linesStartingWith("OPEN:"))
            ++opened[text];
        QStringList expected;
        for (int i = from; i <= to; ++i) {
            EXPECT_EQ(opened.value(url(i)), 1) << "opened " << url(i).toStdString();
            EXPECT_EQ(server.hits(path(i)), 1) << "asked for " << path(i).toStdString();
            expected << url(i);
        }
        expected << url(0);
        EXPECT_EQ(opened.size(), to - from + 2) << QStringList(opened.keys()).join(' ').toStdString();

        // The start page of a first instance without an address is not one of them.
        QStringList open = pages(run);
        open.removeAll(QStringLiteral("about:blank"));
        open.sort();
        expected.sort();
        EXPECT_EQ(open.join(' ').toStdString(), expected.join(' ').toStdString());
    }

    HttpFixture server;
    ProgramHome home;
    std::map<int, std::unique_ptr<ProgramRun>> later;
};

bool lockExists(const ProgramHome& home)
{
    return QFile::exists(home.environment().value("XDG_RUNTIME_DIR") +
                         "/OrvexBrowser.OneInstance.CriticalSection.lock");
}
}  // namespace

TEST_F(HandOverLoad, AHundredStartsWhileTheFirstStartsEachOpenOnce)
{
    ProgramRun first(home, InstanceHostBinary(), {url(1)}, firstEnvironment());
    // The first holds the marker; its window and its listening come later.
    ASSERT_TRUE(spinUntil([&] { return lockExists(home); }));
    startLater(OrvexBinary(), 2, kLaterStarts);
    ASSERT_TRUE(spinUntil([&] { return running() == 0; }));
    EXPECT_EQ(failedLater().join('\n').toStdString(), "");
    ASSERT_TRUE(spinUntil([&] { return first.lines().contains("READY"); }));
    ASSERT_TRUE(spinUntil([&] { return first.lines().contains(QStringLiteral("LOADED:%1").arg(kLaterStarts)); }, kLoadsWait))
        << first.lines().filter("LOADED:").join(' ').toStdString();
    expectEachOpenedOnce(first, 1, kLaterStarts);
    // The first instance's own address comes first, the handed-over ones after it.
    EXPECT_EQ(first.linesStartingWith("OPEN:").value(0), url(1));
}

TEST_F(HandOverLoad, AHundredStartsEndWhileTheFirstIsBusyBeforeItsWindow)
{
    QProcessEnvironment env = firstEnvironment();
    env.insert("ORVEX_HOST_HOLD_BEFORE_WINDOW", "1");
    ProgramRun first(home, InstanceHostBinary(), {url(1)}, env);
    ASSERT_TRUE(spinUntil([&] { return first.lines().contains("LISTENING"); }));
    // Nothing of the first instance runs: the later starts' texts must wait for it, not they.
    startLater(OrvexBinary(), 2, kLaterStarts);
    ASSERT_TRUE(spinUntil([&] { return running() == 0; }));
    EXPECT_EQ(failedLater().join('\n').toStdString(), "");
    EXPECT_TRUE(first.linesStartingWith("OPEN:").isEmpty());

    first.send("GO");
    ASSERT_TRUE(spinUntil([&] { return first.lines().contains("READY"); }));
    ASSERT_TRUE(spinUntil([&] { return first.lines().contains(QStringLiteral("LOADED:%1").arg(kLaterStarts)); }, kLoadsWait))
        << first.lines().filter("LOADED:").join(' ').toStdString();
    expectEachOpenedOnce(first, 1, kLaterStarts);
    // Its own address first, then the handed-over ones.
    EXPECT_EQ(first.linesStartingWith("OPEN:").value(0), url(1));
}

TEST_F(HandOverLoad, AHundredStartsWhileTheFirstRunsEachOpenOnce)
{
    ProgramRun first(home, InstanceHostBinary(), {}, firstEnvironment());
    ASSERT_TRUE(spinUntil([&] { return first.lines().contains("READY"); }));
    startLater(OrvexBinary(), 1, kLaterStarts);
    ASSERT_TRUE(spinUntil([&] { return running() == 0; }));
    EXPECT_EQ(failedLater().join('\n').toStdString(), "");
    ASSERT_TRUE(spinUntil([&] { return first.lines().contains(QStringLiteral("LOADED:%1").arg(kLaterStarts)); }, kLoadsWait))
        << first.lines().filter("LOADED:").join(' ').toStdString();
    expectEachOpenedOnce(first, 1, kLaterStarts);
}

TEST_F(HandOverLoad, AHundredStartsAfterTheFirstWasKilledOneTakesOver)
{
    {
        ProgramRun killed(home, InstanceHostBinary(), {}, firstEnvironment());
        ASSERT_TRUE(spinUntil([&] { return killed.lines().contains("READY"); }));
        killed.killHard();
    }
    // The lock and the socket of the killed instance are left behind.
    ASSERT_TRUE(lockExists(home));
    startLater(InstanceHostBinary(), 1, kLaterStarts);

    // One of them finds the lock stale and becomes the first instance; all others hand over.
    ASSERT_TRUE(spinUntil([&] { return running() <= 1; }));
    int taker = 0;
    for (const auto& [i, run] : later)
        if (run->process().state() != QProcess::NotRunning)
            taker = i;
    ASSERT_NE(taker, 0) << "no start became the first instance";
    std::unique_ptr<ProgramRun> first = std::move(later[taker]);
    later.erase(taker);
    EXPECT_EQ(failedLater().join('\n').toStdString(), "");
    ASSERT_TRUE(spinUntil([&] { return first->lines().contains("READY"); }));
    ASSERT_TRUE(spinUntil([&] { return first->lines().contains(QStringLiteral("LOADED:%1").arg(kLaterStarts)); }, kLoadsWait))
        << first->lines().filter("LOADED:").join(' ').toStdString();
    expectEachOpenedOnce(*first, 1, kLaterStarts);
    // It opened its own address first, as a first instance does.
    EXPECT_EQ(first->linesStartingWith("OPEN:").value(0), url(taker));
}
