// A temporary profile folder per test, removed afterwards; also the folder of the registry file
// and of the single-instance socket of the test.
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

class TempProfile {
public:
    TempProfile() { QDir().mkpath(folder()); }
    // With a trailing slash, as the program keeps its folders.
    QString folder() const { return m_dir.path() + "/profile/"; }
    QString root() const { return m_dir.path(); }
    QString file(const QString& name) const { return folder() + name; }
    QString settingsFile() const { return file("obrowser.ini"); }
    QString registryFile() const { return m_dir.path() + "/registry.ini"; }
    QString runtimeFolder() const
    {
        QDir().mkpath(m_dir.path() + "/run");
        return m_dir.path() + "/run";
    }

private:
    QTemporaryDir m_dir;
};
