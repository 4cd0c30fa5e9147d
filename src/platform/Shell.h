// The desktop shell: Internet-shortcut files (INI text: [InternetShortcut] URL=...).
#pragma once

#include "platform/SafeFile.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QUrl>

// The largest ".url" file read; a real shortcut is a few hundred bytes.
inline constexpr qint64 kMaxShortcutBytes = 1024 * 1024;

// What reading an Internet-shortcut file gave.
struct ShortcutRead {
    FileStatus status = FileStatus::Missing;
    QString url;    // empty when the file names no address
    QString error;  // why it could not be read, in words for the message
    bool ok() const { return status == FileStatus::Ok && !url.isEmpty(); }
};
// Reads the address of an Internet-shortcut file, wherever it is opened from (the command line,
// a later start, the favorites, the links bar, the open dialog): regular files only, never
// blocking, at most kMaxShortcutBytes, and text only (a file with NUL bytes is not one; a
// UTF-16 file with its byte-order mark is read as such).
ShortcutRead ReadShortcutFile(const QString& path);
// The same for the bytes of such a file.
ShortcutRead ShortcutFromBytes(QByteArrayView bytes);
// Why the shortcut cannot be opened, for the message ("it is not a regular file", "it names no
// address"); empty when it can.
QString ShortcutProblem(const ShortcutRead& read);
// The address in the text of an Internet-shortcut file; empty when it names none.
QString ParseInternetShortcut(QByteArrayView text);

// Opens documents and addresses with the programs the desktop chooses (help files, mail links).
class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    virtual bool open(const QUrl& url) = 0;
    // Other programs (the mail program, HTML editors) are started with an argument list, never
    // a command line through a shell: each argument reaches the program as it is. False when the
    // program is not found or does not start.
    virtual bool run(const QString& program, const QStringList& arguments)
    {
        Q_UNUSED(program);
        Q_UNUSED(arguments);
        return false;
    }
};

class DesktopShell : public ShellOpener {
public:
    bool open(const QUrl& url) override;
    // A bare name is looked up in PATH; a path must name an executable file.
    bool run(const QString& program, const QStringList& arguments) override;
};

// Desktop tools run to their end (the file-type tools): the program and an argument list, never
// a command string through a shell, within a time limit and reading at most a bounded answer.
#include <QProcessEnvironment>
#include <QStringList>

struct ToolResult {
    bool ran = false;       // started and ended by itself within the time limit
    int exitCode = -1;
    QByteArray output;      // standard output, at most the bound
};
ToolResult RunTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                   int timeoutMs = 10000);
// The executable a program name or path stands for: an absolute path as it is when it names an
// executable regular file, a bare name looked up in PATH; empty when there is none.
QString FindProgram(const QString& program);
