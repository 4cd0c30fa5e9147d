// The formats of "pages.dat" and "recents.dat": damaged files are read without harm, writes keep
// one entry per line, and the recent list keeps its pairs and its limit.
#include "pages/RecentPages.h"
#include "pages/SessionFiles.h"
#include "support/QtPrinters.h"
#include "support/TempProfile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {
// Returns the path so a call can be nested directly in a read. WriteOnly truncates an existing
// file, so reusing a name within one profile replaces the earlier contents.
QString writeFile(const TempProfile& profile, const QString& name, const QByteArray& bytes)
{
    const QString path = profile.file(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// The range is half open: numbered("L", 0, 3) gives L0, L1, L2. Each number is also the line's
// index when from is 0, which the tail test relies on.
QStringList numbered(const char* prefix, int from, int to)
{
    QStringList out;
    for (int i = from; i < to; ++i)
        out << QString::fromLatin1(prefix) + QString::number(i);
    return out;
}
}  // namespace

TEST(SessionFormat, PageListReadsTheGoodLinesOfDamagedFiles)
{
    // Up to the engine's address limit an address is a line like any other.
    const QByteArray longAddress = "http://a/" + QByteArray(2 * 1024 * 1024 - 9, 'x');
    // One byte past the limit, so the case fails if the comparison is off by one. The address
    // above is exactly 2 MiB, its 9-byte prefix included, and must still be accepted.
    const QByteArray overLong(SessionLimits::kMaxLineBytes + 1, 'x');
    QByteArray many;
    for (int i = 0; i < 150; ++i)
        many += "http://h/" + QByteArray::number(i) + "\r\n";
    // "damaged" counts skipped lines, not blank ones: the "\n\r" in the mixed case encloses an
    // empty line and still gives 0. The binary case gives 2, one for the control bytes and one for
    // the line with a tab; its explicit length 5 is needed because the leading zero byte would end
    // a C string. A lone \xe9 is not valid UTF-8, so that line is taken as Latin-1 and yields the
    // same text as the UTF-8 case.
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList pages;
        int damaged;
    } cases[] = {
        {"as written", "http://a/\r\nhttp://b/\r\n", {"http://a/", "http://b/"}, 0},
        {"LF only, spaces, no last line end", "  http://a/ \nhttp://b/", {"http://a/", "http://b/"}, 0},
        {"CR only", "http://a/\rhttp://b/\rhttp://c/\r", {"http://a/", "http://b/", "http://c/"}, 0},
        {"mixed line ends", "http://a/\r\nhttp://b/\rhttp://c/\nhttp://d/\n\rhttp://e/",
         {"http://a/", "http://b/", "http://c/", "http://d/", "http://e/"}, 0},
        {"blank lines", "\r\n\r\nhttp://a/\r\n \r\n", {"http://a/"}, 0},
        {"address at the engine's limit", "http://a/\r\n" + longAddress + "\r\nhttp://b/\r\n",
         {"http://a/", QString::fromLatin1(longAddress), "http://b/"}, 0},
        {"over-long line", "http://a/\r\n" + overLong + "\r\nhttp://b/\r\n", {"http://a/", "http://b/"}, 1},
        {"over-long last line", "http://a/\r\n" + overLong, {"http://a/"}, 1},
        {"binary garbage",
         QByteArray("http://a/\r\n") + QByteArray("\x00\x01\x02\xff\xfe", 5) + "\r\nx\ty\r\nhttp://b/\r\n",
         {"http://a/", "http://b/"}, 2},
        {"Latin-1 of an older system", "http://a/caf\xe9\r\n", {QString::fromUtf8("http://a/caf\xc3\xa9")}, 0},
        {"UTF-8", "http://a/caf\xc3\xa9\r\n", {QString::fromUtf8("http://a/caf\xc3\xa9")}, 0},
        {"more pages than one restore opens", many, numbered("http://h/", 0, 150), 0},
        {"empty", "", {}, 0},
    };
    TempProfile profile;
    for (const auto& c : cases) {
        const PageListRead read = ReadPageList(writeFile(profile, "pages.dat", c.bytes));
        EXPECT_EQ(read.status, FileStatus::Ok) << c.name;
        EXPECT_EQ(read.pages, c.pages) << c.name;
        EXPECT_EQ(read.damaged, c.damaged) << c.name;
        // The file as read is at hand to be kept aside exactly when a line was skipped.
        EXPECT_EQ(read.bytes, c.damaged ? c.bytes : QByteArray()) << c.name;
    }
    // Missing is a status of its own, yet it still counts as readable: having no list is not a
    // failure to read one.
    EXPECT_EQ(ReadPageList(profile.file("missing.dat")).status, FileStatus::Missing);
    EXPECT_TRUE(ReadPageList(profile.file("missing.dat")).readable());
}

TEST(SessionFormat, FilesOfManyMegabytesAreReadInBoundedTime)
{
    TempProfile profile;
    // The fixed seed makes the noise identical on each run, so a failure can be reproduced.
    QRandomGenerator random(7);
    QByteArray garbage(24 * 1024 * 1024, Qt::Uninitialized);
    for (char& b : garbage)
        b = char(random.bounded(256));
    const QString noise = writeFile(profile, "noise.dat", garbage);
    // Only the bound is checked, since how many random lines pass as pages is of no interest here.
    EXPECT_LE(ReadPageList(noise).pages.size(), SessionLimits::kMaxListedPages);
    const LinesRead noiseLines = ReadLines(noise, SessionLimits::kMaxRecentLines, true);
    ASSERT_EQ(noiseLines.status, FileStatus::Ok);
    EXPECT_LE(noiseLines.lines.size(), SessionLimits::kMaxRecentLines);

    // One line of 24 MB: no line at all worth keeping.
    const QString oneLine = writeFile(profile, "line.dat", QByteArray(24 * 1024 * 1024, 'a'));
    EXPECT_TRUE(ReadPageList(oneLine).pages.isEmpty());
    const LinesRead one = ReadLines(oneLine, SessionLimits::kMaxRecentLines, true);
    ASSERT_EQ(one.status, FileStatus::Ok);
    // Unlike the page list, which drops an over-long line, ReadLines leaves an empty string in its
    // place. Dropping it would shift the lines after it and pair titles with the wrong addresses.
    EXPECT_EQ(one.lines, QStringList{QString()});

    // Millions of one-letter lines are no list the program wrote: the file is too large to take.
    QByteArray letters;
    // The <= writes kMaxListedPages + 1 lines, one more than the limit, with a bare CR ending
    // each.
    for (int i = 0; i <= SessionLimits::kMaxListedPages; ++i)
        letters += "a\r";
    const PageListRead tooMany = ReadPageList(writeFile(profile, "many.dat", letters));
    EXPECT_EQ(tooMany.status, FileStatus::TooLarge);
    EXPECT_TRUE(tooMany.pages.isEmpty());
}

TEST(SessionFormat, TheTailOfALongRecentFileKeepsItsPairs)
{
    TempProfile profile;
    // Pairs are counted from the start of the file: what is dropped from the front is whole pairs.
    for (int total : {3000, 3001, 1000, 7}) {
        const QStringList all = numbered("L", 0, total);
        const QString path = profile.file("recents.dat");
        ASSERT_TRUE(WriteLines(path, all));
        const LinesRead read = ReadLines(path, 1000, true);
        ASSERT_EQ(read.status, FileStatus::Ok);
        const QStringList& kept = read.lines;
        ASSERT_FALSE(kept.isEmpty());
        // Cutting off the "L" leaves the original index of the first kept line. Even indexes are
        // titles and odd ones addresses, so an even value means that no pair was split.
        const int first = kept.first().mid(1).toInt();
        EXPECT_EQ(first % 2, 0) << total << ": starts with a title line";
        EXPECT_EQ(kept, all.mid(first)) << total;
        EXPECT_LE(kept.size(), 1000);
        // The result may be one short of the limit. Of 3001 lines the last 1000 would begin at
        // index 2001, an address, so reading starts at 2002 and keeps 999; 3000 lines start at
        // 2000 and keep all 1000.
        EXPECT_GE(kept.size(), qMin(total, 999));
    }
}

TEST(SessionFormat, WritesKeepOneEntryPerLineWithCrLf)
{
    TempProfile profile;
    const QStringList entries{"Title\r\nwith breaks\n", QString::fromUtf8("caf\xc3\xa9"), ""};
    // CR and LF each become one space, hence two spaces inside the title and one at its end. The
    // empty entry is still written, as a bare CRLF, because leaving it out would break the
    // pairing.
    EXPECT_EQ(SerializeLines(entries), QByteArray("Title  with breaks \r\ncaf\xc3\xa9\r\n\r\n"));
    const QString path = profile.file("recents.dat");
    ASSERT_TRUE(WriteLines(path, entries));
    // The title's trailing space survives, as ReadLines does not trim the way ReadPageList does.
    // The final CRLF ends the empty entry and does not start a fourth.
    EXPECT_EQ(ReadLines(path, 100, false).lines,
              (QStringList{"Title  with breaks ", QString::fromUtf8("caf\xc3\xa9"), ""}));
    // An empty list is an empty file; the replacement leaves nothing else behind.
    ASSERT_TRUE(WriteLines(path, {}));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    // Listing the whole folder would reveal a temporary file left over from either write.
    EXPECT_EQ(QDir(profile.folder()).entryList(QDir::Files), QStringList{"recents.dat"});
    // A folder that cannot be made: the write fails.
    writeFile(profile, "blocker", "x");
    // "blocker" is a regular file, so no folder of that name can be created to hold pages.dat.
    EXPECT_FALSE(WriteLines(profile.file("blocker/pages.dat"), {"x"}));
}

TEST(RecentList, AddingKeepsPairsNewestLastAndOneEntryPerAddress)
{
    // Lists alternate title and address, oldest pair first. Only address positions are compared,
    // so a title "a" does not match address "a". A dangling title has to go before the new pair is
    // appended, or "T2" would be taken for its address.
    const struct {
        const char* name;
        QStringList before;
        const char* title;
        const char* address;
        QStringList after;
    } cases[] = {
        {"first", {}, "T", "a", {"T", "a"}},
        {"empty title", {}, "", "a", {"a", "a"}},
        {"blank title", {}, "about:blank", "a", {"a", "a"}},
        {"moved to the newest end", {"T1", "a", "T2", "b"}, "T3", "a", {"T2", "b", "T3", "a"}},
        {"every copy goes", {"X", "a", "Y", "a", "Z", "b"}, "W", "a", {"Z", "b", "W", "a"}},
        {"addresses match exactly", {"T", "http://A/"}, "t", "http://a/", {"T", "http://A/", "t", "http://a/"}},
        {"a title line equal to the address is no match", {"a", "b"}, "T", "a", {"a", "b", "T", "a"}},
        {"dangling last line dropped", {"T1", "a", "dangling"}, "T2", "b", {"T1", "a", "T2", "b"}},
    };
    for (const auto& c : cases) {
        // AddRecentEntry edits the list in place, so it works on a copy of the constant table row.
        QStringList lines = c.before;
        AddRecentEntry(lines, c.title, c.address);
        EXPECT_EQ(lines, c.after) << c.name;
    }

    // Thirty closes keep the 25 newest.
    QStringList lines;
    for (int i = 0; i < 30; ++i)
        AddRecentEntry(lines, QStringLiteral("T%1").arg(i), QStringLiteral("a%1").arg(i));
    // 25 pairs make 50 lines. Pairs 0 to 4 fell off the front, leaving T5 first and a29 last.
    ASSERT_EQ(lines.size(), 50);
    EXPECT_EQ(lines.first(), "T5");
    EXPECT_EQ(lines.last(), "a29");
}

TEST(RecentList, EntriesComeNewestFirstWithoutAnOddLastLine)
{
    // The fifth line has no address after it, so it is left out and the two whole pairs come back
    // in reverse order.
    EXPECT_EQ(RecentEntriesNewestFirst({"t1", "a1", "t2", "a2", "odd"}),
              (QList<RecentEntry>{{"t2", "a2"}, {"t1", "a1"}}));
    EXPECT_TRUE(RecentEntriesNewestFirst({"odd"}).isEmpty());
}
