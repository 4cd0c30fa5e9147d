// The real program, killed and started again: its pages come back after a crash (after a
// question) or after a saved exit, and no kill leaves a file that is torn or lists a page that
// was never opened. Pages come from a local server on 127.0.0.1.
#include "app/MessageTexts.h"
#include "support/FileBytes.h"
#include "support/HttpFixture.h"
#include "support/ProgramRun.h"
#include "support/QtPrinters.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}


// The lines of a file that is whole: empty, or every line ended by CR LF. Null when torn.
std::optional<QStringList> wholeLines(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QStringList();
    if (!bytes.endsWith("\r\n") || bytes.count('\n') != bytes.count("\r\n"))
        return std::nullopt;
    QStringList out;
    for (const QByteArray& line : bytes.left(bytes.size() - 2).split('\n'))
        out << QString::fromUtf8(line.endsWith('\r') ? line.chopped(1) : line);
    return out;
}

// As the settings store writes it: the section first, CR LF lines, a blank line at the end.
bool settingsFileWhole(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return true;
    if (!bytes.startsWith("[Orvex Browser Settings]\r\n") || !bytes.endsWith("\r\n\r\n"))
        return false;
    return bytes.count('\n') == bytes.count("\r\n") && bytes.contains("\r\nVersionInfo=");
}

class Recovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 8; ++i)
            server.page(QStringLiteral("/p%1.html").arg(i),
                        QStringLiteral("<html><head><title>Page %1</title></head><body>%1</body></html>").arg(i));
    }
    QString url(int i) const { return server.url(QStringLiteral("/p%1.html").arg(i)).toString(); }
    QString file(const char* name) const { return home.profileFolder() + QString::fromLatin1(name); }

    // Waits for a printed line while this process keeps serving the pages.
    bool waitForLine(ProgramRun& run, const QString& line, int timeoutMs = kWait)
    {
        return QTest::qWaitFor([&] { return run.lines().contains(line); }, timeoutMs);
    }
    bool waitForPrefix(ProgramRun& run, const QString& prefix, int timeoutMs = kWait)
    {
        return QTest::qWaitFor([&] { return !run.linesStartingWith(prefix).isEmpty(); }, timeoutMs);
    }
    QStringList pages(ProgramRun& run)
    {
        const int before = int(run.linesStartingWith("PAGES:").size());
        run.send("PAGES");
        if (!QTest::qWaitFor([&] { return run.linesStartingWith("PAGES:").size() > before; }, kWait))
            return {"<no answer>"};
        const QString last = run.linesStartingWith("PAGES:").last();
        return last.isEmpty() ? QStringList() : last.split(' ');
    }
    bool waitForFile(const char* name, const QByteArray& content)
    {
        return QTest::qWaitFor([&] { return readFile(file(name)) == content; }, kWait);
    }
    bool exitsCleanly(ProgramRun& run)
    {
        return QTest::qWaitFor([&] { return run.process().state() == QProcess::NotRunning; }, kWait) &&
               run.exitCode() == 0;
    }

    // Three pages open, the first sent on to a fourth address and in front; then kill -9.
    // Returns the pages in z-order at the moment of the kill.
    QStringList crashWithThreePages()
    {
        ProgramRun run(home, InstanceHostBinary(), {});
        EXPECT_TRUE(waitForLine(run, "READY"));
        for (int i = 1; i <= 3; ++i)
            run.send("OPEN " + url(i).toUtf8());
        EXPECT_TRUE(waitForLine(run, "LOADED:3"));
        run.send("FRONT 0");
        run.send("NAVIGATE " + url(4).toUtf8());
        const QStringList inFront{url(4), url(3), url(2)};
        EXPECT_TRUE(waitForFile("pages.dat", CrLfLines(inFront)));
        run.killHard();
        return inFront;
    }

    HttpFixture server;
    ProgramHome home;
};
}  // namespace

TEST_F(Recovery, AfterACrashYesReopensThePagesWithTheActiveOneInFront)
{
    writeFile(home.settingsFile(), "[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    const QStringList before = crashWithThreePages();

    ProgramRun again(home, InstanceHostBinary(), {});
    ASSERT_TRUE(waitForLine(again, "DIALOG:QMessageBox:" + MessageText("scfmRecover")));
    // While it asks, the list has left "pages.dat" but is kept beside it.
    EXPECT_EQ(readFile(file("pages.dat")), QByteArray());
    EXPECT_EQ(readFile(file("pages.dat.restoring")), CrLfLines(before));
    again.send("ANSWER YES");
    ASSERT_TRUE(waitForLine(again, "READY"));
    EXPECT_EQ(pages(again), before);
    // The page in front loads at once, each page behind it when it is first shown.
    ASSERT_TRUE(waitForLine(again, "LOADED:1"));
    EXPECT_EQ(readFile(file("pages.dat")), CrLfLines(before));
    again.send("FRONT 0");
    again.send("FRONT 1");
    ASSERT_TRUE(waitForLine(again, "LOADED:3"));
    EXPECT_FALSE(QFile::exists(file("pages.dat.restoring")));
}

TEST_F(Recovery, AfterACrashNoOpensNoneAndEmptiesTheList)
{
    writeFile(home.settingsFile(), "[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    crashWithThreePages();

    ProgramRun again(home, InstanceHostBinary(), {});
    ASSERT_TRUE(waitForLine(again, "DIALOG:QMessageBox:" + MessageText("scfmRecover")));
    again.send("ANSWER NO");
    ASSERT_TRUE(waitForLine(again, "READY"));
    EXPECT_EQ(pages(again), QStringList());
    EXPECT_EQ(readFile(file("pages.dat")), QByteArray());
    EXPECT_FALSE(QFile::exists(file("pages.dat.restoring")));
    // The next crash has nothing to offer.
    again.killHard();
    ProgramRun third(home, InstanceHostBinary(), {});
    ASSERT_TRUE(waitForLine(third, "READY"));
    EXPECT_TRUE(third.linesStartingWith("DIALOG:").isEmpty());
}

TEST_F(Recovery, ASavedExitReopensThePagesWithoutAQuestion)
{
    writeFile(home.settingsFile(), "[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    QStringList inFront;
    {
        ProgramRun run(home, InstanceHostBinary(), {});
        ASSERT_TRUE(waitForLine(run, "READY"));
        for (int i = 1; i <= 3; ++i)
            run.send("OPEN " + url(i).toUtf8());
        ASSERT_TRUE(waitForLine(run, "LOADED:3"));
        inFront = pages(run);
        ASSERT_EQ(inFront, (QStringList{url(3), url(2), url(1)}));
        // The exit dialog asks; Yes with "save automatically" chosen.
        run.send("EXIT");
        ASSERT_TRUE(waitForPrefix(run, "DIALOG:TfrmExit:"));
        run.send("ANSWER YES 1");
        ASSERT_TRUE(exitsCleanly(run));
    }
    EXPECT_TRUE(readFile(home.settingsFile()).contains("\r\nActionWhenExit=1\r\n"));
    EXPECT_TRUE(readFile(home.settingsFile()).contains("\r\nProperlyClosed=yes\r\n"));
    EXPECT_EQ(readFile(file("pages.dat")), CrLfLines(inFront));

    ProgramRun again(home, InstanceHostBinary(), {});
    ASSERT_TRUE(waitForLine(again, "READY"));
    EXPECT_EQ(pages(again), inFront);
    ASSERT_TRUE(waitForLine(again, "LOADED:1"));
    // ActionWhenExit 1: this exit saves without asking.
    again.send("EXIT");
    ASSERT_TRUE(exitsCleanly(again));
    EXPECT_TRUE(again.linesStartingWith("DIALOG:").isEmpty());
    EXPECT_EQ(readFile(file("pages.dat")), CrLfLines(inFront));
}

TEST_F(Recovery, ExitWithOnlyBlankPagesShowsNoDialog)
{
    // The home page is the engine's blank start page.
    ProgramRun run(home, InstanceHostBinary(), {});
    ASSERT_TRUE(waitForLine(run, "READY"));
    run.send("OPEN about:blank");
    ASSERT_EQ(pages(run).size(), 2);
    run.send("EXIT");
    ASSERT_TRUE(exitsCleanly(run));
    EXPECT_TRUE(run.linesStartingWith("DIALOG:").isEmpty());
    EXPECT_TRUE(readFile(home.settingsFile()).contains("\r\nProperlyClosed=yes\r\n"));
}

TEST_F(Recovery, AStartRemovesWhatKilledRunsLeftWhileSavingAndNothingElse)
{
    writeFile(home.settingsFile(), "[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    // A run killed while it saved: its id names no process now.
    QString killed;
    {
        ProgramRun run(home, InstanceHostBinary(), {});
        ASSERT_TRUE(waitForLine(run, "READY"));
        killed = QString::number(run.process().processId());
        run.killHard();
    }
    const QString own = QString::number(QCoreApplication::applicationPid());
    const QString registryFolder = QFileInfo(home.registryFile()).absolutePath() + "/";
    const QStringList left = {
        file("pages.dat.tmp-") + killed + "-0",
        file("recents.dat.tmp-") + killed + "-3",
        file("Favorites/Links/Page.url.tmp-") + killed + "-0",
        registryFolder + "registry.ini.tmp-" + killed + "-0",
    };
    // A running process's file (this test's), and a file of the engine's own.
    const QStringList others = {file("groups.dat.tmp-") + own + "-0", file("engine/storage/x.tmp-") + killed + "-0"};
    for (const QString& path : left + others)
        writeFile(path, "partial");

    ProgramRun run(home, InstanceHostBinary(), {});
    ASSERT_TRUE(waitForLine(run, "READY"));
    for (const QString& path : left)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : others)
        EXPECT_EQ(readFile(path), "partial") << path.toStdString();
}

TEST_F(Recovery, KillsAtRandomMomentsLeaveWholeFilesOfOpenedPagesOnly)
{
    QRandomGenerator random(20261221);
    QSet<QString> opened;
    int operations = 0;
    int runs = 0;
    int listedPages = 0;
    int listedRecents = 0;
    auto check = [&](int run) {
        const auto pageList = wholeLines(readFile(file("pages.dat")));
        ASSERT_TRUE(pageList.has_value()) << "pages.dat torn after run " << run;
        listedPages += pageList->isEmpty() ? 0 : 1;
        for (const QString& address : *pageList)
            EXPECT_TRUE(opened.contains(address)) << "run " << run << ": " << address.toStdString();
        const auto kept = wholeLines(readFile(file("pages.dat.restoring")));
        ASSERT_TRUE(kept.has_value()) << "kept list torn after run " << run;
        for (const QString& address : *kept)
            EXPECT_TRUE(opened.contains(address)) << "run " << run << ": " << address.toStdString();
        const auto recents = wholeLines(readFile(file("recents.dat")));
        ASSERT_TRUE(recents.has_value()) << "recents.dat torn after run " << run;
        ASSERT_EQ(recents->size() % 2, 0) << "run " << run;
        EXPECT_LE(recents->size(), 50);
        listedRecents += recents->isEmpty() ? 0 : 1;
        for (qsizetype i = 0; i < recents->size(); i += 2) {
            EXPECT_FALSE(recents->at(i).isEmpty()) << "run " << run;
            EXPECT_TRUE(opened.contains(recents->at(i + 1))) << "run " << run << ": " << recents->at(i + 1).toStdString();
        }
        EXPECT_TRUE(settingsFileWhole(readFile(home.settingsFile()))) << "run " << run;
    };

    while (operations < 200) {
        ++runs;
        QProcessEnvironment env;
        env.insert("ORVEX_HOST_ANSWER", random.bounded(3) == 0 ? "no" : "yes");
        ProgramRun run(home, InstanceHostBinary(), {}, env);
        if (random.bounded(8) == 0) {
            // Killed while starting or restoring.
            QTest::qWait(int(random.bounded(50, 600)));
        } else {
            ASSERT_TRUE(waitForLine(run, "READY")) << "run " << runs;
            int estimate = 0;
            const int count = int(random.bounded(4, 8));
            for (int i = 0; i < count; ++i, ++operations) {
                const int kind = int(random.bounded(10));
                const QString address = url(int(random.bounded(8)));
                if (kind < 4 && estimate < 6) {
                    opened.insert(address);
                    run.send("OPEN " + address.toUtf8());
                    ++estimate;
                } else if (kind < 7) {
                    run.send("CLOSE");
                    estimate = qMax(0, estimate - 1);
                } else if (kind < 8) {
                    opened.insert(address);
                    run.send("NAVIGATE " + address.toUtf8());
                } else {
                    run.send("FRONT " + QByteArray::number(random.bounded(4)));
                }
                QTest::qWait(int(random.bounded(5, 120)));
            }
        }
        run.killHard();
        check(runs);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    // The last list comes back whole after one more start.
    QProcessEnvironment yes;
    yes.insert("ORVEX_HOST_ANSWER", "yes");
    ProgramRun last(home, InstanceHostBinary(), {}, yes);
    ASSERT_TRUE(waitForLine(last, "READY"));
    for (const QString& address : pages(last))
        EXPECT_TRUE(address == "about:blank" || address.isEmpty() || opened.contains(address)) << address.toStdString();
    // The kills met lists to check, not only empty files.
    EXPECT_GT(listedPages, 0);
    EXPECT_GT(listedRecents, 0);
    RecordProperty("runs", runs);
    RecordProperty("runsWithPages", listedPages);
}
