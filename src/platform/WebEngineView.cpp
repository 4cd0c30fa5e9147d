#include "platform/WebEngineView.h"

#include "platform/CertificateErrors.h"
#include "platform/DownloadControl.h"
#include "platform/EngineCharsetReload.h"
#include "platform/EngineDownloads.h"
#include "platform/EngineErrorPages.h"
#include "platform/EngineFindBar.h"
#include "platform/EngineFullScreen.h"
#include "platform/EnginePrinting.h"
#include "platform/EngineProfile.h"
#include "platform/ProxyRouting.h"
#include "platform/EnginePrompts.h"
#include "platform/EngineQuestions.h"
#include "platform/FileDialogs.h"
#include "platform/OfflineFilter.h"
#include "platform/PageLifecycle.h"
#include "platform/ScriptDialogBridge.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineFindTextResult>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>

namespace {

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
    // The page may outlive this engine (a print the engine still works on): then it loads nothing.
    m_page = new Page(profile.profile(), m_view, [self = QPointer<WebEngineView>(this)](const QUrl& url, int type, bool isMainFrame) {
        return self && self->onNavigationRequest(url, type, isMainFrame);
    });
    m_view->setPage(m_page);
    m_requestFilter = new PageRequestFilter(m_page);
    m_lifecycle = new PageLifecycle(m_page);
    m_dialogs = std::make_unique<ScriptDialogBridge>(profile, m_page, this, m_view);
    static_cast<Page*>(m_page)->setDialogHandler([this](const EnginePrompts::ScriptDialogRequest& request) {
        return onScriptDialog(request);
    });

    // The view, or the notice of a stopped renderer in its place; the find bar below them once
    // it is first used (most pages never use it, and a restore makes many pages at once).
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_stack = new QStackedLayout;
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_view);
    m_column->addLayout(m_stack, 1);
    setFocusProxy(m_view);

    m_certificates = std::make_unique<CertificateErrors>(profile, m_page, this);
    m_questions = std::make_unique<EngineQuestions>(profile, m_page, this);
    m_printing = std::make_unique<EnginePrinting>(m_view);

    // Each report goes through `held`: an engine started ahead of its page window tells them
    // once the window has taken it.
    connect(m_page, &QWebEnginePage::titleChanged, this,
            held<QString>([this](const QString& title) { emit titleChanged(title); }));
    connect(m_page, &QWebEnginePage::iconChanged, this, held<QIcon>([this](const QIcon& icon) { emit iconChanged(icon); }));
    connect(m_page, &QWebEnginePage::linkHovered, this,
            held<QString>([this](const QString& text) { emit statusTextChanged(text); }));
    connect(m_page, &QWebEnginePage::loadingChanged, this,
            held<QWebEngineLoadingInfo>([this](const QWebEngineLoadingInfo& info) { onLoadingChanged(info); }));
    connect(m_page, &QWebEnginePage::loadProgress, this, held<int>([this](int progress) {
        if (m_loading)
            emit progressChanged(qBound(1, progress, 100), 100);
    }));
    connect(m_page, &QWebEnginePage::urlChanged, this, held<QUrl>([this](const QUrl& url) { onUrlChanged(url); }));
    connect(m_page, &QWebEnginePage::newWindowRequested, this, &WebEngineView::onNewWindowRequested);
    connect(m_page, &QWebEnginePage::geometryChangeRequested, this,
            held<QRect>([this](const QRect& geometry) { onGeometryChangeRequested(geometry); }));
    connect(m_page, &QWebEnginePage::windowCloseRequested, this, held<>([this] { emit closeQuery(); }));
    connect(m_page, &QWebEnginePage::fullScreenRequested, this,
            [this](QWebEngineFullScreenRequest request) { onFullScreenRequested(request); });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            held<QWebEnginePage::RenderProcessTerminationStatus, int>(
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int) { onRenderProcessTerminated(int(status)); }));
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
    m_questions.reset();
    m_certificates.reset();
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
    if (m_printing->busy()) {
        m_printing.release()->deleteWithView();
        return;
    }
    m_printing.reset();
    delete m_view;
}

// Navigation ----------------------------------------------------------------------------------

std::optional<QUrl> WebEngineView::engineUrl(const QString& trimmed) const
{
    // An existing file (a relative path from the command line included) opens as a file;
    // anything else without a scheme is a web address, "127.0.0.1:8080/page.html" too.
    const QUrl url = QUrl::fromUserInput(trimmed, QDir::currentPath());
    // A typed link for another program; one letter is a drive, not a scheme.
    if (url.isValid() && url.scheme().size() > 1 && !IsEngineScheme(url.scheme()))
        return std::nullopt;
    return url;
}

void WebEngineView::navigate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    if (m_startedAhead) {
        // The page window takes the engine it started ahead for this very text: the load runs.
        const bool same = *m_startedAhead == trimmed;
        m_startedAhead.reset();
        releaseHeld();
        if (same)
            return;
    }
    const std::optional<QUrl> url = engineUrl(trimmed);
    if (!url) {
        EngineQuestions* questions = m_questions.get();
        const QUrl link = QUrl::fromUserInput(trimmed, QDir::currentPath());
        QMetaObject::invokeMethod(questions, [questions, link] { questions->openWithSystem(link); }, Qt::QueuedConnection);
        return;
    }
    // Right after a proxy change the engine would send this load the old way.
    EngineProxyRouting::whenSettled(m_page, [page = m_page, address = *url] { page->load(address); });
}

WebEngineView* WebEngineView::startedAhead(EngineProfile& profile, const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return nullptr;
    auto* engine = new WebEngineView(profile);
    const std::optional<QUrl> url = engine->engineUrl(trimmed);
    if (!url) {
        delete engine;
        return nullptr;
    }
    engine->m_holding = true;
    engine->m_startedAhead = trimmed;
    engine->m_page->load(*url);
    return engine;
}

void WebEngineView::waitForLoad(int msecs)
{
    if (!m_startedAhead)
        return;
    QEventLoop wait;
    QTimer::singleShot(msecs, &wait, &QEventLoop::quit);
    connect(m_page, &QWebEnginePage::loadFinished, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

void WebEngineView::deliver(std::function<void()> event)
{
    if (m_holding)
        m_heldEvents.push_back(std::move(event));
    else
        event();
}

void WebEngineView::releaseHeld()
{
    if (!m_holding)
        return;
    // From the event loop: the window that navigates is still setting the page up.
    QMetaObject::invokeMethod(this, [this] {
        QPointer<WebEngineView> self(this);
        while (self && !m_heldEvents.empty()) {
            std::function<void()> event = std::move(m_heldEvents.front());
            m_heldEvents.erase(m_heldEvents.begin());
            event();
        }
        if (self)
            m_holding = false;
    }, Qt::QueuedConnection);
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
    if (m_startedAhead) {
        m_startedAhead.reset();
        releaseHeld();
    }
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
    if (m_startedAhead) {
        m_startedAhead.reset();
        releaseHeld();
    }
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
    if (m_certificates->takeNavigation(url))
        return false;
    if (!IsEngineScheme(url.scheme())) {
        EngineQuestions* questions = m_questions.get();
        QMetaObject::invokeMethod(questions, [questions, url] { questions->openWithSystem(url); }, Qt::QueuedConnection);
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
    const QString address = url.toString();
    deliver([this, address] { emit beforeNavigate(address); });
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

// Error pages, script dialogs, full screen and stopped renderers --------------------------------

void WebEngineView::showErrorPage(const QWebEngineLoadingInfo& info)
{
    const QUrl url = info.url();
    ErrorPages::Page page;
    if (info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain) {
        page = m_certificates->errorPage(url, info.errorCode());
    } else if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
        page = ErrorPages::serverError(url, info.errorCode());
    } else if (m_profile.workingOffline() && IsNetworkScheme(url.scheme())) {
        page = ErrorPages::offline(url);
    } else {
        page = ErrorPages::unreachable(url, info.errorCode(), info.errorString());
    }
    // The engine's error document of this entry becomes the program's page.
    m_page->runJavaScript(ErrorPages::replaceDocumentScript(page), QWebEngineScript::ApplicationWorld);
}

EnginePrompts::ScriptDialogAnswer WebEngineView::onScriptDialog(const EnginePrompts::ScriptDialogRequest& request)
{
    return m_dialogs->askWaiting(request);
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
    FileDialogs* dialogs = m_profile.fileDialogs();
    if (!dialogs)
        return;
    const QString suggested = QDir::home().filePath(fileNameFor(locationName()));
    QPointer<WebEngineView> self(this);
    const QString path =
        dialogs->saveFile(this, tr("Save As"), suggested, tr("Web page, complete (*.html *.htm);;All files (*)"));
    if (self && !path.isEmpty())
        m_page->save(path, QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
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
    QPointer<WebEngineView> self(this);
    EnginePrompts::PageProperties properties{locationName(), locationUrl(), 0};
    m_page->toHtml([self, properties](const QString& html) mutable {
        EnginePrompts* prompts = self ? self->m_profile.prompts() : nullptr;
        if (!prompts)
            return;
        properties.bytes = html.toUtf8().size();
        prompts->showProperties(self, properties);
    });
}

EngineFindBar* WebEngineView::findBar()
{
    if (!m_findBar) {
        m_findBar = new EngineFindBar(m_page, this);
        m_column->addWidget(m_findBar);
        connect(m_findBar, &EngineFindBar::closed, this, [this] { m_view->setFocus(Qt::OtherFocusReason); });
    }
    return m_findBar;
}

void WebEngineView::find()
{
    findBar()->open();
}

void WebEngineView::findText(const QString& text, int flags, FindCallback done)
{
    QWebEnginePage::FindFlags options;
    if (flags & FindBackward)
        options |= QWebEnginePage::FindBackward;
    if (flags & FindCaseSensitively)
        options |= QWebEnginePage::FindCaseSensitively;
    m_page->findText(text, options, [done = std::move(done)](const QWebEngineFindTextResult& result) {
        if (done)
            done(FindResult{result.numberOfMatches(), result.activeMatch()});
    });
}

void WebEngineView::runShellScript(const QString& script, ScriptCallback done)
{
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [done = std::move(done)](const QVariant& value) {
        if (done)
            done(value);
    });
}

void WebEngineView::activateDocument()
{
    QWidget* target = m_view->focusProxy() ? m_view->focusProxy() : m_view;
    target->setFocus(Qt::OtherFocusReason);
}

// Text size and encoding -----------------------------------------------------------------------

namespace {
constexpr double kZoomFactors[] = {0.7, 0.85, 1.0, 1.2, 1.5};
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
    if (m_stopped)
        return;
    // A hidden view gives its drawing surfaces back; a covered page never holds the focus.
    if (covered && m_view->hasFocus())
        return;
    m_view->setVisible(!covered);
}
