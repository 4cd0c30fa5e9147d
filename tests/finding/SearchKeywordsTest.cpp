// The keyword store on its own with a few keyword boxes: what "keywords.dat" holds after each
// search, what the boxes list and keep typed, damaged files kept aside, and files no user makes
// left exactly as they are.
#include "finding/KeywordFile.h"
#include "finding/SearchKeywords.h"

#include "platform/SafeFile.h"
#include "support/DeviceNodes.h"
#include "support/FileBytes.h"
#include "support/QtPrinters.h"
#include "support/TempProfile.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QAbstractItemModel>
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList Items(const QComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

class KeywordStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFileProblemReports();
        SetFileProblemHandler([this](const QString& path, const QString& message) { reports << path + ": " + message; });
        for (auto& box : boxes) {
            box = std::make_unique<QComboBox>();
            store.attach(box.get());
        }
    }
    void TearDown() override
    {
        SetFileProblemHandler({});
        ResetFileProblemReports();
    }
    QString file() const { return profile.file("keywords.dat"); }

    TempProfile profile;
    SearchKeywords store{profile.file("keywords.dat")};
    std::unique_ptr<QComboBox> boxes[3];
    QStringList reports;
};

TEST_F(KeywordStore, RecordsNewKeywordsInSearchOrderAndListsThemSortedInEveryBox)
{
    store.LoadKeywordLists();
    EXPECT_FALSE(QFileInfo::exists(file())) << "a missing file is an empty list, not made by reading";
    boxes[1]->setEditText("typed, not searched");

    for (const char* keyword : {"zeta", "Alpha", "mid dle", "alpha", "ALPHA", "Énorme", "énorme"})
        EXPECT_TRUE(store.AddKeyword(QString::fromUtf8(keyword)));
    EXPECT_EQ(ReadFileBytes(file()), QByteArray("zeta\r\nAlpha\r\nmid dle\r\n\xc3\x89norme\r\n\xc3\xa9norme\r\n"));
    EXPECT_EQ(store.keywords(), (QStringList{"zeta", "Alpha", "mid dle", "Énorme", "énorme"}));
    for (const auto& box : boxes)
        EXPECT_EQ(Items(*box), (QStringList{"Alpha", "mid dle", "zeta", "Énorme", "énorme"}));
    EXPECT_EQ(boxes[0]->currentText(), "");
    EXPECT_EQ(boxes[1]->currentText(), "typed, not searched");

    // A keyword the file holds leaves it untouched; what is typed never joins the list.
    // (Every write replaces the file, so its inode tells whether it was written.)
    const auto inode = [this] {
        struct stat info {};
        return ::stat(QFile::encodeName(file()).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    const ino_t written = inode();
    EXPECT_TRUE(store.AddKeyword("ZETA"));
    EXPECT_TRUE(store.AddKeyword(""));
    EXPECT_EQ(inode(), written);
    EXPECT_EQ(store.listModel()->rowCount(), 5);
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();

    // A list another run wrote is read again.
    WriteFileBytes(file(), "other\r\n");
    store.LoadKeywordLists();
    EXPECT_EQ(Items(*boxes[2]), QStringList{"other"});
    EXPECT_EQ(boxes[1]->currentText(), "typed, not searched");
}

TEST_F(KeywordStore, ClearingEmptiesTheFileTheListsAndTheTypedTexts)
{
    store.AddKeyword("one");
    store.AddKeyword("two");
    boxes[0]->setEditText("left in a box");
    boxes[2]->setEditText("two");
    EXPECT_TRUE(store.Clear());
    EXPECT_TRUE(QFileInfo(file()).isFile());
    EXPECT_EQ(QFileInfo(file()).size(), 0);
    for (const auto& box : boxes) {
        EXPECT_EQ(box->count(), 0);
        EXPECT_EQ(box->currentText(), "");
    }
    EXPECT_TRUE(store.keywords().isEmpty());
}

TEST_F(KeywordStore, ADamagedFileIsKeptAsideOnceAndWrittenAgainWithoutTheDamage)
{
    const QByteArray damaged = QByteArray("good\r\nb\0d\r\n", 11) + QByteArray(10 * 1024 * 1024, 'x') + "\rlast";
    WriteFileBytes(file(), damaged);
    store.LoadKeywordLists();
    EXPECT_EQ(Items(*boxes[0]), (QStringList{"good", "last"}));
    EXPECT_EQ(ReadFileBytes(file()), damaged) << "reading changes nothing";

    EXPECT_TRUE(store.AddKeyword("new"));
    EXPECT_EQ(ReadFileBytes(file()), "good\r\nlast\r\nnew\r\n");
    EXPECT_EQ(ReadFileBytes(file() + ".damaged"), damaged);
    ASSERT_EQ(reports.size(), 1) << reports.join('\n').toStdString();
    EXPECT_TRUE(reports.first().contains("2 damaged lines")) << reports.first().toStdString();
}

TEST_F(KeywordStore, AFileOfAnOlderSystemIsReadInItsCodePageAndWrittenAsUtf8)
{
    // "Привет" and "мир" in Windows-1251, with CR-only line ends.
    WriteFileBytes(file(), "\xcf\xf0\xe8\xe2\xe5\xf2\r\xec\xe8\xf0\r");
    store.setFileCodePage(KeywordFileCodePage(5));
    store.LoadKeywordLists();
    EXPECT_EQ(Items(*boxes[0]), (QStringList{"мир", "Привет"}));
    EXPECT_TRUE(store.AddKeyword("привет"));
    EXPECT_EQ(QString::fromUtf8(ReadFileBytes(file())), "Привет\r\nмир\r\nпривет\r\n");
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

enum class Form { Fifo, Folder, LinkToNull, OverTheBound };
struct HostileCase {
    const char* name;
    Form form;
};

class HostileKeywordFile : public KeywordStore, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileKeywordFile, IsLeftAsItIsAndToldOnce)
{
    const QByteArray path = QFile::encodeName(file());
    switch (GetParam().form) {
    case Form::Fifo:
        ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
        break;
    case Form::Folder:
        ASSERT_TRUE(QDir().mkpath(file()));
        break;
    case Form::LinkToNull:
        ASSERT_EQ(::symlink(OwnDevice(profile.root(), "null").constData(), path.constData()), 0);
        break;
    case Form::OverTheBound: {
        QFile big(file());
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write("kept\r\n");
        ASSERT_TRUE(big.resize(KeywordLimits::kMaxFileBytes + 1));
        break;
    }
    }
    struct stat before {};
    ASSERT_EQ(::lstat(path.constData(), &before), 0);

    store.LoadKeywordLists();
    EXPECT_FALSE(store.AddKeyword("searched"));
    EXPECT_FALSE(store.AddKeyword("again"));
    EXPECT_EQ(boxes[0]->count(), 0);

    struct stat after {};
    ASSERT_EQ(::lstat(path.constData(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(reports.size(), 1) << reports.join('\n').toStdString();
    EXPECT_TRUE(reports.first().contains("keywords.dat")) << reports.first().toStdString();

    // Clearing empties only a file: anything else is refused, and the refusal is the answer.
    const bool cleared = store.Clear();
    EXPECT_EQ(cleared, GetParam().form == Form::OverTheBound);
    if (!cleared) {
        ASSERT_EQ(::lstat(path.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, HostileKeywordFile,
                         ::testing::Values(HostileCase{"Fifo", Form::Fifo}, HostileCase{"Folder", Form::Folder},
                                           HostileCase{"LinkToNull", Form::LinkToNull},
                                           HostileCase{"OverTheBound", Form::OverTheBound}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
