#include "platform/WebEngineView.h"

#include "platform/CertificateErrors.h"
#include "platform/DownloadControl.h"
#include "platform/EngineCharsetReload.h"
#include "platform/EngineDownloadOnlyPage.h"
#include "platform/EngineErrorPages.h"
#include "platform/EngineFailedLoad.h"
#include "platform/EngineFindBar.h"
#include "platform/EngineLinkRouting.h"
#include "platform/EnginePrinting.h"
#include "platform/EngineProfile.h"
#include "platform/EnginePrompts.h"
#include "platform/EngineQuestions.h"
#include "platform/EngineWebPage.h"
#include "platform/EngineWebView.h"
#include "platform/PageLifecycle.h"
#include "platform/ProxyRouting.h"
#include "platform/ScriptDialogBridge.h"

#include <QDir>
#include <QPointer>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>

WebEngineView::WebEngineView(EngineProfile& profile, QWidget* parent)
    : Engine(parent), m_profile(profile), m_ahead(this), m_windows(*this)
{
    m_view = new EngineWebView(this, [this] { emit contextMenuShown(); });
    // The page may outlive this engine (a print the engine still works on): then it loads nothing.
    m_page = new EngineWebPage(profile.profile(), m_view, [self = QPointer<WebEngineView>(this)](const QUrl& url, int type, bool isMainFrame) {
        return self && self->onNavigationRequest(url, type, isMainFrame);
    });
    m_view->setPage(m_page);
    m_document.emplace(profile, m_page);
    m_requestFilter = new PageRequestFilter(m_page);
    m_lifecycle = new PageLifecycle(m_page);
    m_dialogs = std::make_unique<ScriptDialogBridge>(profile, m_page, this, m_view);
    static_cast<EngineWebPage*>(m_page)->setDialogHandler([this](const EnginePrompts::ScriptDialogRequest& request) {
        return onScriptDialog(request);
    });

    m_surface.emplace(this, m_view, m_page);
    setFocusProxy(m_view);

    m_certificates = std::make_unique<CertificateErrors>(profile, m_page, this);
    m_questions = std::make_unique<EngineQuestions>(profile, m_page, this);
    m_printing = std::make_unique<EnginePrinting>(m_view);

    // Each report goes through `held`: an engine started ahead of its page window tells them
    // once the window has taken it.
    connect(m_page, &QWebEnginePage::titleChanged, this,
            m_ahead.held<QString>([this](const QString& title) { emit titleChanged(title); }));
    connect(m_page, &QWebEnginePage::iconChanged, this, m_ahead.held<QIcon>([this](const QIcon& icon) { emit iconChanged(icon); }));
    connect(m_page, &QWebEnginePage::linkHovered, this,
            m_ahead.held<QString>([this](const QString& text) { emit statusTextChanged(text); }));
    connect(m_page, &QWebEnginePage::loadingChanged, this,
            m_ahead.held<QWebEngineLoadingInfo>([this](const QWebEngineLoadingInfo& info) { onLoadingChanged(info); }));
    connect(m_page, &QWebEnginePage::loadProgress, this, m_ahead.held<int>([this](int progress) {
        if (m_loading)
            emit progressChanged(qBound(1, progress, 100), 100);
    }));
    connect(m_page, &QWebEnginePage::urlChanged, this, m_ahead.held<QUrl>([this](const QUrl& url) { onUrlChanged(url); }));
    connect(m_page, &QWebEnginePage::newWindowRequested, this, &WebEngineView::onNewWindowRequested);
    connect(m_page, &QWebEnginePage::geometryChangeRequested, this,
            m_ahead.held<QRect>([this](const QRect& geometry) { m_windows.geometryRequested(geometry); }));
    connect(m_page, &QWebEnginePage::windowCloseRequested, this, m_ahead.held<>([this] { emit closeQuery(); }));
    connect(m_page, &QWebEnginePage::fullScreenRequested, this,
            [this](QWebEngineFullScreenRequest request) { m_surface->onFullScreenRequested(request); });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            m_ahead.held<QWebEnginePage::RenderProcessTerminationStatus, int>(
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int) { onRenderProcessTerminated(int(status)); }));
    EngineDownloadOnlyPage::follow(this, m_page, profile.downloads());
}

WebEngineView::~WebEngineView()
{
    // The page still reports while it goes; this engine must not hear it half destroyed.
    m_page->disconnect(this);
    m_view->disconnect(this);
    m_questions.reset();
    m_certificates.reset();
    auto* page = static_cast<EngineWebPage*>(m_page);
    page->setDialogHandler({});
    // The page goes back into its view before the view goes.
    m_surface->leaveFullScreen();
    if (m_dialogs->waiting()) {
        // A script dialog of this page is still on the stack: the engine returns into the page
        // once it ends, so the page goes only after that, from the event loop.
        page->setParent(nullptr);
        page->deleteLater();
    }
    if (m_printing->busy()) {
        m_printing.release()->deleteWithView();
        return;
    }
    m_printing.reset();
    delete m_view;
}

// Navigation ----------------------------------------------------------------------------------

void WebEngineView::navigate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    // The page window takes the engine it started ahead for this very text: the load runs.
    if (m_ahead.take(trimmed))
        return;
    const std::optional<QUrl> url = EngineLinkRouting::engineUrl(trimmed);
    if (!url) {
        EngineLinkRouting::openWithSystem(m_questions.get(), QUrl::fromUserInput(trimmed, QDir::currentPath()));
        return;
    }
    // Right after a proxy change the engine would send this load the old way.
    EngineProxyRouting::whenSettled(m_page, [page = m_page, address = *url] { page->load(address); });
}

WebEngineView* WebEngineView::startedAhead(EngineProfile& profile, const QString& text, int downloadControl)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return nullptr;
    auto* engine = new WebEngineView(profile);
    const std::optional<QUrl> url = EngineLinkRouting::engineUrl(trimmed);
    if (!url) {
        delete engine;
        return nullptr;
    }
    engine->setDownloadControl(downloadControl);
    engine->m_ahead.start(trimmed);
    EngineProxyRouting::whenSettled(engine->m_page, [page = engine->m_page, address = *url] { page->load(address); });
    return engine;
}

void WebEngineView::waitForLoad(int msecs)
{
    m_ahead.waitForLoad(m_page, msecs);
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
    // Anything other than the text it started for ends the wait of an engine started ahead.
    m_ahead.end();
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
    m_ahead.end();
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

QStringList WebEngineView::backTitles() const
{
    return m_document->backTitles();
}

QStringList WebEngineView::forwardTitles() const
{
    return m_document->forwardTitles();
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
    if (!EngineLinkRouting::mayLoad(url, *m_certificates, m_questions.get()))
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
    const QString address = url.toString();
    m_ahead.deliver([this, address] { emit beforeNavigate(address); });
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
        m_certificates->loadStarted();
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
        EngineFailedLoad::showErrorPage(m_page, info, *m_certificates, m_profile);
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

// Script dialogs and stopped renderers ---------------------------------------------------------

EnginePrompts::ScriptDialogAnswer WebEngineView::onScriptDialog(const EnginePrompts::ScriptDialogRequest& request)
{
    return m_dialogs->askWaiting(request);
}

void WebEngineView::onRenderProcessTerminated(int status)
{
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    m_surface->leaveFullScreen();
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
    if (!m_surface->showStopped(stopped))
        return;
    // Back to the view: it is hidden again when another page covers it.
    if (!stopped && covered())
        setCovered(true);
}

// New windows and window requests -------------------------------------------------------------

void WebEngineView::onNewWindowRequested(QWebEngineNewWindowRequest& request)
{
    auto* target = qobject_cast<WebEngineView*>(requestNewWindow(EngineWindowRequests::asked(request)));
    // Not taking the request refuses it: the engine drops the new page.
    if (!target || target == this)
        return;
    target->m_windows.adopt(request, target->m_page);
}

// Host settings -------------------------------------------------------------------------------

void WebEngineView::setDownloadControl(int mask)
{
    m_downloadControl = mask;
    m_requestFilter->setMask(mask);
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, (mask & DLCTL_DLIMAGES) != 0);
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, (mask & DLCTL_NO_SCRIPTS) == 0);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled,
                           (mask & (DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS)) == 0);
    // Background sounds off: nothing the page plays is heard, a video's sound included.
    m_page->setAudioMuted((mask & DLCTL_BGSOUNDS) == 0);
}

// Document commands ---------------------------------------------------------------------------

void WebEngineView::edit(EditCommand command)
{
    m_document->edit(command);
}

void WebEngineView::saveAs()
{
    m_document->saveAs(this);
}

void WebEngineView::print(bool withDialog)
{
    m_printing->print(withDialog);
}

void WebEngineView::pageSetup()
{
    m_printing->pageSetup();
}

void WebEngineView::printPreview()
{
    m_printing->printPreview();
}

void WebEngineView::properties()
{
    m_document->properties(this);
}

EngineFindBar* WebEngineView::findBar()
{
    return m_surface->findBar();
}

void WebEngineView::find()
{
    findBar()->open();
}

void WebEngineView::findText(const QString& text, int flags, FindCallback done)
{
    m_document->findText(text, flags, std::move(done));
}

void WebEngineView::runShellScript(const QString& script, ScriptCallback done)
{
    m_document->runShellScript(script, std::move(done));
}

void WebEngineView::activateDocument()
{
    QWidget* target = m_view->focusProxy() ? m_view->focusProxy() : m_view;
    target->setFocus(Qt::OtherFocusReason);
}

// Text size and encoding -----------------------------------------------------------------------

int WebEngineView::zoomLevel() const
{
    return m_document->zoomLevel();
}

void WebEngineView::setZoomLevel(int level)
{
    Engine::setZoomLevel(level);
    m_document->setZoomLevel(level);
}

void WebEngineView::reloadWithCharset(const QString& charset)
{
    Engine::reloadWithCharset(charset);
    EngineCharsetReload::start(m_page, charset);
}

void WebEngineView::setDiscardWhenUnused(bool on)
{
    Engine::setDiscardWhenUnused(on);
    m_lifecycle->setEnabled(on);
}

void WebEngineView::setUnusedDelays(int freezeMs, int discardMs)
{
    m_lifecycle->setDelays(freezeMs, discardMs);
}

void WebEngineView::setCovered(bool covered)
{
    Engine::setCovered(covered);
    if (!covered)
        m_lifecycle->wake();
    // A stopped page shows its notice; its view stays hidden until the page loads again.
    if (m_surface->stopped())
        return;
    // A hidden view gives its drawing surfaces back; a covered page never holds the focus.
    if (covered && m_view->hasFocus())
        return;
    m_view->setVisible(!covered);
}
