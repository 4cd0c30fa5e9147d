#include "platform/WebEngineView.h"

#include "platform/EngineDecisions.h"
#include "platform/EngineDownloads.h"
#include "platform/EngineErrorPages.h"
#include "platform/EngineFullScreen.h"
#include "platform/EngineProfile.h"
#include "platform/EnginePrompts.h"
#include "platform/ScriptDialogBridge.h"
#include "platform/Shell.h"

#include <QAuthenticator>
#include <QContextMenuEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRandomGenerator>
#include <QStackedLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>

namespace {

// The scheme of the certificate page's link to go on: unknown to the engine, so that only a
// click reaches the page with it.
constexpr const char* kGoOnScheme = "orvex-proceed";

class Page : public QWebEnginePage {
public:
    using NavigationObserver = std::function<bool(const QUrl&, int, bool)>;
    using DialogHandler = std::function<EnginePrompts::ScriptDialogAnswer(const EnginePrompts::ScriptDialogRequest&)>;
    Page(QWebEngineProfile* profile, QObject* parent, NavigationObserver observer)
        : QWebEnginePage(profile, parent), m_observer(std::move(observer))
    {
    }
    // Cleared when the engine goes; the page itself may outlive it by a dialog.
    void setDialogHandler(DialogHandler handler) { m_dialogs = std::move(handler); }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        return m_observer ? m_observer(url, int(type), isMainFrame) : false;
    }

    // The engine's own script dialogs block the whole program; these ask for this page alone.
    void javaScriptAlert(const QUrl& origin, const QString& message) override
    {
        ask(EnginePrompts::ScriptDialogRequest::Kind::Alert, origin, message, QString());
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override
    {
        return ask(EnginePrompts::ScriptDialogRequest::Kind::Confirm, origin, message, QString()).accepted;
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultText, QString* result) override
    {
        const EnginePrompts::ScriptDialogAnswer answer =
            ask(EnginePrompts::ScriptDialogRequest::Kind::Prompt, origin, message, defaultText);
        if (answer.accepted && result)
            *result = answer.text;
        return answer.accepted;
    }

private:
    EnginePrompts::ScriptDialogAnswer ask(EnginePrompts::ScriptDialogRequest::Kind kind, const QUrl& origin,
                                          const QString& message, const QString& defaultText)
    {
        if (!m_dialogs)
            return {};
        EnginePrompts::ScriptDialogRequest request;
        request.kind = kind;
        request.site = origin.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                       | QUrl::RemoveUserInfo | QUrl::StripTrailingSlash);
        request.message = message;
        request.defaultText = defaultText;
        // A copy: the engine may go while the question is open, and with it the handler.
        const DialogHandler handler = m_dialogs;
        return handler(request);
    }

    NavigationObserver m_observer;
    DialogHandler m_dialogs;
};

// The view tells its engine before it shows the engine's standard menu.
class View : public QWebEngineView {
public:
    View(QWidget* parent, std::function<void()> menuShown) : QWebEngineView(parent), m_menuShown(std::move(menuShown)) {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        m_menuShown();
        QWebEngineView::contextMenuEvent(event);
    }

private:
    std::function<void()> m_menuShown;
};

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

NewWindowRequest::Kind kindOf(QWebEngineNewWindowRequest::DestinationType destination)
{
    switch (destination) {
    case QWebEngineNewWindowRequest::InNewTab:
        return NewWindowRequest::Kind::Tab;
    case QWebEngineNewWindowRequest::InNewBackgroundTab:
        return NewWindowRequest::Kind::BackgroundTab;
    case QWebEngineNewWindowRequest::InNewDialog:
        return NewWindowRequest::Kind::Dialog;
    case QWebEngineNewWindowRequest::InNewWindow:
        break;
    }
    return NewWindowRequest::Kind::Window;
}

QString fileNameFor(const QString& title)
{
    QString name = title.trimmed();
    for (QChar& c : name)
        if (c == '/' || c == '\\' || c == ':' || c.category() == QChar::Other_Control)
            c = '_';
    if (name.isEmpty() || name.startsWith('.'))
        name.prepend("page");
    return name.left(120) + ".html";
}

} // namespace

WebEngineView::WebEngineView(EngineProfile& profile, QWidget* parent) : Engine(parent), m_profile(profile)
{
    m_view = new View(this, [this] { emit contextMenuShown(); });
    m_page = new Page(profile.profile(), m_view, [this](const QUrl& url, int type, bool isMainFrame) {
        return onNavigationRequest(url, type, isMainFrame);
    });
    m_view->setPage(m_page);
    m_dialogs = std::make_unique<ScriptDialogBridge>(profile, m_page, this, m_view);
    static_cast<Page*>(m_page)->setDialogHandler([this](const EnginePrompts::ScriptDialogRequest& request) {
        return onScriptDialog(request);
    });

    // The view, or the notice of a stopped renderer in its place.
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_view);
    setFocusProxy(m_view);

    connect(m_page, &QWebEnginePage::titleChanged, this, &Engine::titleChanged);
    connect(m_page, &QWebEnginePage::iconChanged, this, &Engine::iconChanged);
    connect(m_page, &QWebEnginePage::linkHovered, this, &Engine::statusTextChanged);
    connect(m_page, &QWebEnginePage::loadingChanged, this, &WebEngineView::onLoadingChanged);
    connect(m_page, &QWebEnginePage::loadProgress, this, [this](int progress) {
        if (m_loading)
            emit progressChanged(qBound(1, progress, 100), 100);
    });
    connect(m_page, &QWebEnginePage::urlChanged, this, &WebEngineView::onUrlChanged);
    connect(m_page, &QWebEnginePage::newWindowRequested, this, &WebEngineView::onNewWindowRequested);
    connect(m_page, &QWebEnginePage::geometryChangeRequested, this, &WebEngineView::onGeometryChangeRequested);
    connect(m_page, &QWebEnginePage::windowCloseRequested, this, &Engine::closeQuery);
    connect(m_page, &QWebEnginePage::certificateError, this, &WebEngineView::onCertificateError);
    connect(m_page, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator) { onAuthenticationRequired(url, authenticator, false, {}); });
    connect(m_page, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator, const QString& proxyHost) {
                onAuthenticationRequired(url, authenticator, true, proxyHost);
            });
    connect(m_page, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, QWebEnginePage::Feature feature) { onFeaturePermissionRequested(origin, int(feature)); });
    connect(m_page, &QWebEnginePage::fullScreenRequested, this,
            [this](QWebEngineFullScreenRequest request) { onFullScreenRequested(request); });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) { onRenderProcessTerminated(int(status)); });
    connect(m_view, &QWebEngineView::printFinished, this, [this] { m_printing = false; });
    // A page opened only for a download (its first navigation became the download, nothing
    // else was ever shown in it) has nothing to show once the download runs: it asks to close.
    connect(&profile.downloads(), &EngineDownloads::startedFor, this, [this](QWebEnginePage* page) {
        if (page != m_page)
            return;
        const QList<QWebEngineHistoryItem> items = m_page->history()->items();
        const bool shownSomething = std::any_of(items.cbegin(), items.cend(), [](const QWebEngineHistoryItem& item) {
            return !item.url().isEmpty() && item.url() != QUrl(QStringLiteral("about:blank"));
        });
        if (!shownSomething)
            QMetaObject::invokeMethod(this, [this] { emit closeQuery(); }, Qt::QueuedConnection);
    });
}

WebEngineView::~WebEngineView()
{
    // The page still reports while it goes; this engine must not hear it half destroyed.
    m_page->disconnect(this);
    m_view->disconnect(this);
    auto* page = static_cast<Page*>(m_page);
    page->setDialogHandler({});
    // The page goes back into its view before the view goes.
    m_fullScreen.reset();
    if (m_dialogs->waiting()) {
        // A script dialog of this page is still on the stack: the engine returns into the page
        // once it ends, so the page goes only after that, from the event loop.
        page->setParent(nullptr);
        page->deleteLater();
    }
    delete m_view;
}

// Navigation ----------------------------------------------------------------------------------

void WebEngineView::navigate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    // An existing file (a relative path from the command line included) opens as a file;
    // anything else without a scheme is a web address, "127.0.0.1:8080/page.html" too.
    const QUrl url = QUrl::fromUserInput(trimmed, QDir::currentPath());
    // A typed link for another program; one letter is a drive, not a scheme.
    if (url.isValid() && url.scheme().size() > 1 && !IsEngineScheme(url.scheme())) {
        QMetaObject::invokeMethod(this, [this, url] { openWithSystem(url); }, Qt::QueuedConnection);
        return;
    }
    m_page->load(url);
}

void WebEngineView::goBack()
{
    m_page->triggerAction(QWebEnginePage::Back);
}

void WebEngineView::goForward()
{
    m_page->triggerAction(QWebEnginePage::Forward);
}

void WebEngineView::goHome()
{
    navigate(m_profile.homePage());
}

void WebEngineView::refresh()
{
    m_page->triggerAction(QWebEnginePage::Reload);
}

void WebEngineView::refreshBypassingCache()
{
    m_page->triggerAction(QWebEnginePage::ReloadAndBypassCache);
}

void WebEngineView::stop()
{
    m_page->triggerAction(QWebEnginePage::Stop);
}

void WebEngineView::travel(int offset)
{
    QWebEngineHistory* history = m_page->history();
    const int index = history->currentItemIndex() + offset;
    if (offset != 0 && index >= 0 && index < history->count())
        history->goToItem(history->itemAt(index));
}

void WebEngineView::loadBlank()
{
    m_page->load(QUrl(QStringLiteral("about:blank")));
}

// State ---------------------------------------------------------------------------------------

QString WebEngineView::locationUrl() const
{
    // The empty document a pop-up starts with has no address of its own in Qt.
    const QString url = m_page->url().toString();
    return url.isEmpty() ? m_lastCompleted : url;
}

QString WebEngineView::locationName() const
{
    return m_page->title();
}

namespace {
QString titleOf(const QWebEngineHistoryItem& item)
{
    return item.title().isEmpty() ? item.url().toString() : item.title();
}
} // namespace

QStringList WebEngineView::backTitles() const
{
    QWebEngineHistory* history = m_page->history();
    QStringList titles;
    for (int i = history->currentItemIndex() - 1; i >= 0; --i)
        titles << titleOf(history->itemAt(i));
    return titles;
}

QStringList WebEngineView::forwardTitles() const
{
    QWebEngineHistory* history = m_page->history();
    QStringList titles;
    for (int i = history->currentItemIndex() + 1; i < history->count(); ++i)
        titles << titleOf(history->itemAt(i));
    return titles;
}

int WebEngineView::secureLockState(const QUrl& url, bool errorPage, bool certificateFailed)
{
    if (url.scheme().compare("https", Qt::CaseInsensitive) != 0 || errorPage || certificateFailed)
        return 0;
    return 6;
}

// Engine signals ------------------------------------------------------------------------------

bool WebEngineView::onNavigationRequest(const QUrl& url, int type, bool isMainFrame)
{
    if (url.scheme() == QLatin1String(kGoOnScheme)) {
        if (!m_goOnToken.isEmpty() && url.path() == m_goOnToken)
            QMetaObject::invokeMethod(this, &WebEngineView::goOnToCertificateSite, Qt::QueuedConnection);
        return false;
    }
    if (!IsEngineScheme(url.scheme())) {
        QMetaObject::invokeMethod(this, [this, url] { openWithSystem(url); }, Qt::QueuedConnection);
        return false;
    }
    // The script dialogs' channel is for requests of the page's script, never a document.
    if (IsScriptDialogScheme(url.scheme()))
        return false;
    if (!isMainFrame)
        return true;
    // A new document of its own: its dialogs count afresh (the load's start may come after
    // its first scripts ran).
    m_dialogs->newDocument();
    m_announced = true;
    // A server's redirect and a reload are parts of a navigation already announced.
    if (type == QWebEnginePage::NavigationTypeRedirect || type == QWebEnginePage::NavigationTypeReload)
        return true;
    emit beforeNavigate(url.toString());
    return true;
}

void WebEngineView::onLoadingChanged(const QWebEngineLoadingInfo& info)
{
    // A link for another program starts and stops a load that never was one of the page.
    if (!IsEngineScheme(info.url().scheme()))
        return;
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        m_dialogs->newDocument();
        showStopped(false);
        m_certificateProblems.clear();
        m_goOnToken.clear();
        m_loading = true;
        m_hasDocument = true;
        if (!m_announced)
            emit beforeNavigate(info.url().toString());
        m_announced = false;
        emit downloadBegin();
        return;
    }

    m_loading = false;
    const QUrl url = info.url();
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && !url.isEmpty()
        && url.toString() != m_lastCompleted) {
        m_lastCompleted = url.toString();
        emit navigateComplete(m_lastCompleted);
    }
    emit progressChanged(0, 100);
    reportCommandStates();
    if (info.status() != QWebEngineLoadingInfo::LoadStoppedStatus)
        setLockState(secureLockState(url, info.isErrorPage(), m_profile.hadCertificateError(url.host())));
    if (info.isErrorPage())
        showErrorPage(info);
    emit downloadComplete();
    emit documentComplete();
}

void WebEngineView::onUrlChanged(const QUrl& url)
{
    if (url.isEmpty())
        return;
    m_hasDocument = true;
    m_lastCompleted = url.toString();
    emit navigateComplete(m_lastCompleted);
    reportCommandStates();
    // An https address is judged when its load ends; anything else is not secure at once.
    if (url.scheme().compare("https", Qt::CaseInsensitive) != 0)
        setLockState(0);
}

void WebEngineView::reportCommandStates()
{
    QWebEngineHistory* history = m_page->history();
    emit commandStateChanged(1, history->canGoForward());
    emit commandStateChanged(2, history->canGoBack());
}

void WebEngineView::setLockState(int state)
{
    if (state == m_lockState)
        return;
    m_lockState = state;
    emit secureLockIconChanged(state);
}

// Questions, error pages, full screen and stopped renderers -----------------------------------

void WebEngineView::onCertificateError(const QWebEngineCertificateError& reported)
{
    QWebEngineCertificateError error = reported;
    const QString host = error.url().host();
    m_profile.noteCertificateError(host);
    const QByteArray digest = EngineDecisions::chainDigest(error.certificateChain());
    if (error.isOverridable() && !digest.isEmpty() && m_profile.decisions().certificateAllowed(host, digest)) {
        error.acceptCertificate();
        return;
    }
    m_certificateProblems.append({error.url(), digest,
                                  ErrorPages::certificateProblem(int(error.type()), error.description()),
                                  error.isOverridable() && !digest.isEmpty()});
    error.rejectCertificate();
}

void WebEngineView::showErrorPage(const QWebEngineLoadingInfo& info)
{
    const QUrl url = info.url();
    ErrorPages::Page page;
    if (info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain) {
        // The refusal of this address, else one for its host; without either there is nothing
        // the user could accept.
        const CertificateProblem* refused = nullptr;
        for (const CertificateProblem& problem : m_certificateProblems)
            if (problem.url == url || (!refused && problem.url.host() == url.host()))
                refused = &problem;
        m_shownCertificate = refused ? *refused
                                     : CertificateProblem{url, QByteArray(),
                                                          ErrorPages::certificateProblem(info.errorCode(), QString()), false};
        m_shownCertificate.url = url;
        QString link;
        if (m_shownCertificate.overridable) {
            const quint64 secret[2] = {QRandomGenerator::system()->generate64(), QRandomGenerator::system()->generate64()};
            m_goOnToken = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(secret), sizeof secret).toHex());
            link = QStringLiteral("%1:%2").arg(QLatin1String(kGoOnScheme), m_goOnToken);
        }
        page = ErrorPages::certificate(url, m_shownCertificate.text, link);
    } else if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
        page = ErrorPages::serverError(url, info.errorCode());
    } else {
        page = ErrorPages::unreachable(url, info.errorCode(), info.errorString());
    }
    // The engine's error document of this entry becomes the program's page.
    m_page->runJavaScript(ErrorPages::replaceDocumentScript(page), QWebEngineScript::ApplicationWorld);
}

void WebEngineView::goOnToCertificateSite()
{
    EnginePrompts* prompts = m_profile.prompts();
    if (m_goOnToken.isEmpty() || m_askingGoOn || !prompts)
        return;
    const CertificateProblem problem = m_shownCertificate;
    const QString token = m_goOnToken;
    QPointer<WebEngineView> self(this);
    m_askingGoOn = true;
    const bool goOn = prompts->askCertificateException(this, problem.url.host(), problem.text);
    if (!self)
        return;
    m_askingGoOn = false;
    // Only for the page still showing that certificate.
    if (!goOn || m_goOnToken != token)
        return;
    m_goOnToken.clear();
    m_profile.decisions().allowCertificate(problem.url.host(), problem.chainDigest);
    if (m_page->url() == problem.url)
        m_page->triggerAction(QWebEnginePage::Reload);
    else
        m_page->load(problem.url);
}

void WebEngineView::onAuthenticationRequired(const QUrl& url, QAuthenticator* authenticator, bool proxy,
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
    request.secure = !request.proxy && url.scheme().compare("https", Qt::CaseInsensitive) == 0;
    QPointer<WebEngineView> self(this);
    const std::optional<EnginePrompts::SignIn> answer = prompts->askSignIn(this, request);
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

EnginePrompts::ScriptDialogAnswer WebEngineView::onScriptDialog(const EnginePrompts::ScriptDialogRequest& request)
{
    return m_dialogs->askWaiting(request);
}

void WebEngineView::onFeaturePermissionRequested(const QUrl& origin, int feature)
{
    const auto asked = QWebEnginePage::Feature(feature);
    const QString key = origin.toString(QUrl::RemovePath | QUrl::StripTrailingSlash);
    std::optional<bool> allowed = m_profile.decisions().permission(key, feature);
    if (!allowed) {
        EnginePrompts* prompts = m_profile.prompts();
        if (!prompts) {
            m_page->setFeaturePermission(origin, asked, QWebEnginePage::PermissionDeniedByUser);
            return;
        }
        QPointer<WebEngineView> self(this);
        const bool answer = prompts->askPermission(this, SiteName(origin), permissionOf(asked));
        if (!self)
            return;
        m_profile.decisions().setPermission(key, feature, answer);
        allowed = answer;
    }
    m_page->setFeaturePermission(origin, asked,
                                 *allowed ? QWebEnginePage::PermissionGrantedByUser : QWebEnginePage::PermissionDeniedByUser);
}

void WebEngineView::openWithSystem(const QUrl& url)
{
    // The page may go while the question is open; the profile stays.
    EngineProfile& profile = m_profile;
    ShellOpener* shell = profile.shell();
    EnginePrompts* prompts = profile.prompts();
    if (!shell)
        return;
    const QString scheme = url.scheme().toLower();
    if (!profile.decisions().schemeAllowed(scheme)) {
        if (!prompts)
            return;
        const EnginePrompts::SchemeAnswer answer = prompts->askOpenWithSystem(this, url, true);
        if (answer == EnginePrompts::SchemeAnswer::Refuse)
            return;
        if (answer == EnginePrompts::SchemeAnswer::AlwaysOpen)
            profile.decisions().allowScheme(scheme);
    }
    shell->open(url);
}

void WebEngineView::onFullScreenRequested(QWebEngineFullScreenRequest& request)
{
    // A request that is not accepted is refused when it goes.
    if (request.toggleOn()) {
        if (m_fullScreen)
            return;
        request.accept();
        m_fullScreen = std::make_unique<EngineFullScreen>(m_page, m_view);
    } else {
        if (!m_fullScreen)
            return;
        request.accept();
        m_fullScreen.reset();
    }
}

void WebEngineView::onRenderProcessTerminated(int status)
{
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    m_fullScreen.reset();
    if (m_loading) {
        m_loading = false;
        m_announced = false;
        emit progressChanged(0, 100);
        emit downloadComplete();
        emit documentComplete();
    }
    showStopped(true);
}

void WebEngineView::showStopped(bool stopped)
{
    if (stopped == m_stopped)
        return;
    m_stopped = stopped;
    if (stopped && !m_stoppedNotice) {
        m_stoppedNotice = new StoppedNotice(this);
        connect(m_stoppedNotice, &StoppedNotice::refreshClicked, this, &WebEngineView::refresh);
        m_stack->addWidget(m_stoppedNotice);
    }
    m_stack->setCurrentWidget(stopped ? static_cast<QWidget*>(m_stoppedNotice) : m_view);
    // Back to the view: it is hidden again when another page covers it.
    if (!stopped && covered())
        setCovered(true);
}

// New windows and window requests -------------------------------------------------------------

void WebEngineView::onNewWindowRequested(QWebEngineNewWindowRequest& request)
{
    NewWindowRequest asked;
    asked.kind = kindOf(request.destination());
    // The engine's name for a window opened without a usable address.
    asked.url = request.requestedUrl() == QUrl(QStringLiteral("about:blank#blocked")) ? QUrl() : request.requestedUrl();
    asked.geometry = request.requestedGeometry();
    asked.userInitiated = request.isUserInitiated();

    auto* target = qobject_cast<WebEngineView*>(requestNewWindow(asked));
    // Not taking the request refuses it: the engine drops the new page.
    if (!target || target == this)
        return;
    target->adoptNewWindow(request);
}

void WebEngineView::adoptNewWindow(QWebEngineNewWindowRequest& request)
{
    m_adopting = true;
    request.openIn(m_page);
    m_adopting = false;
    // A part the script did not give is 0 in the request.
    const QRect asked = request.requestedGeometry();
    if (asked.x() != 0)
        emit windowSetLeft(asked.x());
    if (asked.y() != 0)
        emit windowSetTop(asked.y());
    if (asked.width() > 0)
        emit windowSetWidth(asked.width());
    if (asked.height() > 0)
        emit windowSetHeight(asked.height());
}

void WebEngineView::onGeometryChangeRequested(const QRect& geometry)
{
    if (m_adopting)
        return;
    // The page asks for a whole window rectangle, filling in what it does not change from the
    // window it believes it is in: the top-level window of this view.
    const QRect current = window()->frameGeometry();
    if (geometry.x() != current.x())
        emit windowSetLeft(geometry.x());
    if (geometry.y() != current.y())
        emit windowSetTop(geometry.y());
    if (geometry.width() != current.width())
        emit windowSetWidth(geometry.width());
    if (geometry.height() != current.height())
        emit windowSetHeight(geometry.height());
}

// Document commands ---------------------------------------------------------------------------

void WebEngineView::edit(EditCommand command)
{
    switch (command) {
    case EditCommand::Cut:
        m_page->triggerAction(QWebEnginePage::Cut);
        break;
    case EditCommand::Copy:
        m_page->triggerAction(QWebEnginePage::Copy);
        break;
    case EditCommand::Paste:
        m_page->triggerAction(QWebEnginePage::Paste);
        break;
    case EditCommand::SelectAll:
        m_page->triggerAction(QWebEnginePage::SelectAll);
        break;
    }
}

void WebEngineView::saveAs()
{
    const QString suggested = QDir::home().filePath(fileNameFor(locationName()));
    const QString path = QFileDialog::getSaveFileName(this, tr("Save As"), suggested,
                                                      tr("Web page, complete (*.html *.htm);;All files (*)"));
    if (!path.isEmpty())
        m_page->save(path, QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
}

QPrinter& WebEngineView::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageOrientation(QPageLayout::Portrait);
        m_printer->setPageMargins(QMarginsF(0.75, 0.75, 0.75, 0.75), QPageLayout::Inch);
    }
    return *m_printer;
}

void WebEngineView::print(bool withDialog)
{
    // The engine prints one document at a time and needs the printer until it is done.
    if (m_printing)
        return;
    if (withDialog) {
        QPrintDialog dialog(&printer(), this);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    m_printing = true;
    m_view->print(&printer());
}

void WebEngineView::pageSetup()
{
    QPageSetupDialog dialog(&printer(), this);
    dialog.exec();
}

void WebEngineView::printPreview()
{
    if (m_printing)
        return;
    QPrintPreviewDialog preview(&printer(), this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        // The preview wants its pages painted before this returns; the engine prints
        // asynchronously, so wait for it here.
        QEventLoop loop;
        connect(m_view, &QWebEngineView::printFinished, &loop, &QEventLoop::quit);
        m_printing = true;
        m_view->print(target);
        loop.exec();
    });
    preview.exec();
}

void WebEngineView::properties()
{
    QPointer<WebEngineView> self(this);
    const QString title = locationName();
    const QString address = locationUrl();
    m_page->toHtml([self, title, address](const QString& html) {
        if (!self)
            return;
        auto* box = new QMessageBox(QMessageBox::Information, tr("Properties"),
                                    tr("Title: %1\nAddress: %2\nSize: %3 bytes")
                                        .arg(title, address)
                                        .arg(html.toUtf8().size()),
                                    QMessageBox::Ok, self);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
}

void WebEngineView::find()
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, tr("Find"), tr("Find what:"), QLineEdit::Normal, m_lastFind, &ok);
    if (!ok)
        return;
    m_lastFind = text;
    m_page->findText(text);
}

void WebEngineView::activateDocument()
{
    QWidget* target = m_view->focusProxy() ? m_view->focusProxy() : m_view;
    target->setFocus(Qt::OtherFocusReason);
}

// Text size and encoding -----------------------------------------------------------------------

namespace {
constexpr double kZoomFactors[] = {0.7, 0.85, 1.0, 1.2, 1.5};
// Documents larger than this cannot be handed back to the engine as content.
constexpr qsizetype kMaxRedecodeBytes = 1500 * 1024;
}  // namespace

int WebEngineView::zoomLevel() const
{
    // The page's, not the view's: in full screen the page sits in another view.
    const double factor = m_page->zoomFactor();
    int best = 2;
    for (int level = 0; level < 5; ++level)
        if (qAbs(kZoomFactors[level] - factor) < qAbs(kZoomFactors[best] - factor))
            best = level;
    return best;
}

void WebEngineView::setZoomLevel(int level)
{
    Engine::setZoomLevel(level);
    m_page->setZoomFactor(kZoomFactors[qBound(0, level, 4)]);
}

void WebEngineView::reloadWithCharset(const QString& charset)
{
    Engine::reloadWithCharset(charset);
    const QUrl url = m_page->url();
    // The bytes as the server sent them: a request for the same address, answered from the
    // cache, read as one byte per character.
    static const QString fetch = QStringLiteral(
        "(function() { try { var x = new XMLHttpRequest(); x.open('GET', location.href, false);"
        " x.overrideMimeType('text/plain; charset=x-user-defined'); x.send(null);"
        " if (x.status && x.status !== 200) return null; var t = x.responseText, s = '';"
        " for (var i = 0; i < t.length; i += 4096) {"
        "  var c = []; for (var j = i; j < Math.min(t.length, i + 4096); ++j) c.push(t.charCodeAt(j) & 0xff);"
        "  s += String.fromCharCode.apply(null, c); }"
        " return btoa(s); } catch (e) { return null; } })()");
    QPointer<WebEngineView> self(this);
    m_page->runJavaScript(fetch, QWebEngineScript::ApplicationWorld, [self, charset, url](const QVariant& result) {
        if (!self || self->m_page->url() != url)
            return;
        const QByteArray bytes = QByteArray::fromBase64(result.toString().toLatin1());
        if (result.isNull() || bytes.size() > kMaxRedecodeBytes) {
            self->m_page->settings()->setDefaultTextEncoding(charset);
            self->m_page->triggerAction(QWebEnginePage::ReloadAndBypassCache);
            return;
        }
        self->m_page->setContent(bytes, QStringLiteral("text/html;charset=") + charset, url);
    });
}

void WebEngineView::setCovered(bool covered)
{
    Engine::setCovered(covered);
    // A stopped page shows its notice; its view stays hidden until the page loads again.
    if (m_stopped)
        return;
    // A hidden view gives its drawing surfaces back; a covered page never holds the focus.
    if (covered && m_view->hasFocus())
        return;
    m_view->setVisible(!covered);
}
