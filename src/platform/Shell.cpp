/*
 * Turns internet shortcut files into addresses and starts other programs. A shortcut passes
 * through a bounded read, then a decoding step that settles its encoding from the first bytes,
 * then a line parser that yields the address; ShortcutProblem words whichever step failed.
 * Programs are either run to their end with their output collected, or looked up by FindProgram
 * and started detached.
 */
#include "platform/Shell.h"

#include "platform/SafeFile.h"
#include "platform/TextLines.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>

ShortcutRead ReadShortcutFile(const QString& path)
{
    // Anything but a regular file of a bounded size is no shortcut: a FIFO named on the command
    // line must not stop the program, nor a link to a device fill its memory.
    const FileReadResult file = ReadRegularFile(path, kMaxShortcutBytes);
    if (!file.ok()) {
        ShortcutRead read;
        read.status = file.status;
        read.error = file.status == FileStatus::Missing ? QCoreApplication::translate("Shell", "it does not exist") : file.error;
        return read;
    }
    return ShortcutFromBytes(file.bytes);
}

ShortcutRead ShortcutFromBytes(QByteArrayView bytes)
{
    ShortcutRead read;
    read.status = FileStatus::Ok;
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    if (littleEndian || bytes.startsWith("\xFE\xFF")) {
        // Skips the two mark bytes and counts whole 16-bit units, so an odd last byte is dropped:
        // 7 bytes give (7 - 2) / 2 = 2 units.
        const QStringView text(reinterpret_cast<const char16_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
        QString decoded = text.toString();
        // The units were copied in the machine's own order, so they are swapped only when the
        // file's order differs from it.
        if (littleEndian != (QSysInfo::ByteOrder == QSysInfo::LittleEndian))
            for (QChar& c : decoded)
                c = QChar(char16_t((c.unicode() >> 8) | (c.unicode() << 8)));
        if (!decoded.contains(QChar(0))) {
            read.url = ParseInternetShortcut(decoded.toUtf8());
            return read;
        }
    } else if (!bytes.contains('\0')) {
        read.url = ParseInternetShortcut(bytes);
        return read;
    }
    // Reached from both branches when a zero character turns up, the sign of binary data.
    read.status = FileStatus::Failed;
    read.error = QCoreApplication::translate("Shell", "it is not a text file");
    return read;
}

QString ShortcutProblem(const ShortcutRead& read)
{
    if (read.ok())
        return QString();
    // The file was read as text, yet the parser found no usable URL line.
    if (read.status == FileStatus::Ok)
        return QCoreApplication::translate("Shell", "it names no address");
    return read.error;
}

QString ParseInternetShortcut(QByteArrayView text)
{
    // Left in place, the mark would hide a section header on the first line.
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
    // The tool reads end of file at once instead of waiting for input.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        return result;
    // This wait gets the full timeout again, so a call can last about twice timeoutMs, plus up to
    // a second after the kill.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    result.output = process.read(kMaxAnswerBytes);
    // After a crash the exit code means nothing, so callers must look at ran first.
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
        // A relative path would depend on the current folder, so it is refused; bare names are
        // searched for in PATH.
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
