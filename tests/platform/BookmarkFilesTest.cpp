// The bookmark exchange file and the bookmark stores of other browsers.
#include "platform/BookmarkFiles.h"

#include "support/FileBytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {
BookmarkItem folder(const QString& title, std::vector<BookmarkItem> children)
{
    return BookmarkItem{title, QString(), true, std::move(children)};
}
BookmarkItem mark(const QString& title, const QString& url)
{
    return BookmarkItem{title, url, false, {}};
}

// Titles and addresses, one line per entry, indented by depth: a readable failure message.
QString outline(const BookmarkItem& item, int depth = 0)
{
    QString out;
    for (const BookmarkItem& child : item.children) {
        out += QString(2 * depth, ' ') + (child.folder ? "[" + child.title + "]" : child.title + " " + child.url) + "\n";
        if (child.folder)
            out += outline(child, depth + 1);
    }
    return out;
}

int depthOf(const BookmarkItem& item)
{
    int deepest = 0;
    for (const BookmarkItem& child : item.children)
        if (child.folder)
            deepest = std::max(deepest, 1 + depthOf(child));
    return deepest;
}

void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

// A store with the tables and well-known folders of a Firefox profile.
void makePlaces(const QString& path, bool wal)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    if (wal)
        exec(db, "PRAGMA journal_mode=WAL");
    exec(db,
         "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR);"
         "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER, parent INTEGER,"
         " position INTEGER, title LONGVARCHAR, guid TEXT);"
         "INSERT INTO moz_places VALUES (1, 'https://debian.org/', 'Debian'), (2, 'https://qt.io/', 'Qt'),"
         " (3, 'place:sort=8', NULL), (4, 'https://kde.org/', 'KDE');"
         "INSERT INTO moz_bookmarks VALUES (1, 2, NULL, 0, 0, '', 'root________'),"
         " (2, 2, NULL, 1, 0, 'menu', 'menu________'), (3, 2, NULL, 1, 1, 'toolbar', 'toolbar_____'),"
         " (4, 2, NULL, 1, 2, 'tags', 'tags________'), (5, 2, NULL, 1, 3, 'unfiled', 'unfiled_____'),"
         " (10, 1, 2, 2, 1, 'Qt site', 'a'), (11, 1, 1, 2, 0, 'Debian', 'b'), (12, 2, NULL, 2, 2, 'Desktops', 'c'),"
         " (13, 1, 4, 12, 0, 'KDE', 'd'), (14, 1, 3, 3, 0, 'Most Visited', 'e'), (15, 3, NULL, 2, 3, NULL, 'f'),"
         " (16, 1, 1, 4, 0, 'tagged', 'g');");
    sqlite3_close(db);
}
}  // namespace

TEST(BookmarkHtml, ReadsNestedFoldersEntitiesAndTheUsualDamage)
{
    const QByteArray html =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<!-- <DL><DT><A HREF=\"http://in-comment/\">no</A> -->\n"
        "<TITLE>Bookmarks</TITLE><H1>Bookmarks</H1>\n"
        "<DL><p>\n"
        "  <DT><H3 ADD_DATE=\"1\" PERSONAL_TOOLBAR_FOLDER=\"true\">Tool &amp; bar</H3>\n"
        "  <DL><p>\n"
        "    <DT><a href='http://single/?a=1&amp;b=2' ICON=\"data:x>y\">Single &lt;quoted&gt;</a>\n"
        "    <DT><A HREF=http://unquoted/ >  spaced\n   out  </A>\n"
        "    <DT><H3>Empty</H3>\n"
        "    <DT><A>no address</A>\n"
        "  </DL><p>\n"
        "  <DT><A HREF=\"http://top/\">caf&#233; &#x263A; &eacute;</A>\n"
        "  <DL><DT><A HREF=\"javascript:void(0)\">bookmarklet</A></DL>\n"
        "  <DT><A HREF=\"http://unclosed/\">unclosed\n"
        "</DL>\n</DL></DL>";
    const BookmarkRead read = ParseBookmarkHtml(html);
    ASSERT_TRUE(read.ok);
    const BookmarkItem expected = folder(QString(), {
        folder("Tool & bar", {mark("Single <quoted>", "http://single/?a=1&b=2"), mark("spaced out", "http://unquoted/"),
                              folder("Empty", {})}),
        mark(QString::fromUtf8("café ☺ &eacute;"), "http://top/"),
        mark("bookmarklet", "javascript:void(0)"),
        mark("unclosed", "http://unclosed/"),
    });
    EXPECT_EQ(outline(read.root).toStdString(), outline(expected).toStdString());
    EXPECT_EQ(read.root, expected);
    EXPECT_EQ(read.skipped, 1);

    // Text that holds no bookmarks is an empty tree, not an error.
    for (const QByteArray text : {QByteArray(), QByteArray("just text"), QByteArray("<<<>>>"), QByteArray("<A HREF=\"")}) {
        const BookmarkRead empty = ParseBookmarkHtml(text);
        EXPECT_TRUE(empty.ok);
        EXPECT_TRUE(empty.root.children.empty()) << text.constData();
    }
}

TEST(BookmarkHtml, WrittenTreeReadsBackTheSame)
{
    const BookmarkItem tree = folder(QString(), {
        mark("A & B <c> \"d\"", "http://example.org/?a=1&b=\"2\""),
        folder(QString::fromUtf8("Ünïcödé folder"), {folder("Deeper", {mark("x", "https://x/")}), folder("Empty", {})}),
        mark(QString::fromUtf8("日本語"), "https://example.jp/パス"),
        mark("script", "javascript:alert('hi')"),
    });
    const QByteArray text = BookmarkHtmlText(tree);
    EXPECT_TRUE(text.startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>"));
    EXPECT_TRUE(text.contains("charset=UTF-8"));
    const BookmarkRead read = ParseBookmarkHtml(text);
    EXPECT_EQ(outline(read.root).toStdString(), outline(tree).toStdString());
    EXPECT_EQ(read.root, tree);
}

TEST(BookmarkHtml, DeepNestingStaysBounded)
{
    QByteArray html;
    for (int i = 0; i < 5000; ++i)
        html += "<DT><H3>f</H3><DL>";
    html += "<DT><A HREF=\"http://deep/\">deep</A>";
    const BookmarkRead read = ParseBookmarkHtml(html);
    EXPECT_LE(depthOf(read.root), kMaxBookmarkDepth);
    EXPECT_TRUE(BookmarkHtmlText(read.root).contains("http://deep/"));
}

TEST(ChromiumBookmarks, ReadsTheRootsAsFoldersAndSkipsWhatIsNoBookmark)
{
    const QByteArray json = R"({"checksum": "x", "version": 1, "roots": {
        "bookmark_bar": {"name": "Bookmarks bar", "type": "folder", "children": [
            {"type": "url", "name": "Debian", "url": "https://debian.org/"},
            {"type": "folder", "name": "Dev", "children": [{"type": "url", "name": "Qt", "url": "https://qt.io/"}]},
            {"type": "url", "name": "no address"},
            {"type": "weird", "name": "?"}]},
        "other": {"name": "", "type": "folder", "children": [{"type": "url", "name": "KDE", "url": " https://kde.org/ "}]},
        "synced": {"name": "Mobile", "type": "folder", "children": []}}})";
    const BookmarkRead read = ParseChromiumBookmarks(json);
    ASSERT_TRUE(read.ok);
    const BookmarkItem expected = folder(QString(), {
        folder("Bookmarks bar", {mark("Debian", "https://debian.org/"), folder("Dev", {mark("Qt", "https://qt.io/")})}),
        folder("Other bookmarks", {mark("KDE", "https://kde.org/")}),
    });
    EXPECT_EQ(outline(read.root).toStdString(), outline(expected).toStdString());
    EXPECT_EQ(read.skipped, 2);

    for (const QByteArray text : {QByteArray("{"), QByteArray("[1,2]"), QByteArray("\xff\xfe")}) {
        const BookmarkRead bad = ParseChromiumBookmarks(text);
        EXPECT_FALSE(bad.ok) << text.constData();
        EXPECT_FALSE(bad.error.isEmpty());
    }
}

TEST(FirefoxPlaces, ReadsTheWellKnownFoldersInTheirOrder)
{
    QTemporaryDir dir;
    const QString places = dir.path() + "/places.sqlite";
    makePlaces(places, false);
    const BookmarkRead read = ReadFirefoxPlaces(places);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const BookmarkItem expected = folder(QString(), {
        folder("Bookmarks Menu", {mark("Debian", "https://debian.org/"), mark("Qt site", "https://qt.io/"),
                                  folder("Desktops", {mark("KDE", "https://kde.org/")})}),
    });
    EXPECT_EQ(outline(read.root).toStdString(), outline(expected).toStdString());
}

TEST(FirefoxPlaces, AStoreInUseIsReadFromACopyAndLeftAsItWas)
{
    QTemporaryDir dir;
    const QString places = dir.path() + "/places.sqlite";
    makePlaces(places, true);
    // The browser holds the store open with an exclusive lock while it runs.
    sqlite3* browser = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(places).constData(), &browser), SQLITE_OK);
    exec(browser, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO moz_places VALUES (9, 'https://n/', 'n');");
    const BookmarkRead read = ReadFirefoxPlaces(places);
    EXPECT_TRUE(read.ok) << read.error.toStdString();
    ASSERT_FALSE(read.root.children.empty());
    EXPECT_EQ(read.root.children.front().children.size(), 3u);
    // The browser's own work goes on: its change is kept.
    exec(browser, "COMMIT");
    sqlite3_close(browser);
    sqlite3* check = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(places).constData(), &check), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(check, "SELECT count(*) FROM moz_places", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 5);
    sqlite3_finalize(statement);
    sqlite3_close(check);
}

TEST(FirefoxPlaces, DamagedOrForeignFilesAreToldNotRead)
{
    QTemporaryDir dir;
    WriteFileBytes(dir.path() + "/random.sqlite", QByteArray(4096, '\x5a'));
    WriteFileBytes(dir.path() + "/other.sqlite", QByteArray());
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.path() + "/other.sqlite").constData(), &db), SQLITE_OK);
        exec(db, "CREATE TABLE t (x)");
        sqlite3_close(db);
    }
    QDir(dir.path()).mkpath("folder.sqlite");
    for (const char* name : {"random.sqlite", "other.sqlite", "folder.sqlite", "missing.sqlite"}) {
        const BookmarkRead read = ReadFirefoxPlaces(dir.path() + "/" + name);
        EXPECT_FALSE(read.ok) << name;
        EXPECT_FALSE(read.error.isEmpty()) << name;
    }
}

TEST(BookmarkStores, AreFoundInTheHomeFolder)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(".mozilla/firefox/abc.default-release");
    makePlaces(home.path() + "/.mozilla/firefox/abc.default-release/places.sqlite", false);
    QDir(home.path()).mkpath(".mozilla/firefox/empty.profile");
    QDir(home.path()).mkpath(".config/chromium/Default");
    WriteFileBytes(home.path() + "/.config/chromium/Default/Bookmarks", "{}");
    const QList<BookmarkStore> stores = FindBookmarkStores(home.path());
    ASSERT_EQ(stores.size(), 2);
    EXPECT_EQ(stores[0].kind, BookmarkStore::Kind::Firefox);
    EXPECT_EQ(stores[0].label, "Firefox (abc.default-release)");
    EXPECT_EQ(stores[1].kind, BookmarkStore::Kind::Chromium);
    EXPECT_EQ(stores[1].label, "Chromium (Default)");
}
