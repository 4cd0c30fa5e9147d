// The settings file, the registry file and the list of allowed link types given forms no user
// makes: a link to a device, a FIFO, a folder, a file over the read bound. The program reads
// what it can without blocking or reading without end, keeps the file exactly as it is (nothing
// is written over it, not even at the flush), and tells the user once.
#include "app/SettingsStore.h"
#include "platform/EngineDecisions.h"
#include "platform/FileRegistry.h"
#include "platform/SafeFile.h"
#include "support/DeviceNodes.h"
#include "support/TempProfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <ostream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

const QString kMain = RegistryKey::EngineMain;
const QString kTyped = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\TypedURLs";

enum class Which { Settings, Registry, Schemes };
enum class Form { LinkToNull, LinkToZero, Fifo, Folder, OverTheBound };

struct HostileCase {
    const char* name;
    Which file;
    Form form;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// What is at a path, in enough detail to see any change: its kind, a link's target, a file's
// size and digest, a folder's entries.
QString Describe(const QString& path)
{
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &info) != 0)
        return "missing";
    if (S_ISLNK(info.st_mode))
        return "link to " + QFileInfo(path).symLinkTarget();
    if (S_ISFIFO(info.st_mode))
        return "fifo";
    if (S_ISDIR(info.st_mode))
        return "folder of " + QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(',');
    if (S_ISREG(info.st_mode)) {
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (file.open(QIODevice::ReadOnly))
            hash.addData(&file);
        return QString("file of %1 bytes, %2").arg(info.st_size).arg(QString::fromLatin1(hash.result().toHex()));
    }
    return "other";
}

// The start of a valid file of each kind, with one value the run can still read.
QByteArray ValidStart(Which file)
{
    switch (file) {
    case Which::Settings:
        return "[Orvex Browser Settings]\r\nSkin=Kept\r\n";
    case Which::Registry:
        return "[" + kMain.toUtf8() + "]\nStart Page=http://kept.example/\n";
    case Which::Schemes:
        return "mailto\r\n";
    }
    return {};
}

class HostileFiles : public ::testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override
    {
        ResetFileProblemReports();
        SetFileProblemHandler([this](const QString& path, const QString& message) { reports << path + ": " + message; });
    }
    void TearDown() override
    {
        CloseSettings();
        SetFileProblemHandler({});
        ResetFileProblemReports();
    }

    void make(const QString& path, const HostileCase& c)
    {
        const QByteArray name = QFile::encodeName(path);
        switch (c.form) {
        case Form::LinkToNull:
            ASSERT_EQ(::symlink(device("null", 3).constData(), name.constData()), 0);
            break;
        case Form::LinkToZero:
            ASSERT_EQ(::symlink(device("zero", 5).constData(), name.constData()), 0);
            break;
        case Form::Fifo:
            ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
            break;
        case Form::Folder:
            ASSERT_TRUE(QDir().mkpath(path));
            ASSERT_TRUE(QFile(path + "/inside").open(QIODevice::WriteOnly));
            break;
        case Form::OverTheBound: {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(ValidStart(c.file));
            // The rest reads as zero bytes without taking room on the disk.
            ASSERT_TRUE(file.resize(kMaxDataFileBytes + 1));
            break;
        }
        }
    }

    QByteArray device(const char* name, unsigned) const { return OwnDevice(profile.root(), name); }

    TempProfile profile;
    QStringList reports;
};

TEST_P(HostileFiles, ReadWithoutBlockingKeptAsTheyAreAndToldOnce)
{
    const HostileCase& c = GetParam();
    const QString path = c.file == Which::Settings   ? profile.settingsFile()
                         : c.file == Which::Registry ? profile.registryFile()
                                                     : profile.file("allowed-schemes.txt");
    make(path, c);
    if (HasFatalFailure())
        return;
    const QString before = Describe(path);
    const bool partlyRead = c.form == Form::OverTheBound;

    switch (c.file) {
    case Which::Settings:
        // As a run uses the store: open, read with defaults, change, flush at start-up and close.
        OpenSettings(path);
        ASSERT_TRUE(SettingsOpen());
        EXPECT_EQ(ReadSetting("Skin", "Default"), partlyRead ? "Kept" : "Default");
        WriteSetting("Skin", "Changed");
        WriteSetting("ProperlyClosed", "no");
        FlushSettings();
        EXPECT_EQ(ReadSetting("Skin", "Default"), "Changed") << "the run goes on with its changes in memory";
        CloseSettings();
        break;
    case Which::Registry: {
        FileRegistry registry(path);
        // The typed-address list is read value by value.
        for (int i = 1; i <= 25; ++i)
            EXPECT_FALSE(registry.readString(kTyped, QString("Url%1").arg(i)).has_value());
        EXPECT_EQ(registry.readString(kMain, RegistryKey::StartPageValue),
                  partlyRead ? std::optional<QString>("http://kept.example/") : std::nullopt);
        EXPECT_FALSE(registry.writeString(kTyped, "Url1", "http://typed.example/"));
        EXPECT_FALSE(registry.writeString(kMain, "Disable Script Debugger", "yes"));
        EXPECT_FALSE(FileRegistry(path).writeString(kMain, RegistryKey::StartPageValue, "http://other.example/"));
        break;
    }
    case Which::Schemes: {
        EngineDecisions decisions(path);
        EXPECT_EQ(decisions.schemeAllowed("mailto"), partlyRead);
        decisions.allowScheme("tel");
        EXPECT_TRUE(decisions.schemeAllowed("tel")) << "allowed for this run";
        break;
    }
    }

    EXPECT_EQ(Describe(path), before);
    ASSERT_EQ(reports.size(), 1) << reports.join('\n').toStdString();
    EXPECT_TRUE(reports.first().contains(QFileInfo(path).fileName())) << reports.first().toStdString();
    // Nothing was left beside it either.
    const QStringList beside = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : beside)
        EXPECT_FALSE(entry.contains(".tmp-") || entry.endsWith(".lock")) << entry.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileFiles,
    ::testing::Values(HostileCase{"SettingsLinkedToNull", Which::Settings, Form::LinkToNull},
                      HostileCase{"SettingsLinkedToZero", Which::Settings, Form::LinkToZero},
                      HostileCase{"SettingsFifo", Which::Settings, Form::Fifo},
                      HostileCase{"SettingsFolder", Which::Settings, Form::Folder},
                      HostileCase{"SettingsOverTheBound", Which::Settings, Form::OverTheBound},
                      HostileCase{"RegistryLinkedToNull", Which::Registry, Form::LinkToNull},
                      HostileCase{"RegistryLinkedToZero", Which::Registry, Form::LinkToZero},
                      HostileCase{"RegistryFifo", Which::Registry, Form::Fifo},
                      HostileCase{"RegistryFolder", Which::Registry, Form::Folder},
                      HostileCase{"RegistryOverTheBound", Which::Registry, Form::OverTheBound},
                      HostileCase{"SchemesLinkedToNull", Which::Schemes, Form::LinkToNull},
                      HostileCase{"SchemesFifo", Which::Schemes, Form::Fifo},
                      HostileCase{"SchemesFolder", Which::Schemes, Form::Folder},
                      HostileCase{"SchemesOverTheBound", Which::Schemes, Form::OverTheBound}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
