// The folders of the XDG base-directory rules and the "mimeapps.list" files they hold.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The folders of the XDG base-directory rules, as an environment gives them.
struct XdgFolders {
    QString configHome;      // $XDG_CONFIG_HOME, else ~/.config
    QStringList configDirs;  // $XDG_CONFIG_DIRS, else /etc/xdg
    QString dataHome;        // $XDG_DATA_HOME, else ~/.local/share
    QStringList dataDirs;    // $XDG_DATA_DIRS, else /usr/local/share and /usr/share
    QStringList desktops;    // $XDG_CURRENT_DESKTOP, lower case, in its order
    QProcessEnvironment environment;  // what the tools run with; its PATH is where they are looked for

    static XdgFolders FromEnvironment(const QProcessEnvironment& environment);
    // From the process's environment, with the XDG base-directory defaults under `home`; the
    // desktops are taken as they are and `environment` stays empty.
    static XdgFolders FromHome(const QString& home);
    // The "mimeapps.list" files in the order they are read: for each folder (the config home, the
    // config folders, then the applications folders of the data home and the data folders) the
    // desktop-specific files first, then the plain one.
    QStringList mimeAppsFiles() const;
    // Where a desktop-entry ID is installed; empty when it is not.
    QString installedEntry(const QString& desktopId) const;
};
