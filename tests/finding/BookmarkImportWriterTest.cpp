// Bookmarks written into a favorites folder: the names titles give, the work growing with the
// input alone, and a stopped run that leaves the folder as it was.
#include "finding/BookmarkImportWriter.h"

#include "support/FileBytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Checks how imported bookmarks become file names and files, working on real folders in temporary
// directories. The two name functions are tested on their own first: one turns a title into an
// entry name, the other fits that name and its suffix into 255 bytes. The remaining tests build a
// BookmarkItem tree in memory, hand it to WriteBookmarkTree with a stop flag, and compare the
// returned counts with what a listing of the folder shows. Bookmarks and folders share one type,
// so a folder is an item with its flag set and children.
BookmarkItem mark(const QString& title, const QString& url)
{
    return BookmarkItem{title, url, false, {}};
}

// Hidden and System are both asked for, since without System a link that points to nothing is left
// out of the listing. The sort is by character code, so capitals come before small letters.
QStringList entriesOf(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}
}  // namespace

// A slash becomes U+2215 and a dot at the very start becomes U+2024; later dots stay. So
// "../../escape" changes its first dot and both slashes and can no longer name a parent folder.
TEST(ImportedEntryName, OnlySlashAndNulChangeAndNothingBecomesHidden)
{
    const struct {
        const char16_t* title;
        const char16_t* name;
    } cases[] = {
        {u"What? A: \"title\" <with> *all* | of them...", u"What? A: \"title\" <with> *all* | of them..."},
        {u"AC/DC", u"AC\u2215DC"},
        {u"../../escape", u"\u2024.\u2215..\u2215escape"},
        {u".hidden", u"\u2024hidden"},
        {u".", u"\u2024"},
        {u"back\\slash and trailing dots...", u"back\\slash and trailing dots..."},
        // Persian with a zero-width non-joiner, an emoji family with zero-width joiners.
        {u"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645", u"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"},
        {u"\U0001F468\u200D\U0001F469\u200D\U0001F467", u"\U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {u"  spaced  ", u"  spaced  "},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImportedEntryName(QString::fromUtf16(c.title)), QString::fromUtf16(c.name))
            << QString::fromUtf16(c.title).toStdString();
    // The length is given because the text holds a NUL: 3 + 1 + 6 = 10 units, where a search for
    // the end would stop at "nul".
    EXPECT_EQ(ImportedEntryName(QString::fromUtf16(u"nul\0inside", 10)), "nulinside");
    // A title of nothing but NUL leaves an empty name, so a caller must have a name of its own for
    // that case.
    EXPECT_EQ(ImportedEntryName(QString(1, QChar())), QString());
}

TEST(FitFileName, CutsAt255BytesOnACharacterBoundaryKeepingTheSuffix)
{
    EXPECT_EQ(FitFileName("short", ".url"), "short.url");
    const QString cut = FitFileName(QString(300, QChar(0x0416)), ".url");  // two bytes each
    // The suffix takes 4 of the 255 bytes. The 251 left hold 125 two-byte letters and one byte
    // over, which stays unused: 250 + 4 = 254.
    EXPECT_EQ(cut.toUtf8().size(), 255 - 1);                               // 125 characters + ".url"
    EXPECT_TRUE(cut.endsWith(".url"));
    QString emoji;
    for (int i = 0; i < 100; ++i)
        emoji += QString::fromUtf16(u"\U0001F600");
    // Four bytes for each emoji and nine for the suffix: 246 bytes are left, room for 61 whole
    // emoji, so 253 in all.
    const QString fitted = FitFileName(emoji, " (12).url");
    EXPECT_LE(fitted.toUtf8().size(), 255);
    EXPECT_FALSE(fitted.contains(QChar(QChar::ReplacementCharacter)));
    // A lone surrogate is not a replacement character while still in the QString, so the check
    // above would miss it; it turns into one on the way through UTF-8 and the comparison fails.
    EXPECT_EQ(QString::fromUtf8(fitted.toUtf8()), fitted);  // no half of a pair left
}

TEST(WriteBookmarkTree, ARepeatedTitleTakesLinearWorkAndEveryEntryIsKept)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Favorites";
    QDir().mkpath(folder);
    // Names taken already, of every kind: a favorite, a folder, a link to nothing.
    WriteFileBytes(folder + "/Same.url", "[InternetShortcut]\r\nURL=http://mine/\r\n");
    QDir().mkpath(folder + "/Same (2).url");
    // A plain existence test follows the link and answers no, yet the name is taken in the folder.
    QFile::link(folder + "/nowhere", folder + "/Same (5).url");
    constexpr int kCount = 2000;
    BookmarkItem root{QString(), QString(), true, {}};
    for (int i = 0; i < kCount; ++i)
        root.children.push_back(mark("Same", QString("http://host/%1").arg(i)));
    const std::atomic_bool stop{false};
    const BookmarkWriteResult written = WriteBookmarkTree(root, folder, stop);
    EXPECT_EQ(written.added, kCount);
    EXPECT_EQ(written.unwritten, 0);
    // Counting up from 1 for each entry would try about two million names.
    EXPECT_LE(written.nameTries, 2 * kCount);
    // The three entries made beforehand are still there beside the new ones.
    EXPECT_EQ(entriesOf(folder).size(), kCount + 3);
    EXPECT_EQ(ReadFavoriteShortcut(folder + "/Same.url").url, "http://mine/");
    // Numbers 2 and 5 are taken, so entries 0, 1, 2, 3 get 1, 3, 4, 6, and from there on entry i
    // gets i + 3. The last one, 1999, therefore ends at 2002, which is kCount + 2.
    EXPECT_EQ(ReadFavoriteShortcut(folder + "/Same (1).url").url, "http://host/0");
    EXPECT_EQ(ReadFavoriteShortcut(folder + "/Same (3).url").url, "http://host/1");
    EXPECT_EQ(ReadFavoriteShortcut(folder + "/Same (6).url").url, "http://host/3");
    EXPECT_EQ(ReadFavoriteShortcut(folder + QString("/Same (%1).url").arg(kCount + 2)).url,
              QString("http://host/%1").arg(kCount - 1));
    ASSERT_EQ(written.folders.size(), 1u);
    EXPECT_EQ(written.folders[0].made.size(), kCount);
    EXPECT_EQ(written.folders[0].made.front(), "Same (1).url");
}

TEST(WriteBookmarkTree, AStoppedRunLeavesTheFolderAsItWas)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Favorites";
    QDir().mkpath(folder + "/Work");
    WriteFileBytes(folder + "/Work/mine.url", "[InternetShortcut]\r\nURL=http://mine/\r\n");
    // "Work" exists on disk already and is merged into, while "Fresh" has to be made; undoing a
    // run differs for the two.
    BookmarkItem work{"Work", QString(), true, {}};
    BookmarkItem fresh{"Fresh", QString(), true, {}};
    for (int i = 0; i < 50; ++i) {
        work.children.push_back(mark(QString("w%1").arg(i), QString("http://w/%1").arg(i)));
        fresh.children.push_back(mark(QString("f%1").arg(i), QString("http://f/%1").arg(i)));
    }
    fresh.children.push_back(BookmarkItem{"Inner", QString(), true, {mark("deep", "http://deep/")}});
    BookmarkItem root{QString(), QString(), true, {mark("top", "http://top/"), work, fresh}};
    const QStringList before = entriesOf(folder);
    const int total = CountBookmarkEntries(root);
    // Folders count as entries here: top, Work and Fresh, then 50 in Work, 50 and Inner in Fresh,
    // and the one in Inner, 105 together.
    ASSERT_EQ(total, 3 + 50 + 51 + 1);
    // Stopped at several points: in the first folder, in a folder it made, before the last
    // entry; then asked to stop once the last entry is under way, which is too late to stop.
    for (const int at : {2, 60, total - 1, total}) {
        std::atomic_bool stop{false};
        // The rounds share one folder, so each relies on the one before having cleaned up fully.
        // The round that completes must stay last, because it leaves its entries behind.
        const BookmarkWriteResult written = WriteBookmarkTree(root, folder, stop, [&](int done) {
            if (done >= at)
                stop = true;
        });
        if (at == total) {
            // The last entry was written: nothing was left to stop.
            EXPECT_FALSE(written.stopped);
            // Only favorites count as added: 105 entries less the three folders.
            EXPECT_EQ(written.added, 102);
            continue;
        }
        EXPECT_TRUE(written.stopped) << at;
        EXPECT_EQ(written.added, 0) << at;
        EXPECT_EQ(entriesOf(folder), before) << at;
        // The folder that was there before keeps its own favorite and loses only what the run put
        // in.
        EXPECT_EQ(entriesOf(folder + "/Work"), QStringList{"mine.url"}) << at;
    }
}

TEST(WriteBookmarkTree, SavedSearchesAreCountedAndTheSameFavoriteIsNotWrittenTwice)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Favorites";
    QDir().mkpath(folder);
    WriteFileBytes(folder + "/Kept.url", "[InternetShortcut]\r\nURL=http://kept/\r\n");
    const BookmarkItem root{QString(), QString(), true, {
        mark("Most Visited", "place:sort=8&maxResults=10"),
        mark("Recent Tags", "PLACE:type=6"),
        mark("Kept", "http://kept/"),
        mark("", "https://host.example/path"),
        BookmarkItem{"", QString(), true, {mark("x", "http://x/")}},
    }};
    const std::atomic_bool stop{false};
    const BookmarkWriteResult written = WriteBookmarkTree(root, folder, stop);
    // The "place:" scheme is recognised in capitals too; such entries are counted and no file is
    // made for them.
    EXPECT_EQ(written.queries, 2);
    // These are the untitled favorite, named after its host, and "x" in the untitled folder, which
    // becomes "Imported Folder". "Kept" is skipped because the same title and address are there
    // already.
    EXPECT_EQ(written.added, 2);
    EXPECT_EQ(entriesOf(folder), (QStringList{"Imported Folder", "Kept.url", "host.example.url"}));
}
