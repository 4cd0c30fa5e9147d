#include "platform/SafeFile.h"

#include "support/DeviceNodes.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/TempProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {



class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFileProblemReports();
        SetFileProblemHandler([this](const QString& path, const QString& message) {
            reports << path + ": " + message;
        });
    }
    void TearDown() override
    {
        SetFileProblemHandler({});
        ResetFileProblemReports();
    }
    QString path(const QString& name) const { return profile.folder() + name; }

    TempProfile profile;
    QStringList reports;
};

TEST_F(SafeFileTest, WritesReplaceTheFileAndKeepItsPermissions)
{
    const QString file = path("list.dat");
    WriteFileBytes(file, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(file, "new contents").ok());
    EXPECT_EQ(ReadFileBytes(file), "new contents");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(profile.folder()).entryList(QDir::Files), QStringList{"list.dat"});
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(SafeFileTest, TheLongestNameTheFileSystemTakesIsWrittenAndReplaced)
{
    // Its temporary file beside it needs a shorter name of its own.
    const QString file = path(QString(85, QChar(0x0416)) + QStringLiteral(".url"));  // 174 + 4 bytes
    const QString longest = path(QString(255, QLatin1Char('L')));
    for (const QString& target : {file, longest}) {
        ASSERT_TRUE(WriteFileAtomically(target, "first").ok()) << target.toStdString();
        ASSERT_TRUE(WriteFileAtomically(target, "second").ok()) << target.toStdString();
        EXPECT_EQ(ReadFileBytes(target), "second");
    }
    EXPECT_EQ(QDir(profile.folder()).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

TEST_F(SafeFileTest, AFailedWriteKeepsTheOldFileAndIsReportedOnce)
{
    const QString file = path("pages.dat");
    const QByteArray old(4000, 'o');
    WriteFileBytes(file, old);
    {
        FileSizeLimit limit(1000);
        const FileWriteResult first = WriteFileAtomically(file, QByteArray(5000, 'n'));
        EXPECT_EQ(first.status, FileStatus::Failed);
        EXPECT_FALSE(first.error.isEmpty());
        EXPECT_FALSE(WriteFileAtomically(file, QByteArray(6000, 'n')).ok());
    }
    EXPECT_EQ(ReadFileBytes(file), old);
    EXPECT_EQ(QDir(profile.folder()).entryList(QDir::Files), QStringList{"pages.dat"});
    ASSERT_EQ(reports.size(), 1) << reports.join('\n').toStdString();
    EXPECT_TRUE(reports.first().contains("pages.dat"));
}

TEST_F(SafeFileTest, AFailedWriteSaysAPreviousCopyIsKeptOnlyWhenThereIsOne)
{
    const QString kept = path("pages.dat");
    WriteFileBytes(kept, "old");
    {
        FileSizeLimit limit(2);
        EXPECT_FALSE(WriteFileAtomically(kept, "too long for the limit").ok());
    }
    // A new file whose name the file system refuses: there never was a copy.
    const QString tooLong = path(QString(300, QLatin1Char('n')));
    EXPECT_FALSE(WriteFileAtomically(tooLong, "data").ok());
    EXPECT_FALSE(EntryExists(tooLong));
    ASSERT_EQ(reports.size(), 2) << reports.join('\n').toStdString();
    EXPECT_TRUE(reports[0].endsWith("The previous copy is kept.")) << reports[0].toStdString();
    EXPECT_FALSE(reports[1].contains("previous copy")) << reports[1].toStdString();
    EXPECT_EQ(ReadFileBytes(kept), "old");
}

TEST_F(SafeFileTest, ANewFileIsNeverMadeThroughWhatIsAtItsName)
{
    const QString outside = path("outside/");
    QDir().mkpath(outside);
    WriteFileBytes(outside + "victim.txt", "keep");
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"a dangling link", [&](const QString& at) { ASSERT_TRUE(QFile::link(outside + "created.txt", at)); }},
        {"a link to a file", [&](const QString& at) { ASSERT_TRUE(QFile::link(outside + "victim.txt", at)); }},
        {"a link to a folder", [&](const QString& at) { ASSERT_TRUE(QFile::link(outside, at)); }},
        {"a folder", [&](const QString& at) { ASSERT_TRUE(QDir().mkpath(at)); }},
        {"a FIFO", [&](const QString& at) { ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0600), 0); }},
        {"a file", [&](const QString& at) { WriteFileBytes(at, "mine"); }},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString at = path(QStringLiteral("name%1").arg(++number));
        c.make(at);
        EXPECT_TRUE(EntryExists(at));
        bool existed = false;
        EXPECT_FALSE(CreateNewFile(at, &existed).ok());
        EXPECT_TRUE(existed);
    }
    EXPECT_FALSE(EntryExists(outside + "created.txt"));
    EXPECT_EQ(ReadFileBytes(outside + "victim.txt"), "keep");
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"victim.txt"});

    const QString fresh = path("fresh.bin");
    EXPECT_FALSE(EntryExists(fresh));
    ASSERT_TRUE(CreateNewFile(fresh).ok());
    EXPECT_TRUE(QFileInfo(fresh).isFile());
    EXPECT_EQ(QFileInfo(fresh).size(), 0);
}

TEST_F(SafeFileTest, TheTemporaryFilesOfEndedProcessesAreRemovedAndNoOthers)
{
    // A process that ran and ended: its id names no process now.
    QProcess ended;
    ended.start("sleep", {"0.1"});
    ASSERT_TRUE(ended.waitForStarted(10000));
    const QString dead = QString::number(ended.processId());
    ASSERT_TRUE(ended.waitForFinished(10000));
    // A process that runs throughout.
    QProcess running;
    running.start("sleep", {"60"});
    ASSERT_TRUE(running.waitForStarted(10000));
    const QString live = QString::number(running.processId());
    const QString own = QString::number(::getpid());

    QDir().mkpath(path("Favorites/Deep"));
    QDir().mkpath(path("engine/storage"));
    const QStringList removed = {
        "pages.dat.tmp-" + dead + "-0", "obrowser.ini.tmp-" + dead + "-12", "Favorites/Deep/Page.url.tmp-" + dead + "-0",
        // The id runs again, but that process started after the file was last written.
        "recents.dat.tmp-" + live + "-1",
    };
    const QStringList kept = {
        // This process writes it now, and another running process wrote the other.
        "groups.dat.tmp-" + own + "-0", "keywords.dat.tmp-" + live + "-0",
        // Not the write helper's names.
        "pages.dat.tmp-" + dead, "pages.dat.tmp-x-0", "notes.tmp-" + dead + "-0-old", ".tmp-" + dead + "-0",
        // The engine's own folder is not looked through.
        "engine/storage/data.tmp-" + dead + "-0",
    };
    for (const QString& name : removed + kept)
        WriteFileBytes(path(name), "partial");
    // Written an hour before the running process started.
    const QByteArray earlier = QFile::encodeName(path("recents.dat.tmp-" + live + "-1"));
    struct timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, earlier.constData(), times, 0), 0);
    // A link of such a name is left, and what it leads to.
    WriteFileBytes(path("target.dat"), "target");
    ASSERT_TRUE(QFile::link(path("target.dat"), path("linked.dat.tmp-" + dead + "-0")));

    EXPECT_EQ(RemoveStaleTemporaryFiles(profile.folder(), {path("engine/storage")}), removed.size());
    for (const QString& name : removed)
        EXPECT_FALSE(EntryExists(path(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_EQ(ReadFileBytes(path(name)), "partial") << name.toStdString();
    EXPECT_TRUE(QFileInfo(path("linked.dat.tmp-" + dead + "-0")).isSymLink());
    EXPECT_EQ(ReadFileBytes(path("target.dat")), "target");
    running.kill();
    running.waitForFinished(10000);
}

TEST_F(SafeFileTest, OnlyRegularFilesAreReplaced)
{
    // A link to a regular file is written through, and stays a link.
    const QString real = path("real.ini");
    WriteFileBytes(real, "old");
    const QString link = path("link.ini");
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(WriteFileAtomically(link, "new").ok());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFileBytes(real), "new");

    // Devices, FIFOs, folders and dangling links are refused and left as they are.
    const QString device = path("device.dat");
    const QString null = QFile::decodeName(OwnDevice(profile.root(), "null"));
    ASSERT_TRUE(QFile::link(null, device));
    const QString fifo = path("fifo.dat");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = path("folder.dat");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString dangling = path("dangling.dat");
    ASSERT_TRUE(QFile::link(path("nowhere/none"), dangling));
    for (const QString& target : {device, fifo, folder, dangling}) {
        const FileWriteResult result = WriteFileAtomically(target, "data");
        EXPECT_EQ(result.status, FileStatus::NotRegular) << target.toStdString();
    }
    EXPECT_EQ(QFileInfo(device).symLinkTarget(), null);
    struct stat node {};
    ASSERT_EQ(::stat(QFile::encodeName(null).constData(), &node), 0);
    EXPECT_TRUE(S_ISCHR(node.st_mode));
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(reports.size(), 4);
}

TEST_F(SafeFileTest, ReadsTakeRegularFilesOnlyWithoutWaitingAndWithinTheBound)
{
    const QString file = path("small.dat");
    WriteFileBytes(file, "0123456789");
    const QString fifo = path("fifo.dat");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = path("zero.dat");
    ASSERT_TRUE(QFile::link(QFile::decodeName(OwnDevice(profile.root(), "zero")), zero));
    const QString linked = path("linked.dat");
    ASSERT_TRUE(QFile::link(file, linked));

    struct Case {
        QString path;
        qint64 bound;
        FileStatus status;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {file, 100, FileStatus::Ok, "0123456789"},
        {linked, 100, FileStatus::Ok, "0123456789"},
        {file, 10, FileStatus::Ok, "0123456789"},
        {file, 4, FileStatus::TooLarge, "0123"},
        {fifo, 100, FileStatus::NotRegular, {}},
        {zero, 100, FileStatus::NotRegular, {}},
        {profile.folder(), 100, FileStatus::NotRegular, {}},
        {path("missing.dat"), 100, FileStatus::Missing, {}},
    };
    for (const Case& c : cases) {
        const FileReadResult result = ReadRegularFile(c.path, c.bound);
        EXPECT_EQ(result.status, c.status) << c.path.toStdString();
        EXPECT_EQ(result.bytes, c.bytes) << c.path.toStdString();
    }
}

}  // namespace
