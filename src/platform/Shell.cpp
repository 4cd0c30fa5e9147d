/*
 * Takes the address out of Internet-shortcut text and starts other programs, either detached or
 * run to their end with their output collected. DesktopShell::run resolves its program through
 * FindProgram first, while RunTool hands its program to QProcess as given. Failure comes back as
 * an empty string, as false or as a ToolResult whose ran is false, so callers have to test for it.
 */
#include "platform/Shell.h"

#include "platform/SafeFile.h"
#include "platform/TextLines.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString ReadInternetShortcut(const QString& path)
{
    // A shortcut is small; anything but a regular file of a bounded size is no shortcut (a FIFO
    // named on the command line must not stop the program).
    const FileReadResult file = ReadRegularFile(path, kMaxDataFileBytes);
    if (!file.ok()) {
        ReportFileProblem(path, UnreadableFileText(path, file.error));
        return QString();
    }
    return ParseInternetShortcut(file.bytes);
}

QString ParseInternetShortcut(QByteArrayView text)
{
    // A UTF-8 byte order mark would keep the first line from starting with '[', and its section
    // would be missed.
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    bool inSection = false;
    QString url;
    ForEachLine(text, [&](QByteArrayView raw) {
        const QByteArray line = raw.trimmed().toByteArray();
        if (line.startsWith('[')) {
            inSection = line.compare("[InternetShortcut]", Qt::CaseInsensitive) == 0;
            return true;
        }
        const qsizetype eq = line.indexOf('=');
        // Only the first '=' splits the line, so "URL=a?x=1" gives "a?x=1".
        if (inSection && eq > 0 && line.left(eq).trimmed().compare("URL", Qt::CaseInsensitive) == 0) {
            url = QString::fromUtf8(line.mid(eq + 1)).trimmed();
            return false;
        }
        return true;
    });
    return url;
}

bool DesktopShell::open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

// Desktop tools run to their end.
#include <QProcess>

ToolResult RunTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                   int timeoutMs)
{
    constexpr qint64 kMaxAnswerBytes = 64 * 1024;
    ToolResult result;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        return result;
    // The limit holds for the start and the run separately: with 10000 ms a call can last about 20
    // seconds, plus one for the killed process to end.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    result.output = process.read(kMaxAnswerBytes);
    // After a crash ran is false, though output and exitCode are filled in.
    result.ran = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    return result;
}

QString FindProgram(const QString& program)
{
    if (program.isEmpty())
        return QString();
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        // A relative path would depend on the current folder, so it is refused, not resolved.
        if (!info.isAbsolute())
            return QString();
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

bool DesktopShell::run(const QString& program, const QStringList& arguments)
{
    // Started by its full path, so that a name beginning with "-" is never read as an option.
    const QString path = FindProgram(program);
    if (path.isEmpty())
        return false;
    return QProcess::startDetached(path, arguments);
}
