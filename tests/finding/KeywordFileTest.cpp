// "keywords.dat" as a format: the lines read from files of every system and code page, the
// damaged lines skipped, the list written back and read the same, the keyword comparison and
// the order of the drop-down lists.
#include "finding/KeywordFile.h"
#include "finding/KeywordListModel.h"

#include "support/QtPrinters.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* name;
    QByteArray bytes;
    const char* codePage;
    QStringList keywords;
    int damaged;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class ParseKeywordsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseKeywordsTest, KeepsEveryKeywordAndSkipsOnlyTheDamage)
{
    const ParseCase& c = GetParam();
    const KeywordsRead read = ParseKeywords(c.bytes, c.codePage);
    EXPECT_EQ(read.status, FileStatus::Ok);
    EXPECT_EQ(read.keywords, c.keywords);
    EXPECT_EQ(read.damaged, c.damaged);
    // The file as it was is there to be kept aside exactly when something was skipped.
    EXPECT_EQ(read.bytes, c.damaged > 0 ? c.bytes : QByteArray());
}

const QByteArray kTenMegabytes(10 * 1024 * 1024, 'x');
// "Привет" and "Жж" in Windows-1251.
const QByteArray kCyrillic1251("\xcf\xf0\xe8\xe2\xe5\xf2");

INSTANTIATE_TEST_SUITE_P(
    Files, ParseKeywordsTest,
    ::testing::Values(
        ParseCase{"CrLf", "alpha\r\nbeta gamma\r\n", "windows-1252", {"alpha", "beta gamma"}, 0},
        ParseCase{"LfAndNoLastEnd", "alpha\nbeta", "windows-1252", {"alpha", "beta"}, 0},
        ParseCase{"CrOnly", "alpha\rbeta\rgamma\r", "windows-1252", {"alpha", "beta", "gamma"}, 0},
        ParseCase{"BlankLinesHoldNothing", "a\r\n\r\n\n\rb\r\n", "windows-1252", {"a", "b"}, 0},
        ParseCase{"SpacesAreKept", "  two  \r\n", "windows-1252", {"  two  "}, 0},
        ParseCase{"NulByte", QByteArray("a\r\nb\0c\r\nd\r\n", 11), "windows-1252", {"a", "d"}, 1},
        ParseCase{"TenMegabyteLine", "a\r\n" + kTenMegabytes + "\r\nb", "windows-1252", {"a", "b"}, 1},
        ParseCase{"ByteOrderMark", "\xEF\xBB\xBF" "a\r\nb", "windows-1252", {"a", "b"}, 0},
        ParseCase{"Windows1251", kCyrillic1251 + "\r\nok\r\n", "windows-1251", {"Привет", "ok"}, 0},
        // The same file with another code page still loses nothing: every byte is a character.
        ParseCase{"Windows1251ReadAsWestern", kCyrillic1251 + "\r\n", "windows-1252", {"Ïðèâåò"}, 0},
        ParseCase{"Utf8AndOlderLinesMixed", "Жж\r\n\xc6\xe6\r\n", "windows-1251", {"Жж", "Жж"}, 0},
        ParseCase{"Gbk", "\xd6\xd0\xce\xc4\r\n", "GBK", {"中文"}, 0},
        // Not text in the code page either: read byte for byte.
        ParseCase{"InvalidBig5", "\x81\x8d\r\n", "Big5", {QString(QChar(0x81)) + QChar(0x8d)}, 0},
        ParseCase{"UnknownCodePage", "\xe9t\xe9\r\n", "no-such-code-page", {"été"}, 0},
        // An older line that would grow over the bound as UTF-8 is damage; the same length in
        // UTF-8 is a keyword.
        ParseCase{"LongOlderLine", "a\r\n" + QByteArray(KeywordLimits::kMaxLineBytes / 3 + 1, '\xe9'), "windows-1252",
                  {"a"}, 1},
        ParseCase{"LongUtf8Line", QByteArray(KeywordLimits::kMaxLineBytes, 'u'), "windows-1252",
                  {QString(KeywordLimits::kMaxLineBytes, 'u')}, 0}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(KeywordFileFormat, WritesCrLfLinesThatReadBackTheSame)
{
    const QStringList keywords{"a b", "\"exact phrase\"", "中文", "Привет", "x+y", "two\r\nlines",
                               QString::fromUtf8("nul\0in", 6)};
    const QByteArray bytes = SerializeKeywords(keywords);
    EXPECT_TRUE(bytes.startsWith("a b\r\n\"exact phrase\"\r\n"));
    EXPECT_TRUE(bytes.endsWith("two  lines\r\nnul in\r\n"));
    const KeywordsRead read = ParseKeywords(bytes, "windows-1251");
    QStringList expected = keywords;
    expected[5] = "two  lines";
    expected[6] = "nul in";
    EXPECT_EQ(read.keywords, expected);
    EXPECT_EQ(read.damaged, 0);

    // An older line over a third of the bound is damage, so that what is written reads back.
    const QByteArray older(KeywordLimits::kMaxLineBytes / 3, '\x80');
    const KeywordsRead once = ParseKeywords(older, "windows-1252");
    ASSERT_EQ(once.keywords.size(), 1);
    const KeywordsRead twice = ParseKeywords(SerializeKeywords(once.keywords), "windows-1252");
    EXPECT_EQ(twice.keywords, once.keywords);
}

TEST(KeywordFileFormat, OnlyTheLettersAToZAreComparedWithoutCase)
{
    QStringList list{"foo", "énorme"};
    EXPECT_FALSE(AppendKeyword(list, "Foo"));
    EXPECT_FALSE(AppendKeyword(list, "FOO"));
    EXPECT_TRUE(AppendKeyword(list, "Énorme"));
    EXPECT_FALSE(AppendKeyword(list, ""));
    EXPECT_TRUE(AppendKeyword(list, "foo "));
    EXPECT_EQ(list, (QStringList{"foo", "énorme", "Énorme", "foo "}));
    EXPECT_EQ(FoldedKeyword("AbZ-ÄÉ"), "abz-ÄÉ");
}

TEST(KeywordFileFormat, DropDownListsSortAlphabeticallyWhateverTheFileOrder)
{
    EXPECT_EQ(SortedKeywords({"cherry", "apple", "Banana", "Apple", "banana"}),
              (QStringList{"Apple", "apple", "Banana", "banana", "cherry"}));
    // Past the characters compared side by side, the rest of a long keyword still counts.
    const QString head(30, 'k');
    EXPECT_EQ(SortedKeywords({head + "b", head + "A", head, "Ä", head.left(24) + "z"}),
              (QStringList{head, head + "A", head + "b", head.left(24) + "z", "Ä"}));
    EXPECT_EQ(SortedKeywords({}), QStringList());
}

TEST(KeywordFileFormat, EveryEncodingHasAFileCodePageTheSystemReads)
{
    for (int index = -1; index <= 15; ++index) {
        const KeywordsRead read = ParseKeywords("\xe9\r\n", KeywordFileCodePage(index));
        EXPECT_EQ(read.keywords.size(), 1) << index;
    }
    EXPECT_STREQ(KeywordFileCodePage(5), "windows-1251");
    EXPECT_STREQ(KeywordFileCodePage(9), "Shift_JIS");
}

}  // namespace

namespace {

TEST(KeywordListModelTest, ASearchInsertsItsKeywordInPlaceAndAnyOtherListIsSortedAnew)
{
    KeywordListModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QStringList list{"delta", "Bravo", "alpha"};
    model.setKeywords(list);
    EXPECT_EQ(model.rows(), (QStringList{"alpha", "Bravo", "delta"}));
    EXPECT_EQ(resets.count(), 1);

    for (const char* added : {"charlie", "Alpha", "zulu", "bravo", "a"}) {
        list << added;
        model.setKeywords(list);
        EXPECT_EQ(model.rows(), SortedKeywords(list)) << added;
    }
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(inserts.count(), 5);
    EXPECT_EQ(inserts.at(0).at(1).toInt(), 2) << "charlie between Bravo and delta";
    EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole).toString(), "a");
    EXPECT_EQ(model.data(model.index(0), Qt::EditRole).toString(), "a");
    EXPECT_FALSE(model.data(model.index(99), Qt::DisplayRole).isValid());

    // The same list again changes nothing; a changed one is sorted anew.
    model.setKeywords(list);
    EXPECT_EQ(resets.count(), 1);
    list.removeAt(1);
    model.setKeywords(list);
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model.rows(), SortedKeywords(list));
    model.setKeywords({});
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
