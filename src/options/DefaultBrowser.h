// The program as the desktop's web browser: the web pages, web archives, Internet shortcuts and
// the "http", "https" and "ftp" addresses, taken group by group and handed back to the program
// each type had before, and the start-up check that keeps it so or asks.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class XdgRegistration;

enum class BrowserTypes { WebArchives, WebPages, Shortcuts, Http, Https, Ftp };

// The six groups in the order they are registered.
const QList<BrowserTypes>& AllBrowserTypeGroups();
// The MIME and scheme types of a group.
QStringList MimeTypesOf(BrowserTypes group);
// Types an earlier version took that are no browser's: e-mail (message/rfc822).
QStringList FormerBrowserMimeTypes();
// Every type of every group, in the order the ownership is checked: web pages, shortcuts, http,
// https, ftp, web archives.
QStringList AllBrowserMimeTypes();

// The program as the Exec key of a desktop entry writes it (quoted and escaped where the path
// needs it); empty for a path no desktop entry can name (a line end, a control character).
QString DesktopExecProgram(const QString& program);
// The program's desktop entry, starting `program` with one address or file; empty when the
// program cannot be named there.
QByteArray ProgramDesktopEntry(const QString& program);

class DefaultBrowser {
public:
    // `executable`: the program the desktop is to start, by its full path.
    DefaultBrowser(XdgRegistration& xdg, QString executable);

    // Installs the program's desktop entry and makes it the default of every type, recording for
    // each type the handler it had (a type the program has already keeps its first record). A
    // type whose handler cannot be recorded (the record cannot be read or written) is not taken:
    // false, and `problem()` says why.
    bool Register();
    // Gives every type the program has back to the handler recorded for it.
    bool GiveBack();
    // Gives the types an earlier version took that are no browser's back to the program
    // recorded for them, or drops the program's claim where none was recorded; every start and
    // every full registration run it first.
    bool GiveBackFormerTypes();
    // Whether the program opens every type now.
    bool IsDefault() const;

    bool RegisterGroup(BrowserTypes group);
    bool HandBackGroup(BrowserTypes group);
    bool OwnsGroup(BrowserTypes group) const;

    QString desktopId() const;
    // Why the last registration left types with their programs, in the user's words; empty when
    // nothing was left for want of a record.
    QString problem() const { return m_problem; }

private:
    bool registerTypes(const QStringList& types);
    bool handBackTypes(const QStringList& types);
    bool ownsAll(const QStringList& types) const;

    XdgRegistration& m_xdg;
    QString m_executable;
    QString m_problem;
};

// At start, once the former types are given back: a program that is the default refreshes its
// registration and shows nothing; else, while CheckDefault is "yes", `ask` shows the question.
enum class StartUpCheck { Refreshed, Asked, Nothing };
StartUpCheck StartUpDefaultCheck(DefaultBrowser& browser, const std::function<void()>& ask);
