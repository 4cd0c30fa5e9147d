#include "platform/SingleInstance.h"

#include "support/ScopedEnv.h"
#include "support/TempProfile.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSysInfo>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include <linux/sockios.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 5000;


mode_t ModeOf(const QString& path)
{
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Bytes sent on the connection that its other end has not read yet; -1 when it cannot be told.
int UnreadBytes(const QLocalSocket& socket)
{
    int unread = -1;
    return ioctl(int(socket.socketDescriptor()), SIOCOUTQ, &unread) == 0 ? unread : -1;
}

// Whether a thread of this process is asleep in the system's sleep call.
bool Asleep(pid_t thread)
{
    QFile file(QStringLiteral("/proc/self/task/%1/syscall").arg(thread));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    const long call = file.readAll().split(' ').value(0).toLong(&ok);
#ifdef SYS_nanosleep
    if (ok && call == SYS_nanosleep)
        return true;
#endif
    return ok && call == SYS_clock_nanosleep;
}

// The marker this process writes, as a file would hold it (the PID on the first line).
QByteArray OwnMarker(const QString& path)
{
    QLockFile real(path);
    if (!real.tryLock(0))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A running first instance and what it received.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = profile.runtimeFolder();
        QObject::connect(&first, &SingleInstance::textReceived, [this](const QString& t) { texts << t; });
        QObject::connect(&first, &SingleInstance::activationRequested, [this] { ++activations; });
    }

    void startFirst()
    {
        ASSERT_TRUE(first.claim());
        ASSERT_TRUE(first.listen());
    }

    bool waitForTexts(int count)
    {
        return QTest::qWaitFor([&] { return texts.size() >= count; }, kWaitMs);
    }

    // A later start that talks to the first by hand, a piece at a time.
    std::unique_ptr<QLocalSocket> connectRaw()
    {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(first.socketPath());
        EXPECT_TRUE(socket->waitForConnected(kWaitMs));
        return socket;
    }

    static void send(QLocalSocket& socket, const QByteArray& bytes)
    {
        socket.write(bytes);
        socket.flush();
        // The first instance reads this piece on its own before the next one is sent.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return socket.state() != QLocalSocket::ConnectedState
                       || (socket.bytesToWrite() == 0 && UnreadBytes(socket) == 0);
            },
            kWaitMs));
    }

    TempProfile profile;
    QString folder;
    SingleInstance first{profile.runtimeFolder()};
    QStringList texts;
    int activations = 0;
};

TEST_F(SingleInstanceTest, OnlyOneClaimHoldsUntilReleased)
{
    SingleInstance second(folder);
    ASSERT_TRUE(first.claim());
    EXPECT_TRUE(QFile::exists(first.lockPath()));
    EXPECT_FALSE(second.claim());

    first.release();
    EXPECT_FALSE(QFile::exists(first.lockPath()));
    EXPECT_TRUE(second.claim());
    EXPECT_FALSE(first.claim());
}

TEST_F(SingleInstanceTest, OldMarkerOfALiveProcessIsNotTaken)
{
    // This process's marker, years old and without a native lock on it (as on a file system
    // without them): only the age could make it look stale.
    const QByteArray marker = OwnMarker(first.lockPath());
    ASSERT_FALSE(marker.isEmpty());
    WriteFile(first.lockPath(), marker);
    QFile lock(first.lockPath());
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addYears(-5), QFileDevice::FileModificationTime));
    lock.close();

    EXPECT_FALSE(first.claim());
    EXPECT_EQ(QFile(first.lockPath()).size(), marker.size());
}

TEST_F(SingleInstanceTest, MarkerOfAProcessThatIsGoneIsTakenOver)
{
    // A marker exactly as this program writes it, but of a process that has ended.
    QByteArray marker = OwnMarker(first.lockPath());
    ASSERT_FALSE(marker.isEmpty());
    QProcess gone;
    gone.start("sh", {"-c", "exit 0"});
    ASSERT_TRUE(gone.waitForStarted(kWaitMs));
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished(kWaitMs));
    marker = QByteArray::number(deadPid) + marker.mid(marker.indexOf('\n'));
    WriteFile(first.lockPath(), marker);

    EXPECT_TRUE(first.claim());
    SingleInstance second(folder);
    EXPECT_FALSE(second.claim());
}

TEST_F(SingleInstanceTest, NothingWorksWithoutAFolder)
{
    SingleInstance nowhere(profile.root() + "/missing");
    EXPECT_FALSE(nowhere.claim());
    EXPECT_FALSE(nowhere.listen());
    EXPECT_FALSE(nowhere.handOver("x", 0));

    SingleInstance unnamed{QString()};
    EXPECT_FALSE(unnamed.claim());
    EXPECT_FALSE(unnamed.handOver("x", 0));
}

TEST_F(SingleInstanceTest, ListensOnlyWhileHoldingTheMarker)
{
    // Someone else's socket is left alone while the marker is not ours.
    WriteFile(first.socketPath(), "another instance");
    EXPECT_FALSE(first.listen());
    EXPECT_TRUE(QFile::exists(first.socketPath()));

    // Holding the marker, the file left there is stale and replaced by a socket of ours alone.
    ASSERT_TRUE(first.claim());
    ASSERT_TRUE(first.listen());
    EXPECT_TRUE(first.isListening());
    const mode_t mode = ModeOf(first.socketPath());
    EXPECT_TRUE(S_ISSOCK(mode));
    EXPECT_EQ(mode & 077, 0u) << std::oct << mode;

    first.release();
    EXPECT_FALSE(first.isListening());
    EXPECT_FALSE(QFile::exists(first.socketPath()));
    EXPECT_FALSE(QFile::exists(first.lockPath()));
}

TEST_F(SingleInstanceTest, HandOversArriveInOrderEmptyOnesIncluded)
{
    startFirst();
    SingleInstance later(folder);
    const QString text = QString::fromUtf8("a b  \"c:\\x y\" é 日本");
    EXPECT_TRUE(later.handOver(text, 0));
    EXPECT_TRUE(later.handOver("", 0));
    EXPECT_TRUE(later.handOver("third", 0));

    ASSERT_TRUE(waitForTexts(3));
    EXPECT_EQ(texts, (QStringList{text, "", "third"}));
    EXPECT_EQ(activations, 3);
}

TEST_F(SingleInstanceTest, AHundredHandOversAtOnceWaitForABusyInstanceAndEachArrivesOnce)
{
    startFirst();
    // The first instance does not come round to them until all hundred have ended.
    std::vector<std::unique_ptr<QThread>> later;
    std::vector<char> sent(100, 0);
    for (int i = 0; i < 100; ++i)
        later.push_back(std::unique_ptr<QThread>(
            QThread::create([this, i, &sent] { sent[i] = SingleInstance(folder).handOver(QString::number(i), 0); })));
    for (auto& thread : later)
        thread->start();
    for (auto& thread : later)
        ASSERT_TRUE(thread->wait(QDeadlineTimer(kWaitMs)));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 1), 100);

    // The hundred texts, each once; then a last one, after which none of them can still come.
    ASSERT_TRUE(waitForTexts(100));
    EXPECT_TRUE(SingleInstance(folder).handOver("last", 0));
    ASSERT_TRUE(waitForTexts(101));
    EXPECT_EQ(texts.size(), 101);
    texts.removeAll("last");
    QStringList expected;
    for (int i = 0; i < 100; ++i)
        expected << QString::number(i);
    std::sort(texts.begin(), texts.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(texts, expected);
}

TEST_F(SingleInstanceTest, HandOverWaitsAndFailsWhenNoInstanceRuns)
{
    SingleInstance later(folder);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(later.handOver("x", 200));
    EXPECT_GE(clock.elapsed(), 200);
}

TEST_F(SingleInstanceTest, HandOverTriesAgainAfterTheWait)
{
    // The first instance starts listening while the later start is waiting: its first attempt
    // found no one, and it sleeps before the next.
    bool sent = false;
    std::atomic<pid_t> thread = 0;
    std::unique_ptr<QThread> later(QThread::create([&] {
        thread = gettid();
        sent = SingleInstance(folder).handOver("late", 600);
    }));
    later->start();
    const bool waiting = QTest::qWaitFor([&] { return thread != 0 && Asleep(thread); }, kWaitMs);
    if (!waiting)
        later->wait();
    ASSERT_TRUE(waiting);
    startFirst();
    ASSERT_TRUE(QTest::qWaitFor([&] { return later->isFinished(); }, kWaitMs));
    EXPECT_TRUE(sent);
    ASSERT_TRUE(waitForTexts(1));
    EXPECT_EQ(texts, QStringList{"late"});
}

TEST_F(SingleInstanceTest, TextWithoutItsNulIsNotDelivered)
{
    startFirst();
    {
        auto socket = connectRaw();
        send(*socket, "partial text");
        socket->disconnectFromServer();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return activations == 1; }, kWaitMs));

    // The next connection starts afresh, and its text is the only one that arrives.
    EXPECT_TRUE(SingleInstance(folder).handOver("next", 0));
    ASSERT_TRUE(waitForTexts(1));
    EXPECT_EQ(texts, QStringList{"next"});
}

TEST_F(SingleInstanceTest, ConnectionsKeepTheirOwnText)
{
    startFirst();
    auto a = connectRaw();
    auto b = connectRaw();
    send(*a, "al");
    send(*b, "be");
    send(*b, QByteArray("ta\0ignored", 10));
    ASSERT_TRUE(waitForTexts(1));
    send(*a, QByteArray("pha\0", 4));
    ASSERT_TRUE(waitForTexts(2));
    EXPECT_EQ(texts, (QStringList{"beta", "alpha"}));
    EXPECT_EQ(activations, 2);
    // The first instance closes a connection once its text is complete.
    EXPECT_TRUE(QTest::qWaitFor([&] { return b->state() == QLocalSocket::UnconnectedState; }, kWaitMs));
}

TEST_F(SingleInstanceTest, TextOverTheLimitIsDroppedWithItsConnection)
{
    startFirst();
    auto atLimit = connectRaw();
    auto overLimit = connectRaw();
    atLimit->write(QByteArray(SingleInstance::kMaxTextBytes, 'a') + '\0');
    overLimit->write(QByteArray(SingleInstance::kMaxTextBytes + 1, 'b') + '\0');

    ASSERT_TRUE(QTest::qWaitFor([&] { return overLimit->state() == QLocalSocket::UnconnectedState; }, kWaitMs));
    ASSERT_TRUE(waitForTexts(1));
    // A later text must arrive; by then nothing of the dropped one may have.
    EXPECT_TRUE(SingleInstance(folder).handOver("after", 0));
    ASSERT_TRUE(waitForTexts(2));
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0].size(), SingleInstance::kMaxTextBytes);
    EXPECT_TRUE(texts[0].startsWith('a'));
    EXPECT_EQ(texts[1], "after");
}

TEST(SingleInstanceFolderTest, OnlyPrivateFoldersOfTheUserCount)
{
    TempProfile profile;
    const QString priv = profile.root() + "/private";
    const QString open = profile.root() + "/open";
    const QString link = profile.root() + "/link";
    const QString file = profile.root() + "/file";
    ASSERT_EQ(mkdir(QFile::encodeName(priv).constData(), 0700), 0);
    ASSERT_EQ(mkdir(QFile::encodeName(open).constData(), 0700), 0);
    ASSERT_EQ(chmod(QFile::encodeName(open).constData(), 0711), 0);
    ASSERT_TRUE(QFile::link(priv, link));
    WriteFile(file, "x");
    ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0600), 0);

    EXPECT_TRUE(SingleInstance::isPrivateFolder(priv));
    EXPECT_FALSE(SingleInstance::isPrivateFolder(open));
    EXPECT_FALSE(SingleInstance::isPrivateFolder(link));
    EXPECT_FALSE(SingleInstance::isPrivateFolder(file));
    EXPECT_FALSE(SingleInstance::isPrivateFolder(profile.root() + "/missing"));
    EXPECT_FALSE(SingleInstance::isPrivateFolder(QString()));
}

TEST(SingleInstanceFolderTest, DefaultFolderIsTheRuntimeFolderElseAPrivateOneInCacheOrTemp)
{
    TempProfile profile;
    const QString runtime = profile.root() + "/xdg-runtime";
    const QString cache = profile.root() + "/cache";
    ASSERT_EQ(mkdir(QFile::encodeName(runtime).constData(), 0700), 0);
    ScopedEnv cacheHome("XDG_CACHE_HOME", QFile::encodeName(cache));
    {
        ScopedEnv xdg("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        EXPECT_EQ(SingleInstance::defaultFolder(), runtime);
    }

    // No runtime folder can be had: neither the one named nor Qt's own in the temporary folder.
    const QString temp = profile.root() + "/tmp";
    ASSERT_TRUE(QDir().mkpath(temp));
    WriteFile(temp + "/not-a-folder", "x");
    WriteFile(temp + "/runtime-" + QString::fromLocal8Bit(getpwuid(geteuid())->pw_name), "x");
    ScopedEnv xdg("XDG_RUNTIME_DIR", QFile::encodeName(temp + "/not-a-folder"));
    ScopedEnv tmp("TMPDIR", QFile::encodeName(temp));

    // Then one in the user's cache folder, made private and used as it is the next time.
    const QString inCache = cache + "/OrvexBrowser-" + QSysInfo::machineHostName();
    EXPECT_EQ(SingleInstance::defaultFolder(), inCache);
    EXPECT_EQ(ModeOf(inCache) & 0777, 0700u);
    EXPECT_EQ(SingleInstance::defaultFolder(), inCache);

    // One there that others can enter is not used: then one in the temporary folder.
    ASSERT_EQ(chmod(QFile::encodeName(inCache).constData(), 0755), 0);
    const QString fallback = temp + "/OrvexBrowser-" + QString::number(geteuid());
    EXPECT_EQ(SingleInstance::defaultFolder(), fallback);
    EXPECT_EQ(ModeOf(fallback) & 0777, 0700u);

    // And none when that one is not private either.
    ASSERT_EQ(chmod(QFile::encodeName(fallback).constData(), 0755), 0);
    EXPECT_TRUE(SingleInstance::defaultFolder().isEmpty());
    SingleInstance nowhere{SingleInstance::defaultFolder()};
    EXPECT_EQ(nowhere.tryClaim(), SingleInstance::Claim::Unavailable);
}

TEST(SingleInstanceFolderTest, FoldersAnotherUserMadeAreNotUsed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making a folder owned by another user needs root";
    TempProfile profile;
    const QString temp = profile.root() + "/tmp";
    const QString cache = profile.root() + "/cache";
    ASSERT_TRUE(QDir().mkpath(temp));
    ASSERT_TRUE(QDir().mkpath(cache));
    // Private folders of "nobody" at every place the user's own would be.
    const QString foreign[] = {temp + "/runtime-" + QString::fromLocal8Bit(getpwuid(geteuid())->pw_name),
                               temp + "/OrvexBrowser-" + QString::number(geteuid()),
                               cache + "/OrvexBrowser-" + QSysInfo::machineHostName()};
    for (const QString& folder : foreign) {
        ASSERT_EQ(mkdir(QFile::encodeName(folder).constData(), 0700), 0);
        ASSERT_EQ(chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    }
    ScopedEnv xdg("XDG_RUNTIME_DIR", "");
    ScopedEnv tmp("TMPDIR", QFile::encodeName(temp));
    ScopedEnv cacheHome("XDG_CACHE_HOME", QFile::encodeName(cache));
    EXPECT_TRUE(SingleInstance::defaultFolder().isEmpty());

    // Without the one in the cache folder, this user's own is made there.
    ASSERT_TRUE(QDir(foreign[2]).removeRecursively());
    EXPECT_EQ(SingleInstance::defaultFolder(), foreign[2]);
    EXPECT_TRUE(SingleInstance::isPrivateFolder(foreign[2]));
}

}  // namespace
