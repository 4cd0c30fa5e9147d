// The settings file: parsing, the bytes written back, atomic replacement, and the process-wide
// read/write operations with their defaults.
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "support/FileBytes.h"
#include "support/TempProfile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QString kMain = QString::fromLatin1(SettingsStore::kSection);



SettingsStore parsed(const QByteArray& bytes)
{
    SettingsStore store(QStringLiteral("unused.ini"));
    store.parse(bytes);
    return store;
}

}  // namespace

// ---- File format ---------------------------------------------------------------------------

TEST(SettingsFormat, WritesSettingsSectionFirstWithCrLfAndEmptyLineAfterEachSection)
{
    SettingsStore store(QStringLiteral("unused.ini"));
    store.setValue(QStringLiteral("Favorites\\Links"), QStringLiteral("Order"), QStringLiteral("b;a"));
    store.setValue(kMain, QStringLiteral("Skin"), QStringLiteral("Nexos"));
    store.setValue(kMain, QStringLiteral("Proxy"), QString());
    store.setValue(kMain, QStringLiteral("skin"), QStringLiteral("Aqua"));  // same key, first spelling kept

    EXPECT_EQ(store.serialize(),
              QByteArray("[Orvex Browser Settings]\r\n"
                         "Skin=Aqua\r\n"
                         "Proxy=\r\n"
                         "\r\n"
                         "[Favorites\\Links]\r\n"
                         "Order=b;a\r\n"
                         "\r\n"));
}

TEST(SettingsFormat, RoundTripKeepsOtherSectionsInReadOrderAfterTheSettingsSection)
{
    const QByteArray file = "[Folder B]\nOrder=2\n"
                            "[orvex browser settings]\nSkin=Nexos\n"
                            "[Folder A]\nOrder=1\n"
                            "[ORVEX BROWSER SETTINGS]\nLastTip=3\nskin=ignored\n";
    const SettingsStore store = parsed(file);

    EXPECT_EQ(store.serialize(),
              QByteArray("[orvex browser settings]\r\nSkin=Nexos\r\nLastTip=3\r\n\r\n"
                         "[Folder B]\r\nOrder=2\r\n\r\n"
                         "[Folder A]\r\nOrder=1\r\n\r\n"));
    // What was written reads back to the same bytes.
    EXPECT_EQ(parsed(store.serialize()).serialize(), store.serialize());
}

struct ParseCase {
    const char* name;
    QByteArray file;
    const char* key;
    const char* expected;  // nullptr: the key is missing
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class SettingsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SettingsParse, ReadsValue)
{
    const ParseCase& c = GetParam();
    const SettingsStore store = parsed(c.file);
    const QString value = store.value(kMain, QString::fromLatin1(c.key));
    if (!c.expected) {
        EXPECT_TRUE(value.isNull()) << qPrintable(value);
        EXPECT_FALSE(store.exists(kMain, QString::fromLatin1(c.key)));
    } else {
        EXPECT_TRUE(store.exists(kMain, QString::fromLatin1(c.key)));
        EXPECT_EQ(value, QString::fromUtf8(c.expected));
    }
}

const QByteArray kHead = "[Orvex Browser Settings]\r\n";

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsParse,
    ::testing::Values(
        ParseCase{"ValueAfterFirstEquals", kHead + "a=b=c\r\n", "a", "b=c"},
        ParseCase{"EmptyValueExists", kHead + "Proxy=\r\n", "Proxy", ""},
        ParseCase{"KeyCaseInsensitive", kHead + "KPPlaySound=no\r\n", "kpplaysound", "no"},
        ParseCase{"SectionCaseInsensitive", "[oRVEX bROWSER sETTINGS]\r\nk=v\r\n", "k", "v"},
        ParseCase{"SpacesAroundKeyTrimmed", kHead + "  Skin \t= x\r\n", "Skin", " x"},
        ParseCase{"SpacesInValueKept", kHead + "Skin=  x  \r\n", "Skin", "  x  "},
        ParseCase{"SpacesAroundSectionTrimmed", "  [  Orvex Browser Settings ]  \r\nk=v\r\n", "k", "v"},
        ParseCase{"FirstDuplicateWins", kHead + "k=1\r\nK=2\r\n", "k", "1"},
        ParseCase{"LineWithoutEqualsSkipped", kHead + "junk\r\nk=v\r\n", "junk", nullptr},
        ParseCase{"LinesBeforeSectionSkipped", "k=outside\r\n" + kHead + "j=1\r\n", "k", nullptr},
        ParseCase{"OtherSectionKeysNotInSettings", kHead + "[Other]\r\nk=v\r\n", "k", nullptr},
        ParseCase{"EmptyKeySkipped", kHead + "=v\r\n", "", nullptr},
        ParseCase{"LfOnlyLineEnds", kHead + "a=1\nb=2\n", "b", "2"},
        ParseCase{"LoneCrLineEnds", "[Orvex Browser Settings]\ra=1\rb=2", "b", "2"},
        ParseCase{"NoLineBreakAtEnd", kHead + "a=1", "a", "1"},
        ParseCase{"Utf8BomSkipped", "\xEF\xBB\xBF" + kHead + "a=1\r\n", "a", "1"},
        ParseCase{"Utf8Value", kHead + "Skin=Caf\xC3\xA9\r\n", "Skin", "Caf\xC3\xA9"},
        ParseCase{"Windows1252Value", kHead + "Skin=Caf\xE9\r\n", "Skin", "Caf\xC3\xA9"},
        ParseCase{"Windows1252TruncatedAtEnd", kHead + "Skin=Caf\xE9", "Skin", "Caf\xC3\xA9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFormat, Windows1252SpecificCharactersDecode)
{
    // 0x80 is the euro sign in windows-1252 but a control character in Latin-1.
    const SettingsStore store = parsed(kHead + "Skin=\x80 \x93q\x94\r\n");
    if (!QStringDecoder("windows-1252").isValid())
        GTEST_SKIP() << "no windows-1252 codec; Latin-1 is used instead";
    EXPECT_EQ(store.value(kMain, QStringLiteral("Skin")), QString::fromUtf8("\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D"));
    // Written back as UTF-8.
    EXPECT_TRUE(store.serialize().contains("\xE2\x82\xAC"));
}

TEST(SettingsFormat, GarbageAndBinaryInputParseToAStableStore)
{
    QList<QByteArray> inputs = {
        QByteArray(),
        QByteArray("\0\0\0\0", 4),
        "[",
        "]",
        "[]\r\n=\r\n[[[]]]=x\r\n",
        "\r\n\r\n\n\r",
        kHead + QByteArray("k\0ey=v\0al\r\n", 11),
        kHead + "\xFF\xFE\xFD=\x80\x81\x8D\x8F\x90\x9D\r\n",
    };
    QRandomGenerator random(20240611);
    for (int n = 0; n < 20; ++n) {
        QByteArray bytes(4096, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random.bounded(256));
        // Sprinkle in the characters the parser acts on.
        for (int i = 0; i < 200; ++i)
            bytes[random.bounded(bytes.size())] = "[]=\r\n"[random.bounded(5)];
        inputs.append(n % 2 ? kHead + bytes : bytes);
    }
    for (const QByteArray& input : inputs) {
        const SettingsStore store = parsed(input);
        const QByteArray once = store.serialize();
        // Whatever was kept reads back exactly: no bad line survives to corrupt the next load.
        EXPECT_EQ(parsed(once).serialize(), once) << input.toHex().left(80).constData();
    }
}

TEST(SettingsFormat, ValuesAndKeysThatWouldBreakTheFileAreNeutralised)
{
    SettingsStore store(QStringLiteral("unused.ini"));
    store.setValue(kMain, QStringLiteral("Proxy"), QStringLiteral("a\r\nInjected=1\n[Other]\rb"));
    store.setValue(kMain, QStringLiteral("a=b"), QStringLiteral("x"));
    store.setValue(kMain, QStringLiteral("[Other]"), QStringLiteral("x"));
    store.setValue(kMain, QStringLiteral("two\nlines"), QStringLiteral("x"));
    store.setValue(kMain, QStringLiteral("  "), QStringLiteral("x"));
    store.setValue(QStringLiteral("Bad\r\nSection"), QStringLiteral("k"), QStringLiteral("x"));

    const SettingsStore reread = parsed(store.serialize());
    EXPECT_EQ(reread.sections(), QStringList{kMain});
    EXPECT_EQ(reread.keys(kMain), QStringList{QStringLiteral("Proxy")});
    EXPECT_EQ(reread.value(kMain, QStringLiteral("Proxy")), QStringLiteral("a Injected=1 [Other] b"));
}

TEST(SettingsFormat, RemoveKeyAndSection)
{
    SettingsStore store = parsed(kHead + "a=1\r\nb=2\r\n[Folder]\r\nOrder=x\r\n");
    store.remove(kMain, QStringLiteral("A"));
    store.removeSection(QStringLiteral("folder"));
    EXPECT_EQ(store.serialize(), QByteArray("[Orvex Browser Settings]\r\nb=2\r\n\r\n"));
}

// ---- Loading and flushing ------------------------------------------------------------------

TEST(SettingsFile, MissingFileIsEmptyAndFlushCreatesIt)
{
    TempProfile profile;
    SettingsStore store(profile.settingsFile());
    store.load();
    EXPECT_TRUE(store.sections().isEmpty());

    store.setValue(kMain, QStringLiteral("Skin"), QStringLiteral("Nexos"));
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(ReadFileBytes(profile.settingsFile()), QByteArray("[Orvex Browser Settings]\r\nSkin=Nexos\r\n\r\n"));

    SettingsStore again(profile.settingsFile());
    again.load();
    EXPECT_EQ(again.value(kMain, QStringLiteral("skin")), QStringLiteral("Nexos"));
}

TEST(SettingsFile, LoadReplacesWhatWasInMemory)
{
    TempProfile profile;
    WriteFileBytes(profile.settingsFile(), kHead + "a=file\r\n");
    SettingsStore store(profile.settingsFile());
    store.setValue(kMain, QStringLiteral("stale"), QStringLiteral("1"));
    store.load();
    EXPECT_EQ(store.keys(kMain), QStringList{QStringLiteral("a")});
}

TEST(SettingsFile, FlushIntoMissingFolderFailsAndKeepsMemory)
{
    TempProfile profile;
    // A regular file where the folder should be: no write can succeed, not even as root.
    WriteFileBytes(profile.file("notafolder"), "x");
    SettingsStore store(profile.file("notafolder/obrowser.ini"));
    store.setValue(kMain, QStringLiteral("Skin"), QStringLiteral("Nexos"));

    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.value(kMain, QStringLiteral("Skin")), QStringLiteral("Nexos"));
    EXPECT_EQ(ReadFileBytes(profile.file("notafolder")), QByteArray("x"));
}

TEST(SettingsFile, FlushIntoReadOnlyFolderFails)
{
    TempProfile profile;
    const QString folder = profile.folder() + "ro";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    if (::access(QFile::encodeName(folder).constData(), W_OK) == 0) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    SettingsStore store(folder + "/obrowser.ini");
    store.setValue(kMain, QStringLiteral("Skin"), QStringLiteral("Nexos"));
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.exists(kMain, QStringLiteral("Skin")));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A full disk during a flush: the file size limit makes every write past it fail, also as root.
TEST(SettingsFile, FailedFlushLeavesThePreviousFileWhole)
{
    TempProfile profile;
    const QByteArray previous = kHead + "Skin=Old\r\n\r\n";
    WriteFileBytes(profile.settingsFile(), previous);

    SettingsStore store(profile.settingsFile());
    store.load();
    store.setValue(kMain, QStringLiteral("Skin"), QString(200000, QLatin1Char('n')));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool flushed = store.flush();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(flushed);
    EXPECT_EQ(ReadFileBytes(profile.settingsFile()), previous);
    EXPECT_EQ(store.value(kMain, QStringLiteral("Skin")).size(), 200000);
    // No half-written temporary file is left beside it.
    EXPECT_EQ(QDir(profile.folder()).entryList(QDir::Files), QStringList{QStringLiteral("obrowser.ini")});

    // Once there is room again the new content replaces the old one completely.
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(ReadFileBytes(profile.settingsFile()), store.serialize());
}

// ---- The process-wide store ----------------------------------------------------------------

class SettingsGlobal : public ::testing::Test {
protected:
    void TearDown() override { CloseSettings(); }

    void open(const QByteArray& contents)
    {
        WriteFileBytes(m_profile.settingsFile(), contents);
        OpenSettings(m_profile.settingsFile());
    }
    QByteArray onDisk() const { return ReadFileBytes(m_profile.settingsFile()); }

    TempProfile m_profile;
};

TEST_F(SettingsGlobal, MissingKeysAreWrittenBackInReadOrder)
{
    OpenSettings(m_profile.settingsFile());
    ASSERT_TRUE(SettingsOpen());
    EXPECT_EQ(ReadSetting(QStringLiteral("Zeta"), QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(ReadSetting(QStringLiteral("Alpha"), QStringLiteral("2")), QStringLiteral("2"));
    // Already stored: the stored value wins over a different default, whatever the case.
    EXPECT_EQ(ReadSetting(QStringLiteral("ZETA"), QStringLiteral("other")), QStringLiteral("1"));
    EXPECT_EQ(ReadSetting(QString::fromLatin1(Key::SideWidth)), QStringLiteral("200"));
    EXPECT_TRUE(onDisk().isEmpty()) << "nothing reaches the disk before a flush";

    CloseSettings();
    EXPECT_EQ(onDisk(), QByteArray("[Orvex Browser Settings]\r\nZeta=1\r\nAlpha=2\r\nSideWidth=200\r\n\r\n"));
}

TEST_F(SettingsGlobal, EmptyValueIsKeptAndNotReplacedByDefault)
{
    open(kHead + "Proxy=\r\n\r\n");
    EXPECT_TRUE(SettingExists(QStringLiteral("proxy")));
    EXPECT_EQ(ReadSetting(QStringLiteral("Proxy"), QStringLiteral("host:8080")), QString());
    CloseSettings();
    EXPECT_EQ(onDisk(), kHead + "Proxy=\r\n\r\n");
}

TEST_F(SettingsGlobal, ChangesReachTheDiskOnlyAtAFlush)
{
    open(kHead + "ProperlyClosed=yes\r\n\r\n");
    WriteSetting(QString::fromLatin1(Key::ProperlyClosed), YesNo(false));
    EXPECT_EQ(onDisk(), kHead + "ProperlyClosed=yes\r\n\r\n");
    FlushSettings();
    EXPECT_EQ(onDisk(), kHead + "ProperlyClosed=no\r\n\r\n");

    WriteSetting(QStringLiteral("Skin"), QStringLiteral("Aqua"));
    // A crash now would lose Skin; a close keeps it.
    EXPECT_FALSE(onDisk().contains("Skin"));
    CloseSettings();
    EXPECT_TRUE(onDisk().contains("Skin=Aqua\r\n"));
}

TEST_F(SettingsGlobal, ExistsDoesNotWriteBackAndDeleteRemoves)
{
    open(kHead + "Button0=3\r\n\r\n");
    EXPECT_FALSE(SettingExists(QString::fromLatin1(Key::Left)));
    DeleteSetting(QStringLiteral("BUTTON0"));
    EXPECT_FALSE(SettingExists(QStringLiteral("Button0")));
    CloseSettings();
    EXPECT_EQ(onDisk(), QByteArray("[Orvex Browser Settings]\r\n\r\n"));
}

TEST_F(SettingsGlobal, AbsentStoreReturnsDefaultsAndIgnoresWrites)
{
    open(kHead + "Skin=Old\r\nLastTip=4\r\n\r\n");
    CloseSettings();
    const QByteArray closed = onDisk();
    ASSERT_FALSE(SettingsOpen());

    EXPECT_EQ(ReadSetting(QStringLiteral("Skin"), QStringLiteral("Def")), QStringLiteral("Def"));
    EXPECT_EQ(ReadSetting(QStringLiteral("Skin")), QStringLiteral("Nexos"));
    EXPECT_EQ(ReadInt(QStringLiteral("LastTip")), -1);
    EXPECT_TRUE(ReadBool(QString::fromLatin1(Key::ProperlyClosed)));
    EXPECT_FALSE(SettingExists(QStringLiteral("Skin")));
    EXPECT_EQ(ReadSectionValue(QStringLiteral("Folder"), QStringLiteral("Order"), QStringLiteral("d")),
              QStringLiteral("d"));
    WriteSetting(QStringLiteral("Skin"), QStringLiteral("New"));
    WriteBool(QStringLiteral("SideBar"), true);
    WriteSectionValue(QStringLiteral("Folder"), QStringLiteral("Order"), QStringLiteral("x"));
    DeleteSetting(QStringLiteral("Skin"));
    FlushSettings();
    CloseSettings();

    EXPECT_EQ(onDisk(), closed);
}

TEST_F(SettingsGlobal, OpenReplacesTheOpenStoreWithTheNewFile)
{
    open(kHead + "Skin=First\r\n\r\n");
    const QString second = m_profile.file("second.ini");
    WriteFileBytes(second, kHead + "Skin=Second\r\n\r\n");
    OpenSettings(second);
    EXPECT_EQ(ReadSetting(QStringLiteral("Skin")), QStringLiteral("Second"));
}

TEST_F(SettingsGlobal, FlushFailureIsSilentAndMemoryStaysUsable)
{
    WriteFileBytes(m_profile.file("blocker"), "x");
    OpenSettings(m_profile.file("blocker/obrowser.ini"));
    WriteSetting(QStringLiteral("Skin"), QStringLiteral("Aqua"));
    FlushSettings();
    EXPECT_EQ(ReadSetting(QStringLiteral("Skin")), QStringLiteral("Aqua"));
    CloseSettings();
    EXPECT_FALSE(SettingsOpen());
}

struct BoolCase {
    const char* key;
    const char* stored;  // nullptr: missing
    bool expected;
    const char* afterwards;  // the value in memory after the read
};

void PrintTo(const BoolCase& c, std::ostream* os)
{
    *os << c.key << "=" << (c.stored ? c.stored : "(missing)");
}

class SettingsReadBool : public SettingsGlobal, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(SettingsReadBool, FollowsTheKeysForm)
{
    const BoolCase& c = GetParam();
    const QString key = QString::fromLatin1(c.key);
    open(c.stored ? kHead + c.key + "=" + c.stored + "\r\n" : QByteArray());
    EXPECT_EQ(ReadBool(key), c.expected);
    EXPECT_EQ(ReadSetting(key, QStringLiteral("unused")), QString::fromLatin1(c.afterwards));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsReadBool,
    ::testing::Values(BoolCase{"KPPlaySound", "yes", true, "yes"},
                      BoolCase{"KPPlaySound", "YES", false, "YES"},
                      BoolCase{"KPPlaySound", "Yes ", false, "Yes "},
                      BoolCase{"KPPlaySound", "", false, ""},
                      BoolCase{"KPPlaySound", nullptr, true, "yes"},
                      BoolCase{"SideBar", nullptr, false, "no"},
                      BoolCase{"ButtonV7", nullptr, true, "yes"},
                      BoolCase{"ProperlyClosed", "no", false, "no"},
                      BoolCase{"ProperlyClosed", "No", true, "No"},
                      BoolCase{"ProperlyClosed", "", true, ""},
                      BoolCase{"ProperlyClosed", nullptr, true, "yes"},
                      BoolCase{"NoSuchKey", nullptr, false, "no"},
                      BoolCase{"NoSuchKey", "yes", true, "yes"}));

struct IntCase {
    const char* stored;  // nullptr: missing
    int expected;
    const char* afterwards;
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << "SideWidth=" << (c.stored ? c.stored : "(missing)"); }

class SettingsReadInt : public SettingsGlobal, public ::testing::WithParamInterface<IntCase> {};

TEST_P(SettingsReadInt, BadValuesAreReplacedByTheDefault)
{
    const IntCase& c = GetParam();
    open(c.stored ? kHead + "SideWidth=" + c.stored + "\r\n" : QByteArray());
    EXPECT_EQ(ReadInt(QStringLiteral("SideWidth")), c.expected);
    EXPECT_EQ(ReadSetting(QStringLiteral("SideWidth"), QStringLiteral("unused")), QString::fromLatin1(c.afterwards));
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsReadInt,
                         ::testing::Values(IntCase{"150", 150, "150"}, IntCase{"-7", -7, "-7"},
                                           IntCase{"+3", 3, "+3"}, IntCase{nullptr, 200, "200"},
                                           IntCase{"12a", 200, "200"}, IntCase{" 5", 200, "200"},
                                           IntCase{"5 ", 200, "200"}, IntCase{"", 200, "200"},
                                           IntCase{"0x10", 200, "200"},
                                           IntCase{"99999999999", 200, "200"}));

TEST_F(SettingsGlobal, ReadIntWithExplicitDefault)
{
    open(kHead + "TTBTAG2=oops\r\n");
    EXPECT_EQ(ReadInt(QStringLiteral("TTBTAG2"), 5), 5);
    EXPECT_EQ(ReadSetting(QStringLiteral("TTBTAG2")), QStringLiteral("5"));
    EXPECT_EQ(ReadInt(QStringLiteral("TTBTAG3")), -1);  // the family's default
    EXPECT_EQ(ReadInt(QStringLiteral("NoSuchKey")), 0);
}

TEST_F(SettingsGlobal, OtherSectionsReadWithoutWriteBackAndWrittenAfterSettings)
{
    open("[Folder]\r\nOrder=a;b\r\n\r\n" + kHead + "Skin=x\r\n\r\n");
    EXPECT_EQ(ReadSectionValue(QStringLiteral("folder"), QStringLiteral("ORDER"), QString()), QStringLiteral("a;b"));
    EXPECT_EQ(ReadSectionValue(QStringLiteral("Missing"), QStringLiteral("Order"), QStringLiteral("d")),
              QStringLiteral("d"));
    WriteSectionValue(QStringLiteral("New Folder"), QStringLiteral("Order"), QStringLiteral("c"));
    CloseSettings();
    EXPECT_EQ(onDisk(), QByteArray("[Orvex Browser Settings]\r\nSkin=x\r\n\r\n"
                                   "[Folder]\r\nOrder=a;b\r\n\r\n"
                                   "[New Folder]\r\nOrder=c\r\n\r\n"));
}

// ---- Strict decimal conversion -------------------------------------------------------------

TEST(SettingsParseDecimal, AcceptsOnlySignedAsciiDigitsWithinIntRange)
{
    const std::pair<const char*, int> good[] = {
        {"0", 0}, {"-0", 0}, {"+12", 12}, {"007", 7}, {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, expected] : good) {
        int value = 99;
        EXPECT_TRUE(ParseDecimal(QString::fromLatin1(text), &value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
    const char* bad[] = {"", "+", "-", " 1", "1 ", "1.0", "1e3", "0x1", "--1", "+-1", "2147483648",
                         "-2147483649", "99999999999999999999", "\xD9\xA1\xD9\xA2" /* Arabic-Indic digits */};
    for (const char* text : bad) {
        int value = 99;
        EXPECT_FALSE(ParseDecimal(QString::fromUtf8(text), &value)) << text;
        EXPECT_EQ(value, 99) << "a failed conversion leaves the target alone: " << text;
    }
}

// ---- Line ends and size ----------------------------------------------------------------------

// A file edited elsewhere, in any of the three line ends, keeps every value through a flush.
TEST_F(SettingsGlobal, EveryLineEndReadsAlikeAndAFlushKeepsEveryValue)
{
    for (const QByteArray eol : {QByteArray("\r"), QByteArray("\n"), QByteArray("\r\n")}) {
        SCOPED_TRACE(eol.toHex().toStdString());
        open("[Orvex Browser Settings]" + eol + "Skin=Aqua" + eol + "LastTip=3" + eol + eol + "[Folder]" + eol
             + "Order=b;a" + eol);
        EXPECT_EQ(ReadSetting(QStringLiteral("Skin"), QStringLiteral("Nexos")), QStringLiteral("Aqua"));
        EXPECT_EQ(ReadInt(QStringLiteral("LastTip"), 0), 3);
        EXPECT_EQ(ReadSectionValue(QStringLiteral("folder"), QStringLiteral("order"), QString()), QStringLiteral("b;a"));
        CloseSettings();
        EXPECT_EQ(onDisk(), QByteArray("[Orvex Browser Settings]\r\nSkin=Aqua\r\nLastTip=3\r\n\r\n"
                                       "[Folder]\r\nOrder=b;a\r\n\r\n"));
    }
}

// Loading, reading and writing back are linear in the keys: with a search per key or per line
// this many keys take far longer than the test may run.
TEST_F(SettingsGlobal, ManyKeysLoadAndWriteBackInTheirOrderWithTheFirstSpelling)
{
    constexpr int kKeys = 200000;
    QByteArray file = kHead;
    QByteArray expected = kHead;
    for (int i = 0; i < kKeys; ++i) {
        const QByteArray line = "Key" + QByteArray::number(i) + "=value" + QByteArray::number(i) + "\r\n";
        file += line;
        expected += line;
        // A later spelling of the same key is a duplicate: the first one wins.
        if (i % 10 == 0)
            file += "KEY" + QByteArray::number(i) + "=duplicate\r\n";
    }
    expected += "\r\n";
    open(file);

    for (int i = 0; i < kKeys; i += 7)
        ASSERT_EQ(ReadSetting(QString("key%1").arg(i), QStringLiteral("missing")), QString("value%1").arg(i)) << i;
    EXPECT_TRUE(SettingExists(QString("KEY%1").arg(kKeys - 1)));
    // Keys asked for the first time join at the end.
    for (int i = 0; i < kKeys; i += 1000)
        ReadSetting(QString("New%1").arg(i), QStringLiteral("n"));
    for (int i = 0; i < kKeys; i += 1000)
        expected.insert(expected.size() - 2, "New" + QByteArray::number(i) + "=n\r\n");
    DeleteSetting(QStringLiteral("key1"));
    expected.replace("\r\nKey1=value1\r\n", "\r\n");
    CloseSettings();
    EXPECT_EQ(onDisk(), expected);
}
