#include "platform/LanguageFile.h"

#include "platform/SafeFile.h"
#include "support/DeviceNodes.h"
#include "support/FileBytes.h"
#include "support/QtPrinters.h"
#include "support/TempProfile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QStringEncoder>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Encoded(const char* codec, const QString& text)
{
    QStringEncoder encoder(codec);
    EXPECT_TRUE(encoder.isValid()) << codec;
    return encoder.encode(text);
}

struct DecodingCase {
    const char* name;
    const char* fileName;
    const char* codec;  // how the file's bytes were written
    const char* value;  // UTF-8 here
};

void PrintTo(const DecodingCase& c, std::ostream* os) { *os << c.name; }

class LanguageFileDecoding : public ::testing::TestWithParam<DecodingCase> {};

TEST_P(LanguageFileDecoding, ReadsUtf8AndTheOldCodePageOfTheLanguage)
{
    const DecodingCase& c = GetParam();
    const QString value = QString::fromUtf8(c.value);
    const QByteArray bytes = Encoded(c.codec, QStringLiteral("[TfrmExit]\r\nbtnYes_C=%1\r\n[Messages]\r\nsGroup=%1\r\n").arg(value));
    LanguageFile::ParseResult result;
    const LanguageFile file = LanguageFile::parse(bytes, QString::fromLatin1(c.fileName), &result);
    EXPECT_EQ(file.value("TfrmExit", "btnYes_C"), value);
    EXPECT_EQ(file.value("Messages", "sGroup"), value);
    EXPECT_EQ(result.skippedLines, 0);
    EXPECT_EQ(result.legacyText, QByteArray(c.codec) != "UTF-8");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LanguageFileDecoding,
    ::testing::Values(DecodingCase{"Utf8German", "ger.lng", "UTF-8", "&Ja, schließen – Größe"},
                      DecodingCase{"Utf8Chinese", "chs.lng", "UTF-8", "关闭所有窗口"},
                      DecodingCase{"GbkChinese", "chs.lng", "GBK", "关闭所有窗口"},
                      DecodingCase{"Big5Chinese", "cht.lng", "Big5", "關閉所有視窗"},
                      DecodingCase{"ShiftJisJapanese", "jpn.lng", "Shift_JIS", "すべて閉じる"},
                      DecodingCase{"Cp1251Russian", "RUS.LNG", "windows-1251", "Закрыть все"},
                      DecodingCase{"Cp1250Polish", "pol.lng", "windows-1250", "Zamknij wszystkie łączą"},
                      DecodingCase{"Cp1252German", "ger.lng", "windows-1252", "Größe ändern"},
                      // A file of a language the program does not know: Western European.
                      DecodingCase{"Cp1252Unknown", "xyz.lng", "windows-1252", "Fenêtre"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LanguageFile, TakesEveryLineEndAndNamesInAnyCase)
{
    for (const char* end : {"\r\n", "\n", "\r"}) {
        const QByteArray text = QByteArray("\xEF\xBB\xBF[TfrmOrvexBrowser]") + end + "Caption=Orvex" + end
                                + "actCloseAll_C=Alle &schlie\xC3\x9F" "en" + end + "ACTCLOSEALL_C=second" + end
                                + "Empty=" + end + "; a comment=not a key" + end + "[Messages]" + end
                                + "sGroup= Gruppe " + end + "[tfrmorvexbrowser]" + end + "actNew_C=Neu";
        SCOPED_TRACE(QByteArray(end).toHex().toStdString());
        LanguageFile::ParseResult result;
        const LanguageFile file = LanguageFile::parse(text, "ger.lng", &result);
        EXPECT_EQ(result.skippedLines, 0);
        EXPECT_EQ(file.value("tfrmORVEXbrowser", "caption"), "Orvex");
        // The first occurrence of a key wins; a section seen twice is one section.
        EXPECT_EQ(file.value("TfrmOrvexBrowser", "actCloseAll_C"), QString::fromUtf8("Alle &schließen"));
        EXPECT_EQ(file.value("TfrmOrvexBrowser", "actNew_C"), "Neu");
        EXPECT_EQ(file.sections(), QStringList({"TfrmOrvexBrowser", "Messages"}));
        // An empty value is there; a missing key is null.
        EXPECT_TRUE(file.contains("TfrmOrvexBrowser", "Empty"));
        EXPECT_TRUE(file.value("TfrmOrvexBrowser", "Empty").isEmpty());
        EXPECT_TRUE(file.value("TfrmOrvexBrowser", "; a comment").isNull());
        EXPECT_TRUE(file.value("TfrmExit", "Caption").isNull());
        // A value is everything after the first "=".
        EXPECT_EQ(file.value("Messages", "sGroup"), " Gruppe ");
    }
}

TEST(LanguageFile, SkipsAndCountsDamagedLinesKeepingTheRest)
{
    const QByteArray text = "orphan=before any section\r\n"
                            "[TfrmExit]\r\n"
                            "btnYes_C=&Ja\r\n"
                            "no equals sign here\r\n"
                            "=no key\r\n"
                            "btnNo_C=&Nein\r\n"
                            "[Messages\r\n"         // not closed: what follows has no section
                            "sGroup=lost\r\n"
                            "[Messages]\r\n"
                            "sNewFolder=Neuer Ordner\r\n"
                            "sGroup=Gr" + QByteArray("\0", 1) + "uppe\r\n"
                            "sMail=" + QByteArray(LanguageFile::kMaxValueChars + 1, 'x') + "\r\n"
                            "sHEditor=HTML-Editor\r\n";
    LanguageFile::ParseResult result;
    const LanguageFile file = LanguageFile::parse(text, "ger.lng", &result);
    EXPECT_EQ(result.skippedLines, 7);
    EXPECT_EQ(file.value("TfrmExit", "btnYes_C"), "&Ja");
    EXPECT_EQ(file.value("TfrmExit", "btnNo_C"), "&Nein");
    EXPECT_EQ(file.value("Messages", "sNewFolder"), "Neuer Ordner");
    EXPECT_EQ(file.value("Messages", "sHEditor"), "HTML-Editor");
    EXPECT_TRUE(file.value("Messages", "sGroup").isNull());
    EXPECT_TRUE(file.value("Messages", "sMail").isNull());
}

class LanguageFileRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFileProblemReports();
        SetFileProblemHandler([this](const QString& path, const QString& message) { reports << path + ": " + message; });
    }
    void TearDown() override
    {
        SetFileProblemHandler({});
        ResetFileProblemReports();
    }
    QString path(const char* name) const { return profile.file(QString::fromLatin1(name)); }

    TempProfile profile;
    QStringList reports;
};

TEST_F(LanguageFileRead, MissingFileIsAbsentAndNotTold)
{
    const LanguageFile file = LanguageFile::read(path("ger.lng"));
    EXPECT_FALSE(file.exists());
    EXPECT_TRUE(file.sections().isEmpty());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(LanguageFileRead, FilesThatAreNoLanguageFilesAreLeftAloneAndTold)
{
    // A FIFO nobody writes to would block a reader that opened it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.lng")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(path("folder.lng")));
    ASSERT_EQ(::symlink(OwnDevice(profile.root(), "zero").constData(), QFile::encodeName(path("zero.lng")).constData()), 0);
    for (const char* name : {"fifo.lng", "folder.lng", "zero.lng"}) {
        SCOPED_TRACE(name);
        const QDeadlineTimer patience(5000);
        const LanguageFile file = LanguageFile::read(path(name));
        EXPECT_FALSE(patience.hasExpired());
        EXPECT_FALSE(file.exists());
    }
    EXPECT_EQ(reports.size(), 3) << reports.join('\n').toStdString();
}

TEST_F(LanguageFileRead, OverLargeFileGivesItsFirstPartAndIsTold)
{
    // 10 MB: a translation first, then text over the bound.
    QByteArray text = "[TfrmExit]\r\nbtnYes_C=&Ja\r\n";
    const QByteArray line = "filler=" + QByteArray(90, 'f') + "\r\n";
    while (text.size() < 10 * 1024 * 1024)
        text += line;
    text += "btnNo_C=&Nein\r\n";
    WriteFileBytes(path("ger.lng"), text);
    const LanguageFile file = LanguageFile::read(path("ger.lng"));
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(file.value("TfrmExit", "btnYes_C"), "&Ja");
    EXPECT_TRUE(file.value("TfrmExit", "btnNo_C").isNull());
    // The line the bound cut through is not taken with half its value.
    for (const QString& key : file.keys("TfrmExit"))
        if (key == "filler")
            EXPECT_EQ(file.value("TfrmExit", key).size(), 90);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("larger than")) << reports[0].toStdString();
}

TEST_F(LanguageFileRead, BinaryFileReadsWhatItCanAndTellsTheRest)
{
    QByteArray bytes;
    quint32 state = 12345;
    for (int i = 0; i < 256 * 1024; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += char(state >> 24);
    }
    WriteFileBytes(path("chs.lng"), bytes);
    const LanguageFile file = LanguageFile::read(path("chs.lng"));
    EXPECT_TRUE(file.exists());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("could not be read and were skipped")) << reports[0].toStdString();
}

}  // namespace
