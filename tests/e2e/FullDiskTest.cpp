// The real program on a full disk: its profile and registry folders are small file systems of
// their own, filled before it starts. Every file it had keeps its bytes, and it says that its
// changes could not be saved. Needs the rights to mount (root); skipped otherwise.
#include "support/HttpFixture.h"
#include "support/ProgramRun.h"
#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
// A full disk makes every write fail slowly.
constexpr int kDiskWait = 2 * kWait;

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small memory file system mounted on a folder for the life of the object.
class SmallDisk {
public:
    explicit SmallDisk(const QString& folder) : m_folder(QFile::encodeName(QDir::cleanPath(folder)))
    {
        QDir().mkpath(folder);
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=256k,mode=0755") == 0)
            m_mounted = true;
        else
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }

    // Takes every block left: writes of any size fail from now on.
    bool fill() const
    {
        const int fd = ::open((m_folder + "/filler").constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray chunk(64 * 1024, 'x');
        int lastError = 0;
        for (qsizetype size = chunk.size(); size > 0 && lastError != ENOSPC; size /= 2) {
            for (;;) {
                if (::write(fd, chunk.constData(), size_t(size)) < 0) {
                    lastError = errno;
                    break;
                }
            }
            lastError = lastError == ENOSPC && size > 1 ? 0 : lastError;
        }
        ::close(fd);
        // Nothing more fits, not even a byte in a new file.
        const int probe = ::open((m_folder + "/probe").constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const bool full = probe >= 0 && ::write(probe, "x", 1) < 0 && errno == ENOSPC;
        if (probe >= 0)
            ::close(probe);
        ::unlink((m_folder + "/probe").constData());
        return full;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    QString m_error;
};

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a small file system needs root";
        profileDisk = std::make_unique<SmallDisk>(home.profileFolder());
        registryDisk = std::make_unique<SmallDisk>(QFileInfo(home.registryFile()).absolutePath());
        if (!profileDisk->mounted() || !registryDisk->mounted())
            GTEST_SKIP() << "tmpfs could not be mounted: "
                         << (profileDisk->mounted() ? registryDisk->error() : profileDisk->error()).toStdString();
        server.page("/page.html", "<html><head><title>Page</title></head><body>page</body></html>");
        writeFile(home.settingsFile(), settings);
        writeFile(home.registryFile(), registry);
        writeFile(home.profileFolder() + "/recents.dat", recents);
        ASSERT_TRUE(profileDisk->fill());
        ASSERT_TRUE(registryDisk->fill());
    }
    void TearDown() override
    {
        // Unmounted even when a check failed: the disks go before the folders they are on.
        profileDisk.reset();
        registryDisk.reset();
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    bool waitForLine(ProgramRun& run, const QString& line)
    {
        return QTest::qWaitFor([&] { return run.lines().contains(line); }, kDiskWait);
    }
    bool waitForExit(ProgramRun& run)
    {
        return QTest::qWaitFor([&] { return run.process().state() == QProcess::NotRunning; }, kDiskWait);
    }
    // The files beside the program's own that a failed write could have left.
    static QStringList strays(const QString& folder)
    {
        QStringList out;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            if (name.contains(".tmp-") || name.endsWith(".lock"))
                out << name;
        return out;
    }

    const QByteArray settings = "[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nProperlyClosed=yes\r\n"
                                "ActionWhenExit=2\r\nSkin=Kept\r\n\r\n";
    const QByteArray registry = "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main]\n"
                                "Start Page=http://kept.example/\n\n";
    const QByteArray recents = "Kept title\r\nhttp://kept.example/recent\r\n";
    ProgramHome home;
    HttpFixture server;
    std::unique_ptr<SmallDisk> profileDisk;
    std::unique_ptr<SmallDisk> registryDisk;
};

TEST_F(FullDisk, ARunWithAPageKeepsEveryFileAndSaysSo)
{
    ProgramRun run(home, InstanceHostBinary(), {});
    ASSERT_TRUE(waitForLine(run, "READY")) << run.process().readAllStandardError().toStdString();
    run.send("OPEN " + server.url("/page.html").toString().toUtf8());
    ASSERT_TRUE(waitForLine(run, "LOADED:1"));
    run.send("CLOSE");
    run.send("EXIT");
    ASSERT_TRUE(waitForExit(run));

    const QString errors = QString::fromLocal8Bit(run.process().readAllStandardError());
    EXPECT_EQ(readFile(home.settingsFile()), settings);
    EXPECT_EQ(readFile(home.registryFile()), registry);
    EXPECT_TRUE(errors.contains("obrowser.ini\" could not be saved")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("registry.ini\" could not be saved")) << errors.toStdString();
    // The closed page went to the recent list, which could not be saved either.
    EXPECT_EQ(readFile(home.profileFolder() + "/recents.dat"), recents);
    EXPECT_TRUE(errors.contains("recents.dat\" could not be saved")) << errors.toStdString();
    // Once per file, however often the program tried.
    EXPECT_EQ(errors.count("obrowser.ini\" could not be saved"), 1) << errors.toStdString();
    EXPECT_EQ(strays(home.profileFolder()), QStringList());
    EXPECT_EQ(strays(QFileInfo(home.registryFile()).absolutePath()), QStringList());
}

TEST_F(FullDisk, AStartPageThatCannotBeStoredEndsWithAFailure)
{
    ProgramRun run(home, OrvexBinary(), {"-homepage", "http://new.example/"});
    ASSERT_TRUE(waitForExit(run));
    EXPECT_NE(run.exitCode(), 0);
    const QString errors = QString::fromLocal8Bit(run.process().readAllStandardError());
    EXPECT_TRUE(errors.contains("registry.ini\" could not be saved")) << errors.toStdString();
    EXPECT_EQ(readFile(home.registryFile()), registry);
}

}  // namespace
