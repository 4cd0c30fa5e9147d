// The clearing at exit in the real program: the chosen stores are empty after a normal exit,
// and a kill before the exit leaves every store whole. Pages come from a server on 127.0.0.1.
#include "support/FileBytes.h"
#include "support/HttpFixture.h"
#include "support/ProgramRun.h"
#include "support/Waits.h"

#include "app/MessageTexts.h"
#include "finding/TypedAddresses.h"
#include "platform/FileRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const QByteArray kRecents = CrLfLines({"Old page", "http://127.0.0.1/old"});
constexpr char kSecret[] = "orvex-local-secret-5f2c";

// A page that keeps a value in its site's local storage and in an IndexedDB database, and says
// so in its title once both are kept.
const QByteArray kStorePage = QByteArray(
    "<html><head><title>Storing</title><script>"
    "localStorage.setItem('secret', '") + kSecret + "');"
    "const open = indexedDB.open('orvexdb', 1);"
    "open.onupgradeneeded = () => open.result.createObjectStore('kept');"
    "open.onsuccess = () => { const tx = open.result.transaction('kept', 'readwrite');"
    "  tx.objectStore('kept').put('" + kSecret + "', 'secret');"
    "  tx.oncomplete = () => { document.title = 'Stored'; }; };"
    "</script></head></html>";
// A page that shows what its site's local storage holds.
const QByteArray kReadPage = "<html><head><script>"
                             "document.title = 'Read:' + (localStorage.getItem('secret') || 'nothing');"
                             "</script></head></html>";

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
    // Whether a file of the engine's storage folder holds the value, in the bytes or the
    // UTF-16 form the engine may keep it in.
    bool storageHolds(const QByteArray& value) const
    {
        const QByteArray wide = QByteArray(reinterpret_cast<const char*>(QString::fromLatin1(value).utf16()),
                                           value.size() * 2);
        QDirIterator it(home.profileFolder() + "engine/storage", QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QByteArray bytes = ReadFileBytes(it.next());
            if (bytes.contains(value) || bytes.contains(wide))
                return true;
        }
        return false;
    }
    bool hasIndexedDb() const
    {
        return !QDir(home.profileFolder() + "engine/storage/IndexedDB").entryList({"http_127.0.0.1_*"}, QDir::Dirs).isEmpty();
    }
    QString titleOf(ProgramRun& run)
    {
        const int before = run.linesStartingWith("TITLES:").size();
        run.send("TITLES");
        if (!QTest::qWaitFor([&] { return run.linesStartingWith("TITLES:").size() > before; }, kWait))
            return QString();
        return run.linesStartingWith("TITLES:").last();
    }
    QStringList typed() const { return FileRegistry(home.registryFile()).valueNames(TypedAddresses::kKey); }
    QByteArray file(const char* name) const { return ReadFileBytes(home.profileFolder() + name); }
    // Starts the program, opens the address and waits until the server answered it.
    std::unique_ptr<ProgramRun> runWith(const QString& path, const QProcessEnvironment& extra = {})
    {
        auto run = std::make_unique<ProgramRun>(home, InstanceHostBinary(), QStringList{}, extra);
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

TEST_F(PrivacyAtExitRun, ClearingCookiesTakesTheSitesStoragesOffTheDiskFromTheMenuAndAtExit)
{
    server.route("/store.html", HttpFixture::Response{200, {}, kStorePage});
    server.route("/read.html", HttpFixture::Response{200, {}, kReadPage});
    auto stored = [&](ProgramRun& run) {
        return QTest::qWaitFor([&] { return titleOf(run).contains("Stored"); }, kWait);
    };

    // Without clearing, the engine keeps both on the disk.
    settings("EnableRecentPages=no\r\n");
    {
        auto run = runWith("/store.html");
        ASSERT_TRUE(stored(*run));
        ASSERT_TRUE(exits(*run));
    }
    ASSERT_TRUE(storageHolds(kSecret));
    ASSERT_TRUE(hasIndexedDb());

    // From the menu: gone for the pages at once, and from the disk once the program ends.
    {
        QProcessEnvironment answerYes;
        answerYes.insert("ORVEX_HOST_ANSWER", "yes");
        auto run = runWith("/read.html", answerYes);
        ASSERT_TRUE(QTest::qWaitFor([&] { return titleOf(*run).contains(QString("Read:") + kSecret); }, kWait));
        run->send("RUN actClearAll");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QStringList dialogs = run->linesStartingWith("DIALOG:");
                return !dialogs.isEmpty() && dialogs.last().endsWith(":" + MessageText("sAllCleared"));
            },
            kWait))
            << run->lines().join('\n').toStdString();
        // The hidden page clears each site in turn: the page reads again until it is done.
        bool empty = false;
        for (int attempt = 0; attempt < 30 && !empty; ++attempt) {
            run->send("NAVIGATE " + server.url("/read.html").toString().toUtf8() + "?" + QByteArray::number(attempt));
            empty = QTest::qWaitFor([&] { return titleOf(*run).contains("Read:nothing"); }, 1000);
        }
        EXPECT_TRUE(empty);
        ASSERT_TRUE(exits(*run));
    }
    EXPECT_FALSE(storageHolds(kSecret));
    EXPECT_FALSE(hasIndexedDb());

    // At exit, with the cookies chosen: the storages made in that run do not outlive it.
    settings("EnableRecentPages=no\r\nAlwaysClearWhenExit=yes\r\nClearCoockies=yes\r\n");
    {
        auto run = runWith("/store.html");
        ASSERT_TRUE(stored(*run));
        ASSERT_TRUE(exits(*run));
    }
    EXPECT_FALSE(storageHolds(kSecret));
    EXPECT_FALSE(hasIndexedDb());
    EXPECT_FALSE(QFileInfo::exists(home.profileFolder() + "engine/site-data-cleared"));
}
