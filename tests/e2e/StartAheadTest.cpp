// The page of the command line starts loading while the main window is still being built: the
// real program on the offscreen platform, against pages served on 127.0.0.1. The page is asked
// for once, and its page window hears everything the engine reported before it took it over.
#include "support/HttpFixture.h"
#include "support/ProgramRun.h"
#include "support/QtPrinters.h"
#include "support/Waits.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class StartAhead : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.page("/ahead.html", "<html><head><title>Ahead page</title></head><body>ahead</body></html>");
        server.redirect("/moved.html", server.url("/ahead.html").toString());
        server.page("/next.html", "<html><head><title>Next page</title></head><body>next</body></html>");
    }
    // The last answer to a command that prints "<prefix><text>".
    QString ask(ProgramRun& run, const QByteArray& command, const QString& prefix)
    {
        const qsizetype before = run.linesStartingWith(prefix).size();
        run.send(command);
        if (!QTest::qWaitFor([&] { return run.linesStartingWith(prefix).size() > before; }, kWait))
            return QStringLiteral("<no answer>");
        return run.linesStartingWith(prefix).last();
    }

    HttpFixture server;
    ProgramHome home;
};

struct AheadCase {
    const char* name;
    const char* path;  // given on the command line
    QStringList asked;  // what the server sees, in order
};

TEST_F(StartAhead, TheCommandLinePageIsAskedForOnceAndItsWindowHearsAllOfIt)
{
    const AheadCase cases[] = {
        {"a page", "/ahead.html", {"/ahead.html"}},
        {"a page the server moved", "/moved.html", {"/moved.html", "/ahead.html"}},
    };
    for (const AheadCase& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearLog();
        ProgramHome runHome;
        ProgramRun run(runHome, InstanceHostBinary(), {server.url(QString::fromLatin1(c.path)).toString()});
        ASSERT_TRUE(QTest::qWaitFor([&] { return run.lines().contains("LOADED:1"); }, kWait));
        // The title and the address came through to the page window and its tab.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ask(run, "TITLES", "TITLES:").contains("Ahead page"); }, kWait));
        EXPECT_EQ(ask(run, "PAGES", "PAGES:"), server.url("/ahead.html").toString());
        // The engine is the page's own from then on: it goes elsewhere when told.
        run.send("NAVIGATE " + server.url("/next.html").toString().toUtf8());
        ASSERT_TRUE(QTest::qWaitFor([&] { return ask(run, "TITLES", "TITLES:").contains("Next page"); }, kWait));
        QStringList documents;
        for (const QString& path : server.requestedPaths())
            if (path.endsWith(".html"))
                documents << path;
        QStringList expected = c.asked;
        expected << "/next.html";
        EXPECT_EQ(documents, expected);
    }
}

TEST_F(StartAhead, AnInternetShortcutOnTheCommandLineIsReadAndOpenedOnce)
{
    QTemporaryDir folder;
    const QString shortcut = folder.filePath("ahead.url");
    QFile file(shortcut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[InternetShortcut]\r\nURL=" + server.url("/ahead.html").toString().toUtf8() + "\r\n");
    file.close();
    ProgramRun run(home, InstanceHostBinary(), {shortcut});
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.lines().contains("LOADED:1"); }, kWait));
    EXPECT_EQ(ask(run, "PAGES", "PAGES:"), server.url("/ahead.html").toString());
    EXPECT_EQ(server.hits("/ahead.html"), 1);
}

TEST_F(StartAhead, AFirstPageThatNeverAnswersKeepsTheWindowBackOnlyBriefly)
{
    // A server that takes the connection and never answers: the page loads for minutes.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = silent.nextPendingConnection())
            held << socket;
    });
    const QString address = QStringLiteral("http://127.0.0.1:%1/slow.html").arg(silent.serverPort());
    ProgramRun run(home, InstanceHostBinary(), {address});
    // The window is built and starts up while the page still waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.lines().contains("READY"); }, kWait));
    EXPECT_FALSE(held.isEmpty());
    EXPECT_FALSE(run.lines().contains("LOADED:1"));
    EXPECT_EQ(ask(run, "PAGES", "PAGES:"), address);
}
}  // namespace
