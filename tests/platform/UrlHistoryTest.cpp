// The browsing-history store: visits and titles written on its own thread and read back, files
// that are damaged or from a newer version moved aside with a message, clearing and expiry kept
// in step with the engine's visited links, and the address bar's lookups.
#include "platform/SafeFile.h"
#include "platform/UrlHistory.h"
#include "platform/VisitedLinks.h"
#include "support/FileBytes.h"
#include "support/TempProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

class RecordingLinks : public VisitedLinks {
public:
    void forget(const QStringList& urls) override { forgotten += urls; }
    void forgetAll() override { ++allForgotten; }
    QStringList forgotten;
    int allForgotten = 0;
};

QDateTime At(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

QStringList Urls(const QList<HistoryEntry>& entries)
{
    QStringList out;
    for (const HistoryEntry& e : entries)
        out << e.url;
    return out;
}

// Runs SQL on a closed store file, to make files of other versions and shapes.
void RunSql(const QString& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class UrlHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFileProblemReports();
        SetFileProblemHandler([this](const QString& path, const QString& message) { reports << path + ": " + message; });
    }
    void TearDown() override
    {
        store.reset();
        SetFileProblemHandler({});
        ResetFileProblemReports();
    }
    UrlHistory& open(bool opens = true)
    {
        store = std::make_unique<UrlHistory>(file);
        store->setVisitedLinks(&links);
        EXPECT_EQ(store->flush(), opens);
        // The open's own notices reach the window's thread.
        QCoreApplication::processEvents();
        return *store;
    }
    // A store file with visits, closed again.
    void makeStore(int visits)
    {
        UrlHistory writer(file);
        for (int i = 0; i < visits; ++i)
            writer.record(QStringLiteral("http://site%1.example.com/page/%2").arg(i % 50).arg(i),
                          QStringLiteral("Page number %1 with a long enough title").arg(i), At(1, 0).addSecs(i));
        ASSERT_TRUE(writer.flush());
    }

    TempProfile profile;
    QString file = profile.file("history.sqlite");
    RecordingLinks links;
    QStringList reports;
    std::unique_ptr<UrlHistory> store;
};

TEST_F(UrlHistoryTest, VisitsAndTitlesAreReadBackAsTheViewsListThem)
{
    UrlHistory& h = open();
    h.record("http://a.example.com/", "", At(10, 9));
    h.setTitle("http://a.example.com/", "Alpha");
    h.record("http://b.example.com/", "about:blank", At(10, 10));
    h.record("http://c.example.com/", "", At(10, 11));
    // A later visit moves the page up and keeps the title it has when none comes with it.
    h.record("http://a.example.com/", "", At(10, 12));
    ASSERT_TRUE(h.flush());

    const QList<HistoryEntry> all = h.enumerate({});
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0], (HistoryEntry{"http://a.example.com/", "Alpha", At(10, 12)}));
    // No title, or "about:blank": the URL stands for it.
    EXPECT_EQ(all[1].title, "http://c.example.com/");
    EXPECT_EQ(all[2].title, "http://b.example.com/");

    // Everything survives the store going and coming back.
    store.reset();
    EXPECT_EQ(open().enumerate({}), all);
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

TEST_F(UrlHistoryTest, QueriesFilterAndOrderInTheStore)
{
    UrlHistory& h = open();
    h.record("http://b.example.com/x", "Zebra 100%", At(10, 9));
    h.record("https://a.example.com/", "Secure", At(10, 10));
    h.record("HTTP://c.example.com/", "Capitals", At(11, 8));
    h.record("http://d.example.com/under_score", "Plain", At(11, 9));
    ASSERT_TRUE(h.flush());

    struct Case {
        const char* name;
        HistoryQuery query;
        QStringList urls;
    };
    const Case cases[] = {
        {"prefix, without regard to case", {HistoryQuery::Order::LastVisitNewestFirst, "http://", "", {}, -1},
         {"http://d.example.com/under_score", "HTTP://c.example.com/", "http://b.example.com/x"}},
        {"by URL", {HistoryQuery::Order::UrlAscending, "", "", {}, -1},
         {"HTTP://c.example.com/", "http://b.example.com/x", "http://d.example.com/under_score",
          "https://a.example.com/"}},
        {"since a time", {HistoryQuery::Order::LastVisitNewestFirst, "", "", At(11, 0), -1},
         {"http://d.example.com/under_score", "HTTP://c.example.com/"}},
        {"text in the title, capitals typed small", {HistoryQuery::Order::LastVisitNewestFirst, "", "zebra", {}, -1},
         {"http://b.example.com/x"}},
        {"text in the URL, small typed in capitals", {HistoryQuery::Order::LastVisitNewestFirst, "", "C.EXAMPLE", {}, -1},
         {"HTTP://c.example.com/"}},
        // The wildcards of the query language are plain characters of the text.
        {"percent sign", {HistoryQuery::Order::LastVisitNewestFirst, "", "100%", {}, -1}, {"http://b.example.com/x"}},
        {"underscore", {HistoryQuery::Order::LastVisitNewestFirst, "", "r_s", {}, -1},
         {"http://d.example.com/under_score"}},
        {"quote", {HistoryQuery::Order::LastVisitNewestFirst, "", "' OR 1=1 --", {}, -1}, {}},
        {"limit", {HistoryQuery::Order::LastVisitNewestFirst, "", "", {}, 1}, {"http://d.example.com/under_score"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Urls(h.enumerate(c.query)), c.urls) << c.name;
}

TEST_F(UrlHistoryTest, VisitsBetweenTimesGiveEachPageOnceWithItsLatestVisitThere)
{
    UrlHistory& h = open();
    h.record("http://a.example.com/", "A", At(9, 9));
    h.record("http://a.example.com/", "A", At(10, 9));
    h.record("http://a.example.com/", "A", At(10, 15));
    h.record("http://b.example.com/", "B", At(10, 12));
    h.record("http://a.example.com/", "A", At(11, 9));
    ASSERT_TRUE(h.flush());

    const QList<HistoryEntry> day = h.visitedBetween(At(10, 0), At(11, 0));
    EXPECT_EQ(day, (QList<HistoryEntry>{{"http://a.example.com/", "A", At(10, 15)}, {"http://b.example.com/", "B", At(10, 12)}}));
    EXPECT_TRUE(h.anyVisitBetween(At(9, 0), At(10, 0)));
    EXPECT_FALSE(h.anyVisitBetween(At(12, 0), At(13, 0)));
    EXPECT_EQ(h.visitedBetween({}, {}).size(), 2);
}

TEST_F(UrlHistoryTest, SuggestionsMatchTheAddressOrWhatFollowsItsSchemeAndWww)
{
    UrlHistory& h = open();
    h.record("http://www.example.com/a", "", At(10, 9));
    h.record("https://docs.example.org/", "", At(10, 10));
    h.record("ftp://files.Example.net/", "", At(10, 11));
    h.record("http://wwwfake.com/", "", At(10, 12));
    ASSERT_TRUE(h.flush());

    const std::pair<const char*, QStringList> cases[] = {
        {"exa", {"http://www.example.com/a"}},
        {"www.ex", {"http://www.example.com/a"}},
        {"HTTP://WWW", {"http://wwwfake.com/", "http://www.example.com/a"}},
        {"docs", {"https://docs.example.org/"}},
        {"files.example", {"ftp://files.Example.net/"}},
        {"http", {"http://wwwfake.com/", "https://docs.example.org/", "http://www.example.com/a"}},
        {"www", {"http://wwwfake.com/", "http://www.example.com/a"}},
        {"nothing", {}},
        {"", {}},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(h.suggestions(typed, 10), expected) << typed;
    EXPECT_EQ(h.suggestions("http", 1), QStringList{"http://wwwfake.com/"});
}

TEST_F(UrlHistoryTest, ClearDeletesEveryVisitAndTheEnginesLinks)
{
    // Pages of an earlier run are in the file itself, not only in its log.
    makeStore(500);
    UrlHistory& h = open();
    h.record("http://a.example.com/", "Secret title", At(10, 9));
    h.record("http://b.example.com/", "", At(10, 10));
    EXPECT_TRUE(h.Clear());
    EXPECT_TRUE(h.enumerate({}).isEmpty());
    EXPECT_FALSE(h.anyVisitBetween({}, {}));
    EXPECT_EQ(links.allForgotten, 1);
    // Nothing of the cleared pages stays readable in the files.
    store.reset();
    for (const QString& name : QDir(profile.folder()).entryList(QDir::Files))
        for (const char* text : {"Secret title", "Page number 1", "site7.example.com"})
            EXPECT_FALSE(ReadFileBytes(profile.file(name)).contains(text)) << name.toStdString() << " " << text;
    // The store goes on recording.
    open().record("http://c.example.com/", "", At(10, 11));
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(Urls(store->enumerate({})), QStringList{"http://c.example.com/"});
}

TEST_F(UrlHistoryTest, ExpiryDeletesOldVisitsAndForgetsOnlyThePagesLeftWithout)
{
    UrlHistory& h = open();
    h.record("http://old.example.com/", "", At(1, 9));
    h.record("http://both.example.com/", "", At(1, 10));
    h.record("http://both.example.com/", "", At(20, 10));
    h.record("http://new.example.com/", "", At(20, 11));
    h.expireBefore(At(10, 0));
    ASSERT_TRUE(h.flush());
    EXPECT_EQ(Urls(h.enumerate({})), (QStringList{"http://new.example.com/", "http://both.example.com/"}));
    EXPECT_FALSE(h.anyVisitBetween({}, At(10, 0)));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !links.forgotten.isEmpty(); }, 5000));
    EXPECT_EQ(links.forgotten, QStringList{"http://old.example.com/"});
}

// A file that cannot be the history is moved aside whole, the user is told, and a new history
// starts in its place; nothing else is touched.
TEST_F(UrlHistoryTest, DamagedFilesAreMovedAsideAndANewHistoryStarts)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"random bytes",
         [this] {
             QByteArray bytes(64 * 1024, '\0');
             QRandomGenerator generator(14);
             for (char& b : bytes)
                 b = char(generator.bounded(256));
             WriteFileBytes(file, bytes);
         }},
        {"SQLite header followed by noise", [this] { WriteFileBytes(file, QByteArray("SQLite format 3\0", 16) + QByteArray(4096, 'x')); }},
        {"truncated",
         [this] {
             makeStore(3000);
             const QByteArray whole = ReadFileBytes(file);
             ASSERT_GT(whole.size(), 64 * 1024);
             WriteFileBytes(file, whole.left(whole.size() / 2));
         }},
        {"newer schema version",
         [this] {
             makeStore(3);
             RunSql(file, "PRAGMA user_version = 7");
         }},
        {"another program's database", [this] { RunSql(file, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('mine');"); }},
        {"a folder", [this] { QDir().mkpath(file); }},
        {"a dangling link", [this] { QFile::link(profile.file("nowhere"), file); }},
        // Never opened, so never waited on.
        {"a FIFO", [this] { ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0); }},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.reset();
        // Each case in a profile folder of its own, with a settings file beside the history.
        const QString folder = profile.file(QStringLiteral("case%1/").arg(++number));
        QDir().mkpath(folder);
        file = folder + "history.sqlite";
        WriteFileBytes(folder + "obrowser.ini", "[Orvex Browser Settings]\r\nSkin=Nexos\r\n");
        reports.clear();
        ResetFileProblemReports();
        c.prepare();
        const QFileInfo before(file);
        const QByteArray original = before.isFile() ? ReadFileBytes(file) : QByteArray();

        UrlHistory& h = open();
        EXPECT_EQ(h.state(), UrlHistory::State::Open);
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports[0].contains("moved aside")) << reports[0].toStdString();
        const QString aside = file + ".damaged";
        EXPECT_TRUE(QFileInfo(aside).exists() || QFileInfo(aside).isSymLink());
        if (!original.isEmpty())
            EXPECT_EQ(ReadFileBytes(aside), original);
        // The new history works, and the rest of the profile is as it was.
        h.record("http://after.example.com/", "After", At(10, 9));
        ASSERT_TRUE(h.flush());
        EXPECT_EQ(Urls(h.enumerate({})), QStringList{"http://after.example.com/"});
        EXPECT_EQ(ReadFileBytes(folder + "obrowser.ini"), "[Orvex Browser Settings]\r\nSkin=Nexos\r\n");
        // Told once: the next start finds the new history and records into it without a word.
        store.reset();
        reports.clear();
        ResetFileProblemReports();
        UrlHistory& next = open();
        EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
        EXPECT_EQ(Urls(next.enumerate({})), QStringList{"http://after.example.com/"});
    }
}

TEST_F(UrlHistoryTest, ASecondDamagedFileIsMovedBesideTheFirstWithoutReplacingIt)
{
    WriteFileBytes(file, "first damaged file");
    open();
    store.reset();
    WriteFileBytes(file, "second damaged file");
    ResetFileProblemReports();
    open();
    EXPECT_EQ(ReadFileBytes(file + ".damaged"), "first damaged file");
    EXPECT_EQ(ReadFileBytes(file + ".damaged-2"), "second damaged file");
}

TEST_F(UrlHistoryTest, AFileOutOfReachIsLeftAloneAndNothingClaimsSuccess)
{
    // The folder cannot be made: the history is off for the run, said once.
    file = profile.file("missing/folder/history.sqlite");
    WriteFileBytes(profile.file("missing"), "a file where the folder would be");
    UrlHistory& h = open(false);
    EXPECT_EQ(h.state(), UrlHistory::State::Unavailable);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("could not be opened")) << reports[0].toStdString();
    h.record("http://a.example.com/", "", At(10, 9));
    EXPECT_FALSE(h.flush());
    EXPECT_TRUE(h.enumerate({}).isEmpty());
    EXPECT_FALSE(h.Clear());
    EXPECT_EQ(links.allForgotten, 1);
    EXPECT_EQ(ReadFileBytes(profile.file("missing")), "a file where the folder would be");
}

TEST_F(UrlHistoryTest, HostileRowsComeBackAsText)
{
    makeStore(0);
    RunSql(file, "INSERT INTO pages(url, title, last_visit, visit_count, url_key, rest_key, bare_key) "
                 "VALUES('http://x.example.com/', x'00ff41', 0, 1, '', '', ''), "
                 "(x'ffff', x'c3', 'not a number', 1, '', '', ''); "
                 "INSERT INTO search(id, key) SELECT id, title FROM pages;");
    UrlHistory& h = open();
    EXPECT_EQ(h.state(), UrlHistory::State::Open);
    EXPECT_EQ(h.enumerate({}).size(), 2);
    EXPECT_EQ(h.enumerate({HistoryQuery::Order::UrlAscending, "http://", "\xc3", {}, -1}).size(), 0);
    h.record("http://x.example.com/", "Fine", QDateTime::currentDateTime());
    ASSERT_TRUE(h.flush());
    EXPECT_EQ(h.enumerate({HistoryQuery::Order::UrlAscending, "", "fine", {}, -1}).size(), 1);
}

}  // namespace
