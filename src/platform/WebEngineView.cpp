#include "platform/WebEngineView.h"

#include "platform/EngineProfile.h"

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
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

class Page : public QWebEnginePage {
public:
    using NavigationObserver = std::function<void(const QUrl&, int, bool)>;
    Page(QWebEngineProfile* profile, QObject* parent, NavigationObserver observer)
        : QWebEnginePage(profile, parent), m_observer(std::move(observer))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        m_observer(url, int(type), isMainFrame);
        return true;
    }

private:
    NavigationObserver m_observer;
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
    m_page = new Page(profile.profile(), m_view, [this](const QUrl& url, int type, bool isMainFrame) {
        onNavigationRequest(url, type, isMainFrame);
    });
    m_view->setPage(m_page);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);

    connect(m_page, &QWebEnginePage::titleChanged, this, &Engine::titleChanged);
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
    connect(m_page, &QWebEnginePage::certificateError, this, [this](const QWebEngineCertificateError& error) {
        m_profile.noteCertificateError(error.url().host());
    });
    connect(m_view, &QWebEngineView::printFinished, this, [this] { m_printing = false; });
}

WebEngineView::~WebEngineView()
{
    // The page still reports while it goes; this engine must not hear it half destroyed.
    m_page->disconnect(this);
    m_view->disconnect(this);
    delete m_view;
}

// Navigation ----------------------------------------------------------------------------------

void WebEngineView::navigate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    m_page->load(QUrl::fromUserInput(trimmed, QDir::currentPath(), QUrl::AssumeLocalFile));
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

void WebEngineView::onNavigationRequest(const QUrl& url, int type, bool isMainFrame)
{
    if (!isMainFrame)
        return;
    m_announced = true;
    // A server's redirect and a reload are parts of a navigation already announced.
    if (type == QWebEnginePage::NavigationTypeRedirect || type == QWebEnginePage::NavigationTypeReload)
        return;
    emit beforeNavigate(url.toString());
}

void WebEngineView::onLoadingChanged(const QWebEngineLoadingInfo& info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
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
    const double factor = m_view->zoomFactor();
    int best = 2;
    for (int level = 0; level < 5; ++level)
        if (qAbs(kZoomFactors[level] - factor) < qAbs(kZoomFactors[best] - factor))
            best = level;
    return best;
}

void WebEngineView::setZoomLevel(int level)
{
    Engine::setZoomLevel(level);
    m_view->setZoomFactor(kZoomFactors[qBound(0, level, 4)]);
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
    // A hidden view gives its drawing surfaces back; a covered page never holds the focus.
    if (covered && m_view->hasFocus())
        return;
    m_view->setVisible(!covered);
}
