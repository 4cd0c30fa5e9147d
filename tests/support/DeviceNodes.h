// Device nodes for the hostile-file tests. As root a faulty write through a link would replace
// the system's own /dev/null, so the tests make nodes of their own in their temporary folder
// where they can; otherwise (a user cannot replace /dev/ entries) the system's are used.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/sysmacros.h>

// "null" (1,3), "zero" (1,5) or "full" (1,7), made in `folder` when possible.
inline QByteArray OwnDevice(const QString& folder, const char* name)
{
    const QByteArray which(name);
    const unsigned minor = which == "zero" ? 5 : which == "full" ? 7 : 3;
    const QByteArray own = QFile::encodeName(folder) + "/dev-" + which;
    struct stat info {};
    if (::lstat(own.constData(), &info) == 0 && S_ISCHR(info.st_mode))
        return own;
    if (::mknod(own.constData(), S_IFCHR | 0666, makedev(1, minor)) == 0)
        return own;
    return "/dev/" + which;
}
