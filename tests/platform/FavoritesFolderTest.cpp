// The Favorites folder on disk: what is listed, how shortcuts are read and written, and file
// operations that never replace an entry.
#include "platform/FavoritesFolder.h"

#include "support/DeviceNodes.h"
#include "support/FileBytes.h"
#include "support/ScopedEnv.h"
#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {
void makeLink(const QString& target, const QString& link)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

QSet<QString> names(const QList<FavoriteEntry>& entries)
{
    QSet<QString> out;
    for (const FavoriteEntry& e : entries)
        out.insert(e.fileName + (e.folder ? "/" : ""));
    return out;
}
}  // namespace

TEST(FavoritesFolder, ListsFoldersAndShortcutsOnlyWithoutFollowingIntoThem)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    WriteFileBytes(root + "/a.url", "[InternetShortcut]\r\nURL=http://a/\r\n");
    WriteFileBytes(root + "/Capital.URL", "[InternetShortcut]\r\nURL=http://c/\r\n");
    WriteFileBytes(root + "/.hidden.url", "[InternetShortcut]\r\nURL=http://h/\r\n");
    WriteFileBytes(root + "/program.desktop", "[Desktop Entry]\n");
    WriteFileBytes(root + "/.url", "no name before the extension");
    WriteFileBytes(root + "/notes.txt", "x");
    QDir(root).mkpath("Sub/Inner");
    WriteFileBytes(root + "/Sub/inside.url", "[InternetShortcut]\r\nURL=http://i/\r\n");
    makeLink(root, root + "/loop");             // a folder that leads back up
    makeLink(root + "/missing", root + "/dangling.url");
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/fifo.url").constData(), 0600), 0);

    const FavoritesListing listing = ListFavoritesFolder(root);
    ASSERT_TRUE(listing.ok);
    EXPECT_EQ(names(listing.entries),
              (QSet<QString>{"a.url", "Capital.URL", ".hidden.url", "Sub/", "loop/"}));

    EXPECT_FALSE(ListFavoritesFolder(root + "/a.url").ok);
    EXPECT_FALSE(ListFavoritesFolder(root + "/nothing").ok);
}

TEST(FavoritesFolder, NameOrderPutsFoldersFirstAndNumbersByValue)
{
    QList<FavoriteEntry> entries{{"b.url", false}, {"Zed", true}, {"item 10.url", false}, {"A.url", false},
                                 {"item 9.url", false}, {"alpha", true}};
    std::sort(entries.begin(), entries.end(),
              [](const FavoriteEntry& a, const FavoriteEntry& b) { return CompareFavoriteNames(a, b) < 0; });
    QStringList order;
    for (const FavoriteEntry& e : entries)
        order << e.fileName;
    EXPECT_EQ(order, (QStringList{"alpha", "Zed", "A.url", "b.url", "item 9.url", "item 10.url"}));
    EXPECT_EQ(FavoriteDisplayName({"Page.URL", false}), "Page");
    EXPECT_EQ(FavoriteDisplayName({"Folder.url", true}), "Folder.url");
}

TEST(FavoritesFolder, HostileShortcutsAreRefusedOrReadAsWhatTheyAre)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    WriteFileBytes(root + "/empty.url", "");
    WriteFileBytes(root + "/binary.url", QByteArray("\x00\xff\xfe\x01[Internet\x00Shortcut]\nURL=\x00", 24));
    WriteFileBytes(root + "/nourl.url", "[InternetShortcut]\r\nIconFile=x.ico\r\n");
    WriteFileBytes(root + "/script.url", "[InternetShortcut]\r\nURL=javascript:alert(1)\r\n");
    WriteFileBytes(root + "/other-section.url", "[Other]\r\nURL=http://no/\r\n");
    QByteArray big = "[InternetShortcut]\r\nURL=http://big/\r\n";
    big += QByteArray(10 * 1024 * 1024, 'x');
    WriteFileBytes(root + "/big.url", big);
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/fifo.url").constData(), 0600), 0);
    makeLink(QString::fromLocal8Bit(OwnDevice(root, "zero")), root + "/zero.url");

    const struct {
        const char* file;
        FileStatus status;
        const char* url;
    } cases[] = {
        {"empty.url", FileStatus::Ok, ""},
        {"binary.url", FileStatus::Failed, ""},
        {"nourl.url", FileStatus::Ok, ""},
        {"other-section.url", FileStatus::Ok, ""},
        // Read as what it is: the address is a script, and it is the caller's to decide.
        {"script.url", FileStatus::Ok, "javascript:alert(1)"},
        {"big.url", FileStatus::TooLarge, ""},
        {"fifo.url", FileStatus::NotRegular, ""},
        {"zero.url", FileStatus::NotRegular, ""},
        {"gone.url", FileStatus::Missing, ""},
    };
    for (const auto& c : cases) {
        const ShortcutRead read = ReadFavoriteShortcut(root + "/" + c.file);
        EXPECT_EQ(read.status, c.status) << c.file;
        EXPECT_EQ(read.url, QString::fromLatin1(c.url)) << c.file;
        EXPECT_EQ(read.ok(), *c.url != 0) << c.file;
    }
}

TEST(FavoritesFolder, ShortcutsAreWrittenAsPlainTextAndNeverOverAnEntry)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/page.url";
    ASSERT_TRUE(WriteNewInternetShortcut(file, " http://example.org/ä?q=1 "));
    EXPECT_EQ(ReadFileBytes(file), QByteArray("[InternetShortcut]\r\nURL=http://example.org/\xc3\xa4?q=1\r\n"));
    EXPECT_EQ(ReadFavoriteShortcut(file).url, "http://example.org/ä?q=1");

    QString error;
    EXPECT_FALSE(WriteNewInternetShortcut(file, "http://other/", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadFavoriteShortcut(file).url, "http://example.org/ä?q=1");
    // An address that would become two lines is not written at all.
    EXPECT_FALSE(WriteNewInternetShortcut(dir.path() + "/two.url", "http://a/\r\nURL=javascript:x"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/two.url"));
}

TEST(FavoritesFolder, TitlesBecomeValidFileNames)
{
    const struct {
        const char* title;
        const char* clean;  // CleanTitle
        const char* valid;  // ValidFavoriteName
    } cases[] = {
        {"What? Now: a \"test\"", "What Now a test", "What Now a test"},
        {"a/b\\c|d*e<f>g", "abcdefg", "abcdefg"},
        {"  lead and trail. . ", "  lead and trail. . ", "lead and trail"},
        {"tab\there\nline", "tab\there\nline", "tabhereline"},
        {"Ünïcödé & more", "Ünïcödé & more", "Ünïcödé & more"},
        {"\u202Ereversed", "\u202Ereversed", "reversed"},
        {"???", "", ""},
        {"...", "...", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CleanTitle(QString::fromUtf8(c.title)), QString::fromUtf8(c.clean)) << c.title;
        EXPECT_EQ(ValidFavoriteName(QString::fromUtf8(c.title)), QString::fromUtf8(c.valid)) << c.title;
    }
    EXPECT_EQ(ValidFavoriteName(QString(500, 'x')).size(), 255);
}

TEST(FavoritesFolder, FileOperationsNeverReplaceAnEntry)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    WriteFileBytes(root + "/a.url", "A");
    WriteFileBytes(root + "/b.url", "B");
    QDir(root).mkpath("Empty");
    QDir(root).mkpath("Full/Inner");
    WriteFileBytes(root + "/Full/Inner/x.url", "X");
    makeLink("/etc/hostname", root + "/Full/outside-link");

    EXPECT_EQ(UniqueEntryName(root, "a", ".url"), "a (1).url");
    EXPECT_EQ(UniqueEntryName(root, "c", ".url"), "c.url");

    QString error;
    EXPECT_FALSE(RenameEntry(root + "/a.url", root + "/b.url", &error));
    EXPECT_FALSE(error.isEmpty());
    // A folder over an empty folder would be allowed by a plain rename.
    EXPECT_FALSE(RenameEntry(root + "/Full", root + "/Empty"));
    EXPECT_FALSE(MoveEntry(root + "/a.url", root + "/b.url"));
    EXPECT_FALSE(CopyEntry(root + "/a.url", root + "/b.url"));
    EXPECT_EQ(ReadFileBytes(root + "/a.url"), "A");
    EXPECT_EQ(ReadFileBytes(root + "/b.url"), "B");
    EXPECT_TRUE(QFileInfo::exists(root + "/Full/Inner/x.url"));

    ASSERT_TRUE(RenameEntry(root + "/a.url", root + "/c.url"));
    EXPECT_EQ(ReadFileBytes(root + "/c.url"), "A");
    ASSERT_TRUE(CopyEntry(root + "/Full", root + "/Empty/Copy"));
    EXPECT_EQ(ReadFileBytes(root + "/Empty/Copy/Inner/x.url"), "X");
    // Links inside a copied folder are not followed.
    EXPECT_FALSE(QFileInfo(root + "/Empty/Copy/outside-link").exists());
    ASSERT_TRUE(MoveEntry(root + "/Full", root + "/Empty/Moved"));
    EXPECT_FALSE(QFileInfo::exists(root + "/Full"));
    EXPECT_EQ(ReadFileBytes(root + "/Empty/Moved/Inner/x.url"), "X");
    EXPECT_FALSE(MakeFavoritesFolder(root + "/Empty"));
}

TEST(FavoritesFolder, DeletedEntriesGoToTheTrash)
{
    QTemporaryDir dir;
    ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(dir.path() + "/data"));
    QDir(dir.path()).mkpath("data");
    const QString file = dir.path() + "/fav/page.url";
    QDir(dir.path()).mkpath("fav");
    WriteFileBytes(file, "[InternetShortcut]\r\nURL=http://a/\r\n");
    ASSERT_TRUE(TrashEntry(file));
    EXPECT_FALSE(QFileInfo::exists(file));
    const QStringList trashed = QDir(dir.path() + "/data/Trash/files").entryList(QDir::Files);
    EXPECT_EQ(trashed, QStringList{"page.url"});
}

TEST(FavoritesFolder, FirstStartMakesTheFolderWithLinksOnce)
{
    QTemporaryDir dir;
    const QString favorites = dir.path() + "/Favorites";
    ASSERT_TRUE(SeedFavoritesFolder(favorites, "Links"));
    EXPECT_TRUE(QFileInfo(favorites + "/Links").isDir());
    const FavoritesListing top = ListFavoritesFolder(favorites);
    const FavoritesListing links = ListFavoritesFolder(favorites + "/Links");
    EXPECT_GE(top.entries.size(), 3);
    EXPECT_GE(links.entries.size(), 1);
    for (const FavoriteEntry& e : top.entries)
        if (!e.folder)
            EXPECT_TRUE(ReadFavoriteShortcut(favorites + "/" + e.fileName).ok()) << e.fileName.toStdString();
    // Deleting the seeded favorites does not bring them back.
    QFile::remove(favorites + "/" + top.entries.first().fileName);
    EXPECT_FALSE(SeedFavoritesFolder(favorites, "Links"));
}

TEST(FavoritesFolder, MonitorReportsChangesButNotWhileInactive)
{
    QTemporaryDir dir;
    FolderMonitor monitor;
    // A second monitor of the same folder tells when a change has surely been seen.
    FolderMonitor witness;
    QStringList reports;
    int witnessed = 0;
    QObject::connect(&monitor, &FolderMonitor::folderChanged, [&](const QString& path) { reports << path; });
    QObject::connect(&witness, &FolderMonitor::folderChanged, [&] { ++witnessed; });
    monitor.watch({dir.path()});
    witness.watch({dir.path()});
    EXPECT_EQ(monitor.watched(), QStringList{dir.path()});
    monitor.setActive(true);
    witness.setActive(true);
    for (int i = 0; i < 5; ++i)
        WriteFileBytes(dir.path() + QString("/burst%1.url").arg(i), "x");
    ASSERT_TRUE(spinUntil([&] { return !reports.isEmpty(); }));
    EXPECT_EQ(reports.first(), dir.path());

    ASSERT_TRUE(spinUntil([&] { return witnessed > 0; }));
    monitor.setActive(false);
    const int before = witnessed;
    const qsizetype reported = reports.size();
    WriteFileBytes(dir.path() + "/while-paused.url", "x");
    ASSERT_TRUE(spinUntil([&] { return witnessed > before; }));
    EXPECT_EQ(reports.size(), reported);
    // What happened while it was paused is reported when it resumes.
    monitor.setActive(true);
    ASSERT_TRUE(spinUntil([&] { return reports.size() > reported; }));
    monitor.watch({});
    EXPECT_TRUE(monitor.watched().isEmpty());
}
