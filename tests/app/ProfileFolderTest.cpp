// A profile folder that exists but cannot be written stays the profile folder: the user's files
// are read from it, and the check that tells the user finds it unwritable. For root a read-only
// mount is the one folder that cannot be written; for other users a folder without write rights.
#include "app/AppContext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Makes a folder read-only for whoever runs the test, and undoes it at the end.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : m_folder(QFile::encodeName(folder))
    {
        if (::geteuid() != 0) {
            m_ok = ::chmod(m_folder.constData(), 0555) == 0;
            return;
        }
        // Root writes through permissions: a read-only bind of the folder onto itself.
        m_mounted = ::mount(m_folder.constData(), m_folder.constData(), nullptr, MS_BIND, nullptr) == 0;
        m_ok = m_mounted
            && ::mount(nullptr, m_folder.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
        else
            ::chmod(m_folder.constData(), 0755);
    }
    bool ok() const { return m_ok; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    bool m_ok = false;
};
}  // namespace

TEST(ProfileFolder, AnUnwritableProfileFolderIsStillTheProfileFolder)
{
    QTemporaryDir dir;
    const QString program = dir.path() + "/program/";
    const QString profile = dir.path() + "/data/Orvex Browser";
    ASSERT_TRUE(QDir().mkpath(profile));
    {
        QFile settings(profile + "/obrowser.ini");
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Orvex Browser Settings]\r\nShowSplash=no\r\n");
    }
    EXPECT_TRUE(FolderAcceptsWrites(profile));

    ReadOnlyFolder readOnly(profile);
    if (!readOnly.ok())
        GTEST_SKIP() << "no read-only folder can be made here (no mount rights)";

    EXPECT_EQ(ResolveProfileFolder(dir.path() + "/data", program), profile + "/");
    QString reason;
    EXPECT_FALSE(FolderAcceptsWrites(profile + "/", &reason));
    EXPECT_FALSE(reason.isEmpty());
    // The check leaves nothing behind and the user's file is there to be read.
    EXPECT_EQ(QDir(profile).entryList(QDir::Files | QDir::Hidden), QStringList{"obrowser.ini"});
    const QString text = ProfileNotWritableText(profile + "/", reason);
    EXPECT_TRUE(text.contains(profile)) << text.toStdString();
    EXPECT_TRUE(text.contains(reason)) << text.toStdString();
    EXPECT_TRUE(text.contains("cannot be saved")) << text.toStdString();
}

TEST(ProfileFolder, AProfileFolderThatCannotBeMadeFallsBackToTheProgramFolder)
{
    QTemporaryDir dir;
    const QString program = dir.path() + "/program/";
    const QString data = dir.path() + "/data";
    ASSERT_TRUE(QDir().mkpath(data));
    ReadOnlyFolder readOnly(data);
    if (!readOnly.ok())
        GTEST_SKIP() << "no read-only folder can be made here (no mount rights)";
    // The data folder exists but the profile folder cannot be made in it.
    EXPECT_EQ(ResolveProfileFolder(data, program), program);
    EXPECT_FALSE(QDir(data + "/Orvex Browser").exists());
}
