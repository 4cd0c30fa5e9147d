// A desktop of the test's own: a home folder with a MIME database (the user's applications, a
// system folder below them, their mimeapps.list files), programs in a folder on PATH and a
// temporary folder, all set through the environment for the test's scope.
#pragma once

#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline void WriteTestFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
    f.close();
    if (executable)
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A desktop entry of an application for text/plain and text/html.
inline QByteArray HtmlAppEntry(const QByteArray& name, const QByteArray& exec, const QByteArray& extra = "")
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\nMimeType=text/plain;text/html;\n"
           + extra;
}

class TestDesktop {
public:
    TestDesktop()
        : home("HOME", dir.path().toUtf8() + "/home"),
          dataHome("XDG_DATA_HOME", QByteArray()),
          configHome("XDG_CONFIG_HOME", QByteArray()),
          dataDirs("XDG_DATA_DIRS", dir.path().toUtf8() + "/system"),
          configDirs("XDG_CONFIG_DIRS", dir.path().toUtf8() + "/etc"),
          desktop("XDG_CURRENT_DESKTOP", "Test"),
          path("PATH", dir.path().toUtf8() + "/bin:/usr/bin:/bin"),
          temporary("TMPDIR", dir.path().toUtf8())
    {
    }
    // An executable in the folder on PATH; `script` is its shell text after the first line.
    QString program(const QString& name, const QByteArray& script = "")
    {
        const QString file = dir.path() + "/bin/" + name;
        WriteTestFile(file, "#!/bin/sh\n" + script, true);
        return file;
    }
    QString userApps() const { return dir.path() + "/home/.local/share/applications/"; }
    QString systemApps() const { return dir.path() + "/system/applications/"; }
    QString userConfig() const { return dir.path() + "/home/.config/"; }

    QTemporaryDir dir;
    ScopedEnv home, dataHome, configHome, dataDirs, configDirs, desktop, path, temporary;
};
