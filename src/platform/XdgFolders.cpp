/*
 * Works out the XDG folders from environment variables and derives from them the places where
 * default handlers and desktop entries are looked up. One of the two factories fills the
 * structure, and the lookups then read only its fields. The order within the folder lists is the
 * order of precedence, so it has to be kept when they are changed.
 */
#include "platform/XdgFolders.h"

#include "platform/XdgRegistration.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Relative folders are dropped one by one. The fallback is used when nothing is left, so "a:/b"
// gives just "/b", while "a" gives the fallback.
QStringList SplitFolders(const QString& value, const QStringList& fallback)
{
    QStringList out;
    for (const QString& folder : value.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            out << QDir::cleanPath(folder);
    return out.isEmpty() ? fallback : out;
}

// An unset variable arrives as an empty string, which is not an absolute path and so takes the
// fallback.
QString FolderOr(const QString& value, const QString& fallback)
{
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : fallback;
}
}  // namespace

XdgFolders XdgFolders::FromEnvironment(const QProcessEnvironment& environment)
{
    XdgFolders f;
    // QDir::homePath() steps in only when the given environment has no HOME at all.
    const QString home = environment.value(QStringLiteral("HOME"), QDir::homePath());
    f.configHome = FolderOr(environment.value(QStringLiteral("XDG_CONFIG_HOME")), home + QStringLiteral("/.config"));
    f.configDirs = SplitFolders(environment.value(QStringLiteral("XDG_CONFIG_DIRS")), {QStringLiteral("/etc/xdg")});
    f.dataHome = FolderOr(environment.value(QStringLiteral("XDG_DATA_HOME")), home + QStringLiteral("/.local/share"));
    f.dataDirs = SplitFolders(environment.value(QStringLiteral("XDG_DATA_DIRS")),
                              {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
    // A desktop's name becomes part of a file name in mimeAppsFiles, so one with a '/' would point
    // into another folder.
    for (const QString& desktop :
         environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (!desktop.contains(QLatin1Char('/')))
            f.desktops << desktop.toLower();
    f.environment = environment;
    return f;
}

// With the desktop "kde" and the config home "/h/.config" the list starts with
// "/h/.config/kde-mimeapps.list", then "/h/.config/mimeapps.list".
QStringList XdgFolders::mimeAppsFiles() const
{
    QStringList folders{configHome};
    folders << configDirs;
    folders << dataHome + QStringLiteral("/applications");
    for (const QString& dir : dataDirs)
        folders << dir + QStringLiteral("/applications");
    QStringList files;
    for (const QString& folder : folders) {
        for (const QString& desktop : desktops)
            files << folder + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list");
        files << folder + QStringLiteral("/mimeapps.list");
    }
    return files;
}

QString XdgFolders::installedEntry(const QString& desktopId) const
{
    // A valid ID has no '/', so the paths built below stay under the applications folders.
    if (!IsDesktopId(desktopId))
        return QString();
    QStringList folders{dataHome};
    folders << dataDirs;
    // An entry in a subfolder has the subfolder's name and a '-' before its own ("kde-x.desktop"
    // is "kde/x.desktop").
    QStringList names{desktopId};
    // One dash at a time becomes a '/': "a-b-c.desktop" is also tried as "a/b-c.desktop" and
    // "a-b/c.desktop".
    for (qsizetype dash = desktopId.indexOf(QLatin1Char('-')); dash > 0; dash = desktopId.indexOf(QLatin1Char('-'), dash + 1))
        names << desktopId.left(dash) + QLatin1Char('/') + desktopId.mid(dash + 1);
    // Folders are the outer loop, so an entry in the data home hides one of the same ID in the
    // data folders, whichever spelling matches.
    for (const QString& folder : folders)
        for (const QString& name : names) {
            const QString path = folder + QStringLiteral("/applications/") + name;
            if (QFileInfo(path).isFile())
                return path;
        }
    return QString();
}

// With `environment` left empty there is no PATH in it, so XdgRegistration finds no tools for
// folders made here and works on the files alone.
XdgFolders XdgFolders::FromHome(const QString& home)
{
    const auto folder = [](const char* name, const QString& fallback) {
        const QString value = qEnvironmentVariable(name);
        // Relative paths are invalid and ignored.
        return value.startsWith(QLatin1Char('/')) ? QDir::cleanPath(value) : fallback;
    };
    const auto folders = [](const char* name, const QStringList& fallback) {
        QStringList out;
        for (const QString& part : qEnvironmentVariable(name).split(QLatin1Char(':'), Qt::SkipEmptyParts))
            if (part.startsWith(QLatin1Char('/')))
                out << QDir::cleanPath(part);
        return out.isEmpty() ? fallback : out;
    };
    XdgFolders f;
    f.configHome = folder("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    f.configDirs = folders("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")});
    f.dataHome = folder("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    f.dataDirs = folders("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
    for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        f.desktops << desktop.toLower();
    return f;
}
