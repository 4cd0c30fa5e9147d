#include "platform/FileRegistry.h"

#include "support/FileBytes.h"
#include "support/TempProfile.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString kMain = RegistryKey::EngineMain;



class FileRegistryTest : public ::testing::Test {
protected:
    TempProfile profile;
    FileRegistry registry{profile.registryFile()};
};

TEST_F(FileRegistryTest, NamesAndValuesRoundTripThroughTheFile)
{
    // Names and values that a line-based file could mangle: separators, markers, escapes.
    const std::vector<std::pair<QString, QString>> values = {
        {"Start Page", "http://example.com/?a=b&c=%41"},
        {"", "the default value"},
        {"@", "a value named @"},
        {"a=b", "first line\nsecond line\r\nthird"},
        {"[Section]", "; not a comment"},
        {"#hash", "# not a comment either"},
        {"100%", "%41%"},
        {" padded ", "  spaces kept  "},
        {"Path/With\\Slashes", "C:\\Program Files\\x"},
        {QString::fromUtf8("Überschrift 表"), QString::fromUtf8("значение")},
        {"Empty", ""},
    };
    for (const auto& [name, value] : values)
        ASSERT_TRUE(registry.writeString(kMain, name, value)) << name.toStdString();

    // Another process: a second object on the same file.
    const FileRegistry other(profile.registryFile());
    QStringList expectedNames;
    for (const auto& [name, value] : values) {
        EXPECT_EQ(other.readString(kMain, name), std::optional<QString>(value)) << name.toStdString();
        expectedNames << name;
    }
    EXPECT_EQ(other.valueNames(kMain), expectedNames);

    // The file stays readable by hand.
    const QByteArray text = ReadFileBytes(profile.registryFile());
    EXPECT_TRUE(text.contains("[" + kMain.toUtf8() + "]\n"));
    EXPECT_TRUE(text.contains("\nStart Page=http://example.com/?a=b&c=%2541\n"));
}

TEST_F(FileRegistryTest, ChangesOfAnotherObjectAreSeenAtOnce)
{
    FileRegistry other(profile.registryFile());
    ASSERT_TRUE(registry.writeString(kMain, "Start Page", "one"));
    ASSERT_EQ(other.readString(kMain, "Start Page"), std::optional<QString>("one"));
    ASSERT_TRUE(other.writeString(kMain, "Start Page", "two"));
    ASSERT_TRUE(other.writeString(kMain, "Other", "x"));
    EXPECT_EQ(registry.readString(kMain, "Start Page"), std::optional<QString>("two"));
    EXPECT_EQ(registry.valueNames(kMain), (QStringList{"Start Page", "Other"}));
}

TEST_F(FileRegistryTest, KeyPathsAndValueNamesMatchWithoutCaseAndKeepTheirSpelling)
{
    ASSERT_TRUE(registry.writeString("HKEY_CURRENT_USER\\Software\\Orvex\\Main", "Start Page", "a"));
    ASSERT_TRUE(registry.writeString("hkey_current_user\\SOFTWARE\\orvex\\MAIN", "START PAGE", "b"));

    EXPECT_EQ(registry.readString("Hkey_Current_User\\software\\ORVEX\\main", "start page"),
              std::optional<QString>("b"));
    EXPECT_EQ(registry.valueNames("HKEY_CURRENT_USER\\Software\\Orvex\\Main"), QStringList{"Start Page"});
    EXPECT_TRUE(ReadFileBytes(profile.registryFile()).contains("[HKEY_CURRENT_USER\\Software\\Orvex\\Main]"));
    EXPECT_FALSE(ReadFileBytes(profile.registryFile()).contains("MAIN]"));

    // '/' is part of a key name, not a separator.
    ASSERT_TRUE(registry.writeString("HKEY_CURRENT_USER\\Software\\A/B", "v", "slash"));
    EXPECT_FALSE(registry.keyExists("HKEY_CURRENT_USER\\Software\\A"));
    EXPECT_FALSE(registry.readString("HKEY_CURRENT_USER\\Software\\A\\B", "v").has_value());
    EXPECT_EQ(registry.readString("HKEY_CURRENT_USER\\Software\\a/b", "V"), std::optional<QString>("slash"));
}

TEST_F(FileRegistryTest, KeysLiveUntilDeletedWithTheirSubkeys)
{
    const QString parent = "HKEY_CURRENT_USER\\Software\\Orvex";
    ASSERT_TRUE(registry.writeString(parent + "\\Main", "Start Page", "x"));
    ASSERT_TRUE(registry.writeString(parent + "\\Main\\Deep\\Deeper", "v", "y"));
    ASSERT_TRUE(registry.writeString(parent + "\\MainWindow", "v", "sibling"));

    // Parents of a written key exist, as in the registry.
    EXPECT_TRUE(registry.keyExists(parent));
    EXPECT_TRUE(registry.keyExists(parent + "\\Main\\Deep"));

    // The last value goes, the key stays.
    EXPECT_TRUE(registry.deleteValue(parent + "\\Main", "START PAGE"));
    EXPECT_FALSE(registry.deleteValue(parent + "\\Main", "Start Page"));
    EXPECT_FALSE(registry.readString(parent + "\\Main", "Start Page").has_value());
    EXPECT_TRUE(registry.keyExists(parent + "\\Main"));
    EXPECT_TRUE(registry.valueNames(parent + "\\Main").isEmpty());

    EXPECT_TRUE(registry.deleteKey(parent + "\\main"));
    EXPECT_FALSE(registry.keyExists(parent + "\\Main"));
    EXPECT_FALSE(registry.keyExists(parent + "\\Main\\Deep\\Deeper"));
    EXPECT_FALSE(registry.readString(parent + "\\Main\\Deep\\Deeper", "v").has_value());
    // A key whose name merely begins the same is not a subkey.
    EXPECT_EQ(registry.readString(parent + "\\MainWindow", "v"), std::optional<QString>("sibling"));

    EXPECT_FALSE(registry.deleteKey(parent + "\\Main"));
    EXPECT_FALSE(registry.deleteValue(parent + "\\Main", "v"));
}

TEST_F(FileRegistryTest, MissingFileHasNoKeysAndIsNotCreatedByFailedDeletes)
{
    EXPECT_FALSE(registry.readString(kMain, "Start Page").has_value());
    EXPECT_FALSE(registry.readString(kMain, "").has_value());
    EXPECT_FALSE(registry.keyExists(kMain));
    EXPECT_TRUE(registry.valueNames(kMain).isEmpty());
    EXPECT_FALSE(registry.deleteValue(kMain, "Start Page"));
    EXPECT_FALSE(registry.deleteKey(kMain));
    EXPECT_FALSE(QFile::exists(profile.registryFile()));
}

TEST_F(FileRegistryTest, ReadsAFileEditedByHand)
{
    WriteFileBytes(profile.registryFile(),
             "; edited by hand\r\n"
             "[HKEY_CURRENT_USER\\Software\\Orvex]\r\n"
             "@=default\r\n"
             "Start Page=first\r\n"
             "not a value line\r\n"
             "\r\n"
             "[hkey_current_user\\software\\orvex]\r\n"
             "start page=second\r\n"
             "Extra=value with = sign\r\n"
             "[HKEY_CURRENT_USER\\Software\\Empty]\r\n");

    const QString key = "HKEY_CURRENT_USER\\Software\\Orvex";
    EXPECT_EQ(registry.readString(key, ""), std::optional<QString>("default"));
    EXPECT_EQ(registry.readString(key, "Start Page"), std::optional<QString>("second"));
    EXPECT_EQ(registry.readString(key, "Extra"), std::optional<QString>("value with = sign"));
    EXPECT_EQ(registry.valueNames(key), (QStringList{"", "Start Page", "Extra"}));
    EXPECT_TRUE(registry.keyExists("HKEY_CURRENT_USER\\Software\\Empty"));
}

TEST_F(FileRegistryTest, UnusableFileFailsWithoutHarm)
{
    // A file where the folder should be: nothing can be created below it.
    const QString blocker = profile.root() + "/blocker";
    WriteFileBytes(blocker, "x");
    FileRegistry underFile(blocker + "/Orvex Browser/registry.ini");
    EXPECT_FALSE(underFile.writeString(kMain, "Start Page", "x"));
    EXPECT_FALSE(underFile.readString(kMain, "Start Page").has_value());
    EXPECT_FALSE(underFile.deleteKey(kMain));

    // A folder where the file should be: it is neither read nor replaced.
    const QString folder = profile.root() + "/folder.ini";
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    FileRegistry onFolder(folder);
    EXPECT_FALSE(onFolder.writeString(kMain, "Start Page", "x"));
    EXPECT_FALSE(onFolder.keyExists(kMain));
    EXPECT_TRUE(QFileInfo(folder + "/inside").isDir());

    EXPECT_FALSE(registry.writeString("", "v", "no key"));
    EXPECT_FALSE(registry.writeString("\\", "v", "no key"));
}

TEST_F(FileRegistryTest, CreatesTheFolderOfTheFile)
{
    FileRegistry nested(profile.root() + "/config/Orvex Browser/registry.ini");
    ASSERT_TRUE(nested.writeString(kMain, "Start Page", "x"));
    EXPECT_EQ(FileRegistry(nested.filePath()).readString(kMain, "Start Page"), std::optional<QString>("x"));
}

TEST_F(FileRegistryTest, WritersAtTheSameTimeLoseNoValue)
{
    constexpr int kWrites = 25;
    auto writer = [&](const QString& prefix) {
        return QThread::create([this, prefix] {
            FileRegistry own(profile.registryFile());
            for (int i = 0; i < kWrites; ++i)
                own.writeString(kMain, prefix + QString::number(i), "v");
        });
    };
    std::unique_ptr<QThread> a(writer("a")), b(writer("b"));
    a->start();
    b->start();
    ASSERT_TRUE(a->wait(60000));
    ASSERT_TRUE(b->wait(60000));
    EXPECT_EQ(registry.valueNames(kMain).size(), 2 * kWrites);
}

// Files edited elsewhere end their lines in CR LF, LF or a lone CR: all read alike, and a change
// keeps every value.
TEST_F(FileRegistryTest, EveryLineEndReadsAlikeAndAChangeKeepsEveryValue)
{
    const QString typed = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\TypedURLs";
    for (const QByteArray eol : {QByteArray("\r"), QByteArray("\n"), QByteArray("\r\n")}) {
        SCOPED_TRACE(eol.toHex().toStdString());
        WriteFileBytes(profile.registryFile(), "[" + kMain.toUtf8() + "]" + eol + "Start Page=http://start.example/" + eol
                                             + "Other=1" + eol + eol + "[" + typed.toUtf8() + "]" + eol
                                             + "Url1=http://a.example/" + eol);
        FileRegistry reader(profile.registryFile());
        EXPECT_EQ(reader.readString(kMain, "Start Page"), std::optional<QString>("http://start.example/"));
        EXPECT_EQ(reader.valueNames(kMain), (QStringList{"Start Page", "Other"}));
        EXPECT_EQ(reader.readString(typed, "Url1"), std::optional<QString>("http://a.example/"));

        // A typed address is stored: the file is written back with all of it.
        ASSERT_TRUE(reader.writeString(typed, "Url2", "http://b.example/"));
        const FileRegistry after(profile.registryFile());
        EXPECT_EQ(after.readString(kMain, "Start Page"), std::optional<QString>("http://start.example/"));
        EXPECT_EQ(after.readString(kMain, "Other"), std::optional<QString>("1"));
        EXPECT_EQ(after.valueNames(typed), (QStringList{"Url1", "Url2"}));
    }
}

// A file of many values is read once, however many reads follow: with a parse per read or a
// search per line this takes far longer than the test may run.
TEST_F(FileRegistryTest, AFileOfManyValuesIsReadOnceAndLinearly)
{
    constexpr int kValues = 100000;
    const QString typed = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\TypedURLs";
    QByteArray text = "[" + typed.toUtf8() + "]\n";
    for (int i = 1; i <= kValues; ++i)
        text += "Url" + QByteArray::number(i) + "=http://site" + QByteArray::number(i) + ".example/\n";
    // The same key again, spelled otherwise: its values join the first.
    text += "[" + typed.toLower().toUtf8() + "]\nURL7=http://later.example/\n";
    WriteFileBytes(profile.registryFile(), text);

    for (int round = 0; round < 4; ++round)
        for (int i = 1; i <= 25; ++i)
            ASSERT_TRUE(registry.readString(typed, QString("Url%1").arg(i)).has_value()) << i;
    EXPECT_EQ(registry.readString(typed, "url7"), std::optional<QString>("http://later.example/"));
    EXPECT_EQ(registry.readString(typed, QString("Url%1").arg(kValues)),
              std::optional<QString>(QString("http://site%1.example/").arg(kValues)));
    const QStringList names = registry.valueNames(typed);
    ASSERT_EQ(names.size(), kValues);
    EXPECT_EQ(names.first(), "Url1");
    EXPECT_EQ(names.last(), QString("Url%1").arg(kValues));

    ASSERT_TRUE(registry.writeString(typed, "Url1", "http://typed.example/"));
    const FileRegistry other(profile.registryFile());
    EXPECT_EQ(other.readString(typed, "Url1"), std::optional<QString>("http://typed.example/"));
    EXPECT_EQ(other.valueNames(typed).size(), kValues);
}

// A change that changes nothing leaves the file alone; a change by another program, even one
// of the same size, is seen at the next read.
TEST_F(FileRegistryTest, OnlyRealChangesAreWrittenAndOtherWritersAreSeen)
{
    ASSERT_TRUE(registry.writeString(kMain, "Start Page", "http://one.example/"));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(profile.registryFile()).constData(), &before), 0);
    ASSERT_TRUE(registry.writeString(kMain, "start page", "http://one.example/"));
    ASSERT_TRUE(FileRegistry(profile.registryFile()).writeString(kMain, "Start Page", "http://one.example/"));
    EXPECT_FALSE(registry.deleteValue(kMain, "Missing"));
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(profile.registryFile()).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_FALSE(QFile::exists(profile.registryFile() + ".lock"));

    // Another start sets the start page: the same size, another text.
    ASSERT_TRUE(FileRegistry(profile.registryFile()).writeString(kMain, "Start Page", "http://two.example/"));
    EXPECT_EQ(registry.readString(kMain, "Start Page"), std::optional<QString>("http://two.example/"));
    // Edited by hand, in place.
    WriteFileBytes(profile.registryFile(), "[" + kMain.toUtf8() + "]\nStart Page=http://three.example/\n");
    EXPECT_EQ(registry.readString(kMain, "Start Page"), std::optional<QString>("http://three.example/"));
    // Removed: no keys.
    ASSERT_TRUE(QFile::remove(profile.registryFile()));
    EXPECT_FALSE(registry.keyExists(kMain));
}

}  // namespace
