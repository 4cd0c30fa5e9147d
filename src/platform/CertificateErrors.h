// A page's certificate errors: each is refused, and the engine's error entry becomes a page that
// says what is wrong, with a link to go on. The link carries a token that only this page knows,
// works only from a click, and leads to one more question; a yes lets that host with that
// certificate chain through until the program closes.
#pragma once

#include "platform/EngineErrorPages.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class EngineProfile;
class QWebEngineCertificateError;
class QWebEnginePage;
class QWidget;

class CertificateErrors : public QObject {
    Q_OBJECT
public:
    // Follows the page's certificate errors; questions are asked on behalf of `asker`.
    CertificateErrors(EngineProfile& profile, QWebEnginePage* page, QWidget* asker);

    // A new load of the page: the refusals of the last one no longer count.
    void loadStarted();
    // True for a navigation that belongs to the certificate page's link (refused either way);
    // the question follows when it is this page's link.
    bool takeNavigation(const QUrl& url);
    // The page that takes the place of the engine's error entry for a refused certificate.
    ErrorPages::Page errorPage(const QUrl& url, int errorCode);

private:
    void onCertificateError(const QWebEngineCertificateError& error);
    void goOn();

    EngineProfile& m_profile;
    QWebEnginePage* m_page;
    QWidget* m_asker;

    // The certificates refused during the load now running, and the one its page shows.
    struct Problem {
        QUrl url;
        QByteArray chainDigest;
        QString text;
        bool overridable = false;
    };
    QList<Problem> m_problems;
    Problem m_shown;
    // The secret of the certificate page's link to go on; empty when there is no such link.
    QString m_goOnToken;
    bool m_askingGoOn = false;
};
