/*
 * Turns a page's sign-in and permission signals into questions for the user and writes the answers
 * back to the engine: into the authenticator the signal lends, or through setFeaturePermission.
 * Links for other programs come in by a direct call and end at the profile's shell. The profile's
 * decisions are read before a permission or link question, so an answer already kept there asks
 * nothing. A question may run an event loop in which the page and this object go, so the code
 * after it first checks that this object still exists or stays off its members.
 */
#include "platform/EngineQuestions.h"

#include "platform/EngineDecisions.h"
#include "platform/EngineErrorPages.h"
#include "platform/EngineProfile.h"
#include "platform/EnginePrompts.h"
#include "platform/Shell.h"

#include <QAuthenticator>
#include <QPointer>
#include <QWebEnginePage>
#include <QWidget>

namespace {

// There is no default case, so a compiler can warn about a feature not listed. The last case
// leaves the switch to share the final return, which a value outside the list reaches too.
SitePermission permissionOf(QWebEnginePage::Feature feature)
{
    switch (feature) {
    case QWebEnginePage::Notifications:
        return SitePermission::Notifications;
    case QWebEnginePage::Geolocation:
        return SitePermission::Location;
    case QWebEnginePage::MediaAudioCapture:
        return SitePermission::Microphone;
    case QWebEnginePage::MediaVideoCapture:
        return SitePermission::Camera;
    case QWebEnginePage::MediaAudioVideoCapture:
        return SitePermission::CameraAndMicrophone;
    case QWebEnginePage::MouseLock:
        return SitePermission::MouseLock;
    case QWebEnginePage::DesktopVideoCapture:
        return SitePermission::Screen;
    case QWebEnginePage::DesktopAudioVideoCapture:
        break;
    }
    return SitePermission::ScreenAndSound;
}

} // namespace

EngineQuestions::EngineQuestions(EngineProfile& profile, QWebEnginePage* page, QWidget* asker)
    : m_profile(profile), m_page(page), m_asker(asker)
{
    connect(page, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator) { onAuthenticationRequired(url, authenticator, false, {}); });
    connect(page, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator, const QString& proxyHost) {
                onAuthenticationRequired(url, authenticator, true, proxyHost);
            });
    // The feature travels as int because the header only forward-declares QWebEnginePage, and a
    // nested enum needs the full class.
    connect(page, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, QWebEnginePage::Feature feature) { onFeaturePermissionRequested(origin, int(feature)); });
}

void EngineQuestions::onAuthenticationRequired(const QUrl& url, QAuthenticator* authenticator, bool proxy,
                                               const QString& proxyHost)
{
    EnginePrompts* prompts = m_profile.prompts();
    if (!prompts) {
        *authenticator = QAuthenticator();
        return;
    }
    EnginePrompts::SignInRequest request;
    request.proxy = proxy;
    request.site = proxy ? proxyHost : SiteName(url);
    request.realm = authenticator->realm();
    // For a proxy the address is the site's, not the proxy's, so its scheme says nothing about how
    // the password travels: an https address behind a proxy still gives false.
    request.secure = !request.proxy && url.scheme().compare("https", Qt::CaseInsensitive) == 0;
    QPointer<EngineQuestions> self(this);
    const std::optional<EnginePrompts::SignIn> answer = prompts->askSignIn(m_asker, request);
    // A page that went meanwhile took its request with it.
    if (!self)
        return;
    if (!answer) {
        // An empty authenticator cancels the request; the server's own answer is shown.
        *authenticator = QAuthenticator();
        return;
    }
    authenticator->setUser(answer->user);
    authenticator->setPassword(answer->password);
}

void EngineQuestions::onFeaturePermissionRequested(const QUrl& origin, int feature)
{
    const auto asked = QWebEnginePage::Feature(feature);
    const QString key = origin.toString(QUrl::RemovePath | QUrl::StripTrailingSlash);
    // No value means not asked yet; a stored false is a remembered Deny and is not asked again.
    std::optional<bool> allowed = m_profile.decisions().permission(key, feature);
    if (!allowed) {
        EnginePrompts* prompts = m_profile.prompts();
        if (!prompts) {
            // This denial is not stored, so it does not count as the user's answer later.
            m_page->setFeaturePermission(origin, asked, QWebEnginePage::PermissionDeniedByUser);
            return;
        }
        QPointer<EngineQuestions> self(this);
        const bool answer = prompts->askPermission(m_asker, SiteName(origin), permissionOf(asked));
        if (!self)
            return;
        m_profile.decisions().setPermission(key, feature, answer);
        allowed = answer;
    }
    m_page->setFeaturePermission(origin, asked,
                                 *allowed ? QWebEnginePage::PermissionGrantedByUser : QWebEnginePage::PermissionDeniedByUser);
}

void EngineQuestions::openWithSystem(const QUrl& url)
{
    // The page may go while the question is open; the profile stays.
    EngineProfile& profile = m_profile;
    ShellOpener* shell = profile.shell();
    EnginePrompts* prompts = profile.prompts();
    // Checked before asking, so the user is not asked about a link that nothing could open.
    if (!shell)
        return;
    const QString scheme = url.scheme().toLower();
    // A scheme already allowed opens even when there are no prompts.
    if (!profile.decisions().schemeAllowed(scheme)) {
        if (!prompts)
            return;
        const EnginePrompts::SchemeAnswer answer = prompts->askOpenWithSystem(m_asker, url, true);
        // Neither Refuse nor Open is remembered; the next link of the scheme asks again.
        if (answer == EnginePrompts::SchemeAnswer::Refuse)
            return;
        if (answer == EnginePrompts::SchemeAnswer::AlwaysOpen)
            profile.decisions().allowScheme(scheme);
    }
    shell->open(url);
}
