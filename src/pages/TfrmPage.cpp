/*
 * Hosts one engine in a sub-window and carries it from creation to close. Handlers for the
 * engine's signals store the address, status, progress, lock state and history in the page and
 * bring its tab and the main window up to date. FormActivate shows the stored state again when the
 * page becomes the active one, so what arrived while it was behind others appears then. An address
 * is loaded at once by NavigatePage or kept until LoadIfWaiting. Bounds that scripts set on a new
 * window can be gathered until its first navigation applies them. Closing runs once, through
 * FormClose, from the close event or the destructor.
 */
#include "pages/TfrmPage.h"

#include "app/TextHelpers.h"
#include "app/Version.h"
#include "pages/MainWindowView.h"
#include "pages/PageArrangement.h"
#include "pages/PageImages.h"
#include "pages/PageManager.h"
#include "pages/StatusView.h"
#include "pages/TabButton.h"
#include "pages/TabStrip.h"
#include "pages/TravelMenus.h"
#include "platform/Engine.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

int ProgressIconIndex(int progress, int maximum)
{
    // Tested before the maximum, so zero progress gives the rest picture even when no maximum is
    // known.
    if (progress == 0)
        return 9;
    if (maximum <= 0)
        return 0;
    // Counts whole eighths of the maximum and adds 1: 50 of 100 gives 50000 / 12500 + 1 = 5. The
    // products are taken in long long because progress * 1000 leaves the int range a little above
    // two million.
    const long long step = (static_cast<long long>(progress) * 1000) / (static_cast<long long>(maximum) * 125) + 1;
    // Progress equal to the maximum gives 8 + 1 = 9, past the last eighth, and so yields picture
    // 0.
    return (step < 0 || step > 8) ? 0 : static_cast<int>(step);
}

int ProgressPercent(int progress, int maximum)
{
    // The fraction is cut off: 2 of 3 gives 66. Widening before the multiplication keeps large
    // values from overflowing.
    return maximum > 0 ? static_cast<int>(static_cast<long long>(progress) * 100 / maximum) : 0;
}

TfrmPage::TfrmPage(PageManager& manager, Engine* engine, QWidget* parent)
    : QMdiSubWindow(parent), m_manager(manager), m_wb(engine)
{
    setObjectName("TfrmPage");
    // An accepted close also deletes the page, so a plain pointer to it must not be kept beyond
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("about:blank"));
    setWindowIcon(PageDocumentIcon());

    m_pnlWB = new QWidget(this);
    m_pnlWB->setObjectName("pnlWB");
    auto* layout = new QVBoxLayout(m_pnlWB);
    layout->setContentsMargins(0, 0, 0, 0);
    // The engine becomes a child of the panel and is destroyed with the page. The panel's size
    // against the window's also gives the frame size that the script sizing handlers need.
    m_wb->setParent(m_pnlWB);
    m_wb->setObjectName("WB");
    layout->addWidget(m_wb);
    setWidget(m_pnlWB);

    m_refresh = new QTimer(this);
    m_refresh->setObjectName("tmrRefresh");

    // The tab, then the tabs laid out again.
    // The main caption follows the page when it becomes the active one, not before: a page made
    // behind the current one leaves the caption alone.
    m_tab = m_manager.tabStrip()->CreateTab(this);
    m_manager.tabStrip()->LayoutTabs();

    m_wb->setDownloadControl(m_manager.downloadControlFlags());
    m_wb->setFormsAutoComplete(m_manager.formsAutoComplete());
    m_wb->setDiscardWhenUnused(m_manager.discardUnusedPages());

    // Connected after the tab is made, because the title and progress handlers use m_tab without a
    // check.
    connect(m_wb, &Engine::titleChanged, this, &TfrmPage::WBTitleChange);
    connect(m_wb, &Engine::iconChanged, this, &TfrmPage::WBIconChange);
    connect(m_wb, &Engine::statusTextChanged, this, &TfrmPage::WBStatusTextChange);
    connect(m_wb, &Engine::progressChanged, this, &TfrmPage::WBProgressChange);
    connect(m_wb, &Engine::commandStateChanged, this, &TfrmPage::WBCommandStateChange);
    connect(m_wb, &Engine::documentComplete, this, &TfrmPage::WBDocumentComplete);
    connect(m_wb, &Engine::navigateComplete, this, &TfrmPage::WBNavigateComplete2);
    connect(m_wb, &Engine::beforeNavigate, this, &TfrmPage::WBBeforeNavigate2);
    connect(m_wb, &Engine::secureLockIconChanged, this, &TfrmPage::WBSetSecureLockIcon);
    connect(m_wb, &Engine::windowSetLeft, this, &TfrmPage::WBWindowSetLeft);
    connect(m_wb, &Engine::windowSetTop, this, &TfrmPage::WBWindowSetTop);
    connect(m_wb, &Engine::windowSetWidth, this, &TfrmPage::WBWindowSetWidth);
    connect(m_wb, &Engine::windowSetHeight, this, &TfrmPage::WBWindowSetHeight);
    connect(m_wb, &Engine::windowSetResizable, this, &TfrmPage::WBWindowSetResizable);
    connect(m_wb, &Engine::closeQuery, this, &TfrmPage::WBCloseQuery);
    connect(m_wb, &Engine::quit, this, &TfrmPage::WBCloseQuery);
    connect(m_wb, &Engine::downloadBegin, this, &TfrmPage::WBDownloadBegin);
    connect(m_wb, &Engine::contextMenuShown, this, [this] { m_manager.view().contextMenuShown(); });
}

TfrmPage::~TfrmPage()
{
    // A page deleted without a close event still runs its close here. An exception leaving a
    // destructor would end the program, so it is caught.
    try {
        if (!m_closed)
            FormClose();
        m_manager.pageDestroyed(this);
    } catch (...) {
    }
}

bool TfrmPage::IsPageClosing() const
{
    // The bulk-close flag counts for every page at once: while it is set, handlers that ask here
    // ignore their events.
    return m_closing || m_manager.bulkClose();
}

bool TfrmPage::isActive() const
{
    return m_manager.activePage() == this;
}

void TfrmPage::bringToFront()
{
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    raise();
}

// ---------------------------------------------------------------------------------------------

void TfrmPage::NavigatePage(const QString& text)
{
    if (text.isEmpty())
        return;
    // A navigation of its own replaces the one a page not shown yet was waiting for.
    m_waitingForShow = false;
    m_waitingText.clear();
    SetPageAddress(text);
    // Brings the frame in line with the maximised state; this can also show a page that was
    // hidden, see setFramed.
    setFramed(!m_maximised);
    m_wb->navigate(StripQuotes(text));
    m_manager.view().focusTopDock();
    emit addressTaken();
}

void TfrmPage::NavigateWhenShown(const QString& text)
{
    if (text.isEmpty())
        return;
    SetPageAddress(text);
    setFramed(!m_maximised);
    m_waitingText = text;
    m_waitingForShow = true;
    // The address stands for the title until the page's own is known.
    const QString title = WithoutDirectionControls(text);
    setWindowTitle(title);
    m_tab->setTitle(title);
    emit addressTaken();
}

void TfrmPage::LoadIfWaiting()
{
    if (!m_waitingForShow || IsPageClosing())
        return;
    // Flag and text are both taken before the engine is called, so a nested call cannot start the
    // same navigation twice.
    m_waitingForShow = false;
    m_wb->navigate(StripQuotes(std::exchange(m_waitingText, QString())));
}

void TfrmPage::SetPageAddress(const QString& address)
{
    m_address = address;
    // The address is stored in any case, but the address bar is left alone while the user is
    // typing in it. FormActivate shows the stored one later.
    if (isActive() && !m_manager.view().addressTyping())
        m_manager.view().showAddress(address.isEmpty() ? QStringLiteral("about:blank") : address);
}

void TfrmPage::SetPageIcon(int index)
{
    if (index == m_iconIndex)
        return;
    m_tab->setGlyph(PageImage(index));
    m_tab->update();
    m_iconIndex = index;
}

void TfrmPage::FormActivate()
{
    MainWindowView& view = m_manager.view();
    if (view.shuttingDown() || m_manager.lastActivated() == this)
        return;
    // Recorded before the steps below, so that an activation they cause for this same page returns
    // at the check above.
    m_manager.setLastActivated(this);
    LoadIfWaiting();
    raise();
    m_tab->setChecked(true);
    view.ShowSecurityLevel(m_lockState);
    if (!view.addressTyping())
        view.showAddress(m_address.isEmpty() ? QStringLiteral("about:blank") : m_address);
    // Only the percentage is kept for a page, hence the fixed maximum of 100.
    view.statusView().setProgress(m_progressPercent, 100);
    view.statusView().setStatusText(m_statusText);
    if (!IsPageClosing()) {
        m_manager.travelMenus().rebuildBack(m_backList);
        m_manager.travelMenus().rebuildForward(m_forwardList);
    }
    if (!m_wb->busy())
        SetPageIcon(9);
    m_wb->activateDocument();
    view.setMainCaption(windowTitle() + QStringLiteral(" - ") + QString::fromLatin1(kProductName));
    view.restartPageActiveTimer();
}

// ---------------------------------------------------------------------------------------------
// Engine events

void TfrmPage::WBTitleChange(const QString& title)
{
    if (IsPageClosing())
        return;
    // The title as every caption, tab and menu shows it.
    const QString text = WithoutDirectionControls(title);
    setWindowTitle(text);
    m_tab->setTitle(text);
    if (isActive())
        m_manager.view().setMainCaption(text + QStringLiteral(" - ") + QString::fromLatin1(kProductName));
}

void TfrmPage::WBIconChange(const QIcon& icon)
{
    if (IsPageClosing())
        return;
    setWindowIcon(icon.isNull() ? PageDocumentIcon() : icon);
}

void TfrmPage::WBStatusTextChange(const QString& text)
{
    if (IsPageClosing())
        return;
    m_statusText = QStringLiteral("  ") + ShortenForMenu(text, 0);
    if (isActive())
        m_manager.view().statusView().setStatusText(m_statusText);
}

void TfrmPage::WBProgressChange(int progress, int maximum)
{
    if (IsPageClosing())
        return;
    if (isActive()) {
        // The inner qMax keeps the upper bound from falling below the lower one when the maximum
        // is negative. 120 of 100 is shown as 100.
        m_manager.view().statusView().setProgress(qBound(0, progress, qMax(maximum, 0)), maximum);
    }
    SetPageIcon(ProgressIconIndex(progress, maximum));
    m_progressPercent = ProgressPercent(progress, maximum);
}

void TfrmPage::WBDocumentComplete()
{
    if (IsPageClosing())
        return;
    // A report that arrives while the engine is still busy leaves the picture and the percentage
    // as they are.
    if (!m_wb->busy()) {
        SetPageIcon(9);
        m_progressPercent = 0;
    }
}

void TfrmPage::WBNavigateComplete2(const QString& address)
{
    SetPageAddress(address);
    emit navigationCompleted();
}

void TfrmPage::WBBeforeNavigate2(const QString& address)
{
    // The rest applies to the first navigation of a page opened as a new window; the flag is
    // cleared below, so later navigations return here.
    if (!m_forNewWindow)
        return;
    if (m_manager.stopAutoPopup() && (address.isEmpty() || address == QLatin1String("about:blank")))
        m_manager.view().markUserAction();
    if (m_hiddenPlacement) {
        m_hiddenPlacement = false;
        // Applies the gathered bounds in two steps: top and size now, the left edge only after the
        // next page in z-order has been brought to the front.
        QRect target = geometry();
        target.moveTop(m_saved.top());
        target.setSize(m_saved.size());
        setGeometry(target);
        if (isActive() && m_manager.pageCount() >= 2) {
            const auto pages = m_manager.pagesInZOrder();
            pages.at(1)->bringToFront();
        }
        move(m_saved.left(), y());
    } else {
        show();
    }
    m_forNewWindow = false;
    // Bounds asked for by a script win over maximising. Without them the page follows the
    // manager's open-maximised setting.
    if (!m_scriptPlaced) {
        if (m_manager.openMax() && !m_maximised)
            MaximizePage();
    } else if (m_maximised) {
        UnmaximizePage();
    }
}

void TfrmPage::WBCommandStateChange(int command, bool enabled)
{
    if (IsPageClosing())
        return;
    // Command 1 is forward and 2 is back. The titles are read again on each report, and a page
    // behind keeps them for FormActivate to put in the menus.
    if (command == 1) {
        m_canGoForward = enabled;
        m_forwardList = m_wb->forwardTitles();
        if (isActive())
            m_manager.travelMenus().rebuildForward(m_forwardList);
    } else if (command == 2) {
        m_canGoBack = enabled;
        m_backList = m_wb->backTitles();
        if (isActive())
            m_manager.travelMenus().rebuildBack(m_backList);
    }
}

void TfrmPage::WBSetSecureLockIcon(int state)
{
    m_manager.view().ShowSecurityLevel(state);
    m_lockState = state;
}

bool TfrmPage::scriptPlacementStarts()
{
    // Has side effects, so callers check their value first: a rejected one neither marks the page
    // as placed nor ends its maximised state.
    if (m_forNewWindow)
        m_scriptPlaced = true;
    else if (m_maximised)
        UnmaximizePage();
    // True when the value goes into the saved placement rather than onto the window.
    return m_forNewWindow && m_hiddenPlacement;
}

void TfrmPage::WBWindowSetWidth(int w)
{
    if (w <= 30)
        return;
    if (scriptPlacementStarts())
        m_saved.setWidth(w);
    else
        resize(w + (width() - widget()->width()), height());
}

void TfrmPage::WBWindowSetHeight(int h)
{
    if (h <= 30)
        return;
    if (scriptPlacementStarts())
        m_saved.setHeight(h);
    else
        resize(width(), h + (height() - widget()->height()));
}

void TfrmPage::WBWindowSetLeft(int x)
{
    // Keeps at least part of the page in reach: in an area 1000 wide, 1 to 899 is accepted and
    // anything else is ignored.
    if (x <= 0 || x >= m_manager.view().pageClientArea().width() - 100)
        return;
    if (scriptPlacementStarts())
        m_saved.moveLeft(x);
    else
        move(x, y());
}

void TfrmPage::WBWindowSetTop(int y)
{
    if (y <= 0 || y >= m_manager.view().pageClientArea().height() - 30)
        return;
    if (scriptPlacementStarts())
        m_saved.moveTop(y);
    else
        move(x(), y);
}

void TfrmPage::WBWindowSetResizable(bool resizable)
{
    if (!resizable && m_maximised)
        UnmaximizePage();
}

void TfrmPage::WBCloseQuery()
{
    close();
}

void TfrmPage::WBDownloadBegin()
{
    m_highlighted.clear();
}

// ---------------------------------------------------------------------------------------------
// Maximise, emulated inside the page area

void TfrmPage::setFramed(bool framed)
{
    Qt::WindowFlags flags = windowFlags();
    const bool frameless = flags.testFlag(Qt::FramelessWindowHint);
    if (framed == !frameless)
        return;
    setWindowFlag(Qt::FramelessWindowHint, !framed);
    // Qt hides a window when its flags change, so it is shown again. A page already hidden before
    // the change is shown too.
    if (isHidden() && mdiArea())
        show();
}

void TfrmPage::SaveNormalBounds()
{
    m_saved = geometry();
}

void TfrmPage::MaximizePage()
{
    // Leaves the minimised state first, so that the bounds saved next are not those of the
    // minimised window.
    if (windowState() & Qt::WindowMinimized)
        setWindowState(Qt::WindowNoState);
    // Saving again on a page already maximised would replace its normal bounds with the full area.
    if (!m_maximised)
        SaveNormalBounds();
    setFramed(false);
    setGeometry(QRect(QPoint(0, 0), m_manager.view().pageClientArea()));
    m_manager.setOpenMax(true);
    m_maximised = true;
    m_manager.arrangement().updateCoveredPages();
}

void TfrmPage::UnmaximizePage()
{
    m_maximised = false;
    setFramed(true);
    // Without a saved size, as in a page whose bounds were never stored, only the position is
    // applied and the present size stays.
    if (m_saved.width() > 0 && m_saved.height() > 0)
        setGeometry(m_saved);
    else
        move(m_saved.topLeft());
    setWindowState(Qt::WindowNoState);
    m_manager.arrangement().updateCoveredPages();
}

void TfrmPage::WMSysCommand(SysCommand command)
{
    switch (command) {
    case SysCommand::Maximize:
        MaximizePage();
        bringToFront();
        break;
    case SysCommand::Restore:
        // Cleared here and not in UnmaximizePage, so a page that a script takes out of the
        // maximised state does not change how later pages open.
        m_manager.setOpenMax(false);
        if (windowState() & Qt::WindowMinimized)
            setWindowState(Qt::WindowNoState);
        UnmaximizePage();
        bringToFront();
        break;
    case SysCommand::Minimize:
        showMinimized();
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Close

void TfrmPage::closeEvent(QCloseEvent* event)
{
    if (!m_closed)
        FormClose();
    event->accept();
}

void TfrmPage::FormClose()
{
    // Both are read before any signal goes out, since a listener may change the active page or the
    // page count.
    const bool wasActive = isActive();
    const bool last = m_manager.pageCount() <= 1;
    // Set before the work starts, so neither a nested close nor the destructor runs it again, even
    // after an exception.
    m_closed = true;
    try {
        // From here on the handlers that ask IsPageClosing ignore the engine, including what
        // loading the blank page below may report.
        m_closing = true;
        emit closing(m_tab ? m_tab->toolTip() : windowTitle(), m_address);
        MainWindowView& view = m_manager.view();
        if (wasActive) {
            if (last)
                view.focusAddressBar();
            view.ShowSecurityLevel(-1);
            // With the last page gone the bulk close is over; a flag left set would make pages
            // opened later count as closing.
            if (last && !view.shuttingDown())
                m_manager.setBulkClose(false);
            view.statusView().setStatusText(QString());
            view.statusView().setProgress(0, 0);
            view.showAddress(QString());
            view.setMainCaption(QString::fromLatin1(kProductName));
        }
        m_refresh->stop();
        if (m_wb->hasDocument())
            m_wb->loadBlank();
        emit pageClosed(this);
    } catch (...) {
    }
}
