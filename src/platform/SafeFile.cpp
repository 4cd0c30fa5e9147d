#include "platform/SafeFile.h"

#include "platform/FileNames.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QtDebug>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <limits>
#include <unistd.h>

namespace {

FileProblemHandler g_handler;
QSet<QString> g_reported;

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Closes the descriptor on every path out.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int release()
    {
        const int result = fd;
        fd = -1;
        return result;
    }
};

FileWriteResult writeFailed(const QString& path, FileStatus status, const QString& reason)
{
    // Only a file that is there is kept: a new file that could not be made leaves nothing.
    struct stat info {};
    const bool kept = ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
    QString text = QStringLiteral("\"%1\" could not be saved: %2.").arg(QDir::toNativeSeparators(path), reason);
    if (kept)
        text += QStringLiteral(" The previous copy is kept.");
    ReportFileProblem(path, text);
    return {status, reason};
}

// The regular file a path names, following links; empty with a reason when it names something
// else. A missing file is its own path.
QString writeTarget(const QString& path, QString* reason)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(encoded.constData(), &info) != 0) {
        if (errno == ENOENT)
            return path;
        *reason = systemReason(errno);
        return {};
    }
    if (S_ISREG(info.st_mode))
        return path;
    if (!S_ISLNK(info.st_mode)) {
        *reason = QStringLiteral("it is not a regular file");
        return {};
    }
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (resolved.isEmpty() || ::stat(QFile::encodeName(resolved).constData(), &info) != 0
        || !S_ISREG(info.st_mode)) {
        *reason = QStringLiteral("it is a link to something that is not a regular file");
        return {};
    }
    return resolved;
}

// The path of a temporary file for `target`, beside it; `attempt` tells those of one process
// apart. A name near the file system's longest is cut so that the temporary one fits too.
QByteArray temporaryName(const QString& target, int attempt)
{
    const QFileInfo info(target);
    const QString tail = QStringLiteral(".tmp-%1-%2").arg(::getpid()).arg(attempt);
    return QFile::encodeName(info.dir().filePath(FitFileName(info.fileName(), tail)));
}

// When the process with the id started, in seconds since the epoch; negative when that cannot
// be told (no such process, no /proc).
double processStart(qint64 pid)
{
    const FileReadResult stat = ReadRegularFile(QStringLiteral("/proc/%1/stat").arg(pid), 4096);
    const FileReadResult system = ReadRegularFile(QStringLiteral("/proc/stat"), 1 << 20);
    if (!stat.ok() || !system.ok())
        return -1;
    // The command name in parentheses may hold spaces and parentheses of its own: the fields
    // are counted from the last ")". The start is the 22nd field, in clock ticks since boot.
    const qsizetype close = stat.bytes.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = stat.bytes.mid(close + 1).simplified().split(' ');
    constexpr int kStartField = 22 - 3;
    if (fields.size() <= kStartField)
        return -1;
    bool ok = false;
    const qint64 ticks = fields[kStartField].toLongLong(&ok);
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (!ok || perSecond <= 0)
        return -1;
    qint64 boot = -1;
    for (const QByteArray& line : system.bytes.split('\n'))
        if (line.startsWith("btime "))
            boot = line.mid(6).trimmed().toLongLong();
    if (boot < 0)
        return -1;
    return double(boot) + double(ticks) / double(perSecond);
}

// Whether the process that wrote a temporary file last changed at `written` may still run. A
// process of that id that started after the file was written is another one, given the id
// again; without /proc a process of that id counts as the writer.
bool writerMayRun(qint64 pid, const struct timespec& written)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    const double start = processStart(pid);
    // The boot time is told in whole seconds: a start within that of the write may be the writer.
    constexpr double kSlack = 2.0;
    return start < 0 || start <= double(written.tv_sec) + double(written.tv_nsec) / 1e9 + kSlack;
}

int removeStaleIn(const QString& folder, const QStringList& skip, int depth)
{
    constexpr int kMaxDepth = 32;
    int removed = 0;
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.tmp-*-*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const qint64 pid = TemporaryFileProcess(name);
        if (pid <= 0)
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (!writerMayRun(pid, info.st_mtim) && ::unlink(path.constData()) == 0)
            ++removed;
    }
    if (depth >= kMaxDepth)
        return removed;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        const QString inside = QDir::cleanPath(dir.filePath(name));
        if (!skip.contains(inside))
            removed += removeStaleIn(inside, skip, depth + 1);
    }
    return removed;
}

}  // namespace

bool EntryExists(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

FileWriteResult CreateNewFile(const QString& path, bool* existed)
{
    if (existed)
        *existed = false;
    // O_EXCL fails on any entry at the name, a dangling link included; O_NOFOLLOW says so too.
    Descriptor file;
    file.fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file.fd < 0) {
        const int error = errno;
        if (existed)
            *existed = error == EEXIST || error == ELOOP;
        return {FileStatus::Failed, systemReason(error)};
    }
    if (::close(file.release()) != 0)
        return {FileStatus::Failed, systemReason(errno)};
    return {FileStatus::Ok, {}};
}

qint64 TemporaryFileProcess(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^.+\\.tmp-([1-9][0-9]{0,9})-[0-9]{1,3}$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

int RemoveStaleTemporaryFiles(const QString& folder, const QStringList& skip)
{
    QStringList cleaned;
    for (const QString& path : skip)
        cleaned << QDir::cleanPath(path);
    return removeStaleIn(QDir::cleanPath(folder), cleaned, 0);
}

FileReadResult ReadRegularFile(const QString& path, qint64 maxBytes)
{
    FileReadResult result;
    Descriptor file;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    file.fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file.fd < 0) {
        result.status = errno == ENOENT ? FileStatus::Missing : FileStatus::Failed;
        result.error = systemReason(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        result.status = FileStatus::Failed;
        result.error = systemReason(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = FileStatus::NotRegular;
        result.error = QStringLiteral("it is not a regular file");
        return result;
    }
    // A regular file never blocks; the flag is dropped so that reads are plain.
    ::fcntl(file.fd, F_SETFL, ::fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);

    const qint64 want = maxBytes < 0 ? 0 : maxBytes;
    result.bytes.reserve(qsizetype(std::min<qint64>(want, std::max<qint64>(info.st_size, 0))));
    char buffer[64 * 1024];
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            result.status = FileStatus::Failed;
            result.error = systemReason(errno);
            result.bytes.clear();
            return result;
        }
        if (got == 0)
            break;
        const qint64 room = want - total;
        if (got > room) {
            result.bytes.append(buffer, qsizetype(room));
            result.status = FileStatus::TooLarge;
            result.error = QStringLiteral("it is larger than %1 bytes").arg(want);
            return result;
        }
        result.bytes.append(buffer, qsizetype(got));
        total += got;
    }
    result.status = FileStatus::Ok;
    return result;
}

namespace {
FileWriteResult writeAtomically(const QString& path, const QByteArray& bytes, bool sync)
{
    QString reason;
    const QString target = writeTarget(path, &reason);
    if (target.isEmpty())
        return writeFailed(path, FileStatus::NotRegular, reason);

    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath()))
        return writeFailed(path, FileStatus::Failed, QStringLiteral("its folder cannot be made"));

    // The new copy keeps the old one's permissions; a new file gets the user's umask, as any
    // file the user saves.
    struct stat old {};
    const bool replacing = ::stat(QFile::encodeName(target).constData(), &old) == 0;

    QByteArray temporary;
    Descriptor file;
    for (int attempt = 0; attempt < 100 && file.fd < 0; ++attempt) {
        temporary = temporaryName(target, attempt);
        file.fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                         replacing ? 0600 : 0666);
        if (file.fd < 0 && errno != EEXIST)
            return writeFailed(path, FileStatus::Failed, systemReason(errno));
    }
    if (file.fd < 0)
        return writeFailed(path, FileStatus::Failed, QStringLiteral("no temporary file could be made"));

    auto abandon = [&](int error) {
        ::close(file.release());
        ::unlink(temporary.constData());
        return writeFailed(path, FileStatus::Failed, systemReason(error));
    };

    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t put = ::write(file.fd, data, size_t(left));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return abandon(errno);
        }
        if (put == 0)
            return abandon(ENOSPC);
        data += put;
        left -= put;
    }
    if (replacing && ::fchmod(file.fd, old.st_mode & 07777) != 0)
        return abandon(errno);
    // The data must be on the disk before the name points at it; some file systems report a
    // full disk only here or at the close.
    if (sync && ::fsync(file.fd) != 0)
        return abandon(errno);
    struct stat written {};
    if (::fstat(file.fd, &written) != 0)
        return abandon(errno);
    if (written.st_size != bytes.size())
        return abandon(EIO);
    if (::close(file.release()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return writeFailed(path, FileStatus::Failed, systemReason(error));
    }
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return writeFailed(path, FileStatus::Failed, systemReason(error));
    }
    if (!sync)
        return {FileStatus::Ok, {}};
    // The rename itself is made lasting by syncing the folder; a failure here loses nothing.
    Descriptor folder;
    folder.fd = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.fd >= 0)
        ::fsync(folder.fd);
    return {FileStatus::Ok, {}};
}
}  // namespace

FileWriteResult WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    return writeAtomically(path, bytes, true);
}

FileWriteResult WriteFileAtomicallySyncLater(const QString& path, const QByteArray& bytes)
{
    return writeAtomically(path, bytes, false);
}

bool SyncFolder(const QString& path, QString* error)
{
    Descriptor folder;
    folder.fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.fd < 0 || ::fsync(folder.fd) != 0) {
        if (error)
            *error = systemReason(errno);
        return false;
    }
    return true;
}

void SetFileProblemHandler(FileProblemHandler handler) { g_handler = std::move(handler); }

void ReportFileProblem(const QString& path, const QString& message)
{
    const QString key = QFileInfo(path).absoluteFilePath();
    {
        // Writers off the window's thread (the bookmark import) report here too.
        static QMutex reportedLock;
        const QMutexLocker locked(&reportedLock);
        if (g_reported.contains(key))
            return;
        g_reported.insert(key);
    }
    if (g_handler)
        g_handler(path, message);
    else
        qWarning().noquote() << message;
}

void ResetFileProblemReports() { g_reported.clear(); }
