// What a page shows when the engine could not get its document (an unreachable address, a server
// error, a certificate that failed) and when its renderer stopped; and which schemes the engine
// shows itself, so that every other one goes to the system's programs.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

// Schemes the engine loads in the page; links of any other scheme belong to another program.
bool IsEngineScheme(const QString& scheme);

// "host" or "host:port" as the address gives it: how questions and pages name a site.
QString SiteName(const QUrl& url);

namespace ErrorPages {

// In words, what went wrong: a network error of the engine (its negative codes), an HTTP status
// that came without a page of its own, and a certificate error (the engine's type, with its own
// description for types not known here).
QString networkProblem(int errorCode);
QString httpProblem(int status);
QString certificateProblem(int type, const QString& engineDescription);

struct Page {
    QString title;
    QString heading;
    QUrl address;        // the address that failed; stays the page's address
    QString problem;     // what went wrong
    QString detail;      // the engine's own name of the error, for the curious
    QString advice;
    // A certificate the user may choose to accept: the link that asks, and the host it is for.
    QString goOnLink;
    QString goOnHost;
};

Page unreachable(const QUrl& address, int errorCode, const QString& engineText);
Page serverError(const QUrl& address, int status);
Page certificate(const QUrl& address, const QString& problem, const QString& goOnLink);
// A page that needs the network while the program works offline.
Page offline(const QUrl& address);

// The whole document; every text in it is escaped.
QString html(const Page& page);
// A script that replaces the engine's own error document with the page.
QString replaceDocumentScript(const Page& page);

} // namespace ErrorPages

// Shown in place of a page whose renderer crashed or was killed, until it loads again.
class StoppedNotice : public QWidget {
    Q_OBJECT
public:
    explicit StoppedNotice(QWidget* parent = nullptr);

signals:
    void refreshClicked();
};
