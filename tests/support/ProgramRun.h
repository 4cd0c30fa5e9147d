// A real program started by a test in a private environment: its own data, config and runtime
// folders, the offscreen platform, and its standard output read line by line.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class ProgramHome {
public:
    ProgramHome()
    {
        for (const char* sub : {"data", "config", "run"})
            QDir().mkpath(m_dir.path() + "/" + sub);
        QFile::setPermissions(m_dir.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The program is this home's web browser already, so that its start asks nothing.
        QDir().mkpath(m_dir.path() + "/data/applications");
        QFile entry(m_dir.path() + "/data/applications/org.orvex_browser.OrvexBrowser.desktop");
        if (entry.open(QIODevice::WriteOnly))
            entry.write("[Desktop Entry]\nType=Application\nName=Orvex Browser\nExec=orvex %u\n");
        QFile list(m_dir.path() + "/config/mimeapps.list");
        if (list.open(QIODevice::WriteOnly)) {
            list.write("[Default Applications]\n");
            for (const char* type : {"text/html", "application/xhtml+xml", "multipart/related", "application/x-mimearchive",
                                     "application/x-mswinurl", "x-scheme-handler/http", "x-scheme-handler/https",
                                     "x-scheme-handler/ftp"})
                list.write(QByteArray(type) + "=org.orvex_browser.OrvexBrowser.desktop;\n");
        }
    }
    QString profileFolder() const { return m_dir.path() + "/data/Orvex Browser/"; }
    QString settingsFile() const { return profileFolder() + "obrowser.ini"; }
    QString registryFile() const { return m_dir.path() + "/config/Orvex Browser/registry.ini"; }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", m_dir.path() + "/data");
        env.insert("XDG_CONFIG_HOME", m_dir.path() + "/config");
        env.insert("XDG_RUNTIME_DIR", m_dir.path() + "/run");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

private:
    QTemporaryDir m_dir;
};

class ProgramRun {
public:
    ProgramRun(const ProgramHome& home, const QString& program, const QStringList& args,
               const QProcessEnvironment& extra = {}, bool waitUntilStarted = true)
    {
        QProcessEnvironment env = home.environment();
        for (const QString& key : extra.keys())
            env.insert(key, extra.value(key));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(program, args);
        if (waitUntilStarted)
            m_process.waitForStarted(10000);
    }
    ~ProgramRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Waits until a line equal to `line` was printed; false on timeout or exit.
    bool waitForLine(const QString& line, int timeoutMs = 30000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!m_lines.contains(line)) {
            if (timer.elapsed() > timeoutMs)
                return false;
            if (!m_process.waitForReadyRead(200) && m_process.state() == QProcess::NotRunning) {
                readLines();
                return m_lines.contains(line);
            }
            readLines();
        }
        return true;
    }
    QStringList lines()
    {
        readLines();
        return m_lines;
    }
    QStringList linesStartingWith(const QString& prefix)
    {
        QStringList out;
        for (const QString& l : lines())
            if (l.startsWith(prefix))
                out << l.mid(prefix.size());
        return out;
    }
    void send(const QByteArray& line) { m_process.write(line + "\n"); }
    bool waitForExit(int timeoutMs = 30000) { return m_process.waitForFinished(timeoutMs); }
    int exitCode() const { return m_process.exitCode(); }
    void killHard()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    QProcess& process() { return m_process; }

private:
    void readLines()
    {
        m_buffer += m_process.readAllStandardOutput();
        int nl;
        while ((nl = m_buffer.indexOf('\n')) >= 0) {
            m_lines << QString::fromUtf8(m_buffer.left(nl));
            m_buffer.remove(0, nl + 1);
        }
    }

    QProcess m_process;
    QByteArray m_buffer;
    QStringList m_lines;
};

inline QString OrvexBinary()
{
    return QStringLiteral(ORVEX_BINARY);
}
inline QString InstanceHostBinary()
{
    return QStringLiteral(INSTANCE_HOST_BINARY);
}
