// The clearing at exit in the real program: the chosen stores are empty after a normal exit,
// and a kill before the exit leaves every store whole. Pages come from a server on 127.0.0.1.
#include "support/FileBytes.h"
#include "support/HttpFixture.h"
#include "support/ProgramRun.h"
#include "support/Waits.h"

#include "finding/TypedAddresses.h"
#include "platform/FileRegistry.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const QByteArray kRecents = CrLfLines({"Old page", "http://127.0.0.1/old"});

class PrivacyAtExitRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.route("/visit.html", HttpFixture::Response{200,
                                                          {{"Set-Cookie", "visit=1; Max-Age=3600; Path=/"}},
                                                          "<html><head><title>Visited</title></head></html>"});
        server.route("/check.html", [this](const HttpFixture::Request& request) {
            sent << QString::fromUtf8(request.header("Cookie"));
            return HttpFixture::Response{200, {}, "<html><head><title>Checked</title></head></html>"};
        });
        QDir().mkpath(home.profileFolder());
    }
    void settings(const QByteArray& extra)
    {
        WriteFileBytes(home.settingsFile(),
                       "[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nActionWhenExit=2\r\nShowSplash=no\r\n"
                       "CheckDefault=no\r\n" + extra + "\r\n");
    }
    QStringList typed() const { return FileRegistry(home.registryFile()).valueNames(TypedAddresses::kKey); }
    QByteArray file(const char* name) const { return ReadFileBytes(home.profileFolder() + name); }
    // Starts the program, opens the address and waits until the server answered it.
    std::unique_ptr<ProgramRun> runWith(const QString& path)
    {
        auto run = std::make_unique<ProgramRun>(home, InstanceHostBinary(), QStringList{});
        EXPECT_TRUE(QTest::qWaitFor([&] { return run->lines().contains("READY"); }, kWait));
        const int before = server.hits(path.section('?', 0, 0));
        run->send("OPEN " + server.url(path).toString().toUtf8());
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.hits(path.section('?', 0, 0)) > before; }, kWait)) << path.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !run->linesStartingWith("LOADED:").isEmpty(); }, kWait));
        return run;
    }
    bool exits(ProgramRun& run)
    {
        run.send("EXIT");
        return QTest::qWaitFor([&] { return run.process().state() == QProcess::NotRunning; }, kWait) &&
               run.exitCode() == 0;
    }

    HttpFixture server;
    ProgramHome home;
    QStringList sent;  // the Cookie header of each check, in order
};
}  // namespace

TEST_F(PrivacyAtExitRun, TheChosenStoresGoAtExitAndAKillBeforeLeavesThemWhole)
{
    {
        FileRegistry registry(home.registryFile());
        for (int n : {1, 2, 26})
            registry.writeString(TypedAddresses::kKey, QStringLiteral("Url%1").arg(n), QStringLiteral("http://typed/%1").arg(n));
    }
    WriteFileBytes(home.profileFolder() + "recents.dat", kRecents);

    // A run without clearing keeps the cookie it was given.
    settings("EnableRecentPages=no\r\n");
    {
        auto run = runWith("/visit.html");
        ASSERT_TRUE(exits(*run));
    }

    settings("EnableRecentPages=no\r\nAlwaysClearWhenExit=yes\r\nClearAddress=yes\r\nClearRecent=yes\r\nClearCoockies=yes\r\n");
    {
        // Killed before its exit: nothing is cleared, nothing is torn.
        auto run = runWith("/check.html?1");
        run->killHard();
    }
    EXPECT_EQ(typed(), (QStringList{"Url1", "Url2", "Url26"}));
    EXPECT_EQ(file("recents.dat"), kRecents);
    QFile::remove(home.profileFolder() + "pages.dat");
    {
        auto run = runWith("/check.html?2");
        ASSERT_TRUE(exits(*run));
    }
    EXPECT_EQ(typed(), QStringList{"Url26"});
    EXPECT_EQ(file("recents.dat"), QByteArray());

    settings("EnableRecentPages=no\r\n");
    {
        auto run = runWith("/check.html?3");
        ASSERT_TRUE(exits(*run));
    }
    // The cookie was sent until the exit that cleared it, and not after.
    EXPECT_EQ(sent, (QStringList{"visit=1", "visit=1", ""}));
}
