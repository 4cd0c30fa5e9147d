// What a page makes the program ask the user, through the profile's prompts: sign-ins (HTTP and
// proxy), a site's permissions, and links for other programs. Without prompts every question is
// answered no.
// - sign-in: the prompts ask for a user name and password naming the site and its realm; a
//   cancelled question cancels the request. Nothing typed is kept here.
// - permissions: asked per origin and feature, the answer kept for this run; nothing is granted
//   without an answer.
// - links of schemes the engine does not show (mailto:, ...) go to the shell once the user
//   agrees, without a question for schemes the user allowed always.
#pragma once

#include <QObject>
#include <QString>

class EngineProfile;
class QAuthenticator;
class QUrl;
class QWebEnginePage;
class QWidget;

class EngineQuestions : public QObject {
    Q_OBJECT
public:
    // Answers the page's sign-ins and permission requests; questions are asked on behalf of `asker`.
    EngineQuestions(EngineProfile& profile, QWebEnginePage* page, QWidget* asker);

    // Hands a link for another program to the shell once the user agrees.
    void openWithSystem(const QUrl& url);

private:
    void onAuthenticationRequired(const QUrl& url, QAuthenticator* authenticator, bool proxy, const QString& proxyHost);
    void onFeaturePermissionRequested(const QUrl& origin, int feature);

    EngineProfile& m_profile;
    QWebEnginePage* m_page;
    QWidget* m_asker;
};
