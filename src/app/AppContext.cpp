#include "app/AppContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

QString ResolveProfileFolder(const QString& dataFolder, const QString& programFolder)
{
    if (!dataFolder.isEmpty()) {
        const QString folder = QDir(dataFolder).filePath(QStringLiteral("Orvex Browser"));
        if (QFileInfo(folder).isDir() || QDir().mkpath(folder))
            return QDir::cleanPath(folder) + QLatin1Char('/');
    }
    return programFolder;
}

bool FolderAcceptsWrites(const QString& folder, QString* reason)
{
    const QByteArray base = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".write-test-")))
        + QByteArray::number(::getpid()) + '-';
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray probe = base + QByteArray::number(attempt);
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.constData());
            return true;
        }
        if (errno != EEXIST) {
            if (reason)
                *reason = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    if (reason)
        *reason = QStringLiteral("no file can be made in it");
    return false;
}

QString ProfileNotWritableText(const QString& folder, const QString& reason)
{
    return QStringLiteral("The profile folder \"%1\" cannot be written (%2). Your settings and pages are read "
                          "from it, but changes made now cannot be saved.")
        .arg(QDir::toNativeSeparators(QDir::cleanPath(folder)), reason);
}
