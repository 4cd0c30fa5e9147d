#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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
    ReportFileProblem(path, QStringLiteral("\"%1\" could not be saved: %2. The previous copy is kept.")
                                .arg(QDir::toNativeSeparators(path), reason));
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

}  // namespace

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
        temporary = QFile::encodeName(target) + ".tmp-" + QByteArray::number(::getpid()) + '-'
            + QByteArray::number(attempt);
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
