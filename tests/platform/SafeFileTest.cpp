#include "platform/SafeFile.h"

#include "support/DeviceNodes.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/TempProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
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
