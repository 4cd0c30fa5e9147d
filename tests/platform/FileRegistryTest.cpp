#include "platform/FileRegistry.h"

#include "support/TempProfile.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString kMain = RegistryKey::EngineMain;

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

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
    const QByteArray text = ReadAll(profile.registryFile());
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
    EXPECT_TRUE(ReadAll(profile.registryFile()).contains("[HKEY_CURRENT_USER\\Software\\Orvex\\Main]"));
    EXPECT_FALSE(ReadAll(profile.registryFile()).contains("MAIN]"));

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
    WriteAll(profile.registryFile(),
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
    WriteAll(blocker, "x");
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

}  // namespace
