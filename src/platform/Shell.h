// The desktop shell: Internet-shortcut files (INI text: [InternetShortcut] URL=...).
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QUrl>

// The address an Internet-shortcut file points to; empty when it cannot be read (a file that is
// not a regular one, or too large, is told to the user as a file problem).
QString ReadInternetShortcut(const QString& path);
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
