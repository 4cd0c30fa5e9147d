/*
 * Makes the page windows, places them in the MDI area in front or behind, and turns texts,
 * shortcut files, tab clicks and menu commands into calls on them. A text to open runs through the
 * shortcut and script checks to CreatePage, which adds and announces the window, and then to the
 * page's own navigation. The lists of pages are not stored: they are read afresh from the area's
 * stacking order or from the tab strip, without closed pages. Commands look up the active page
 * when they run, not when they are registered. m_creatingBehind keeps the activation handler quiet
 * while a page is made behind another, and m_commands stays null until registerCommands has run.
 */
#include "pages/PageManager.h"

#include "app/CommandTable.h"
#include "app/FillMenu.h"
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "app/ShortcutNotice.h"
#include "app/TextHelpers.h"
#include "app/Version.h"
#include "pages/AutoRefresh.h"
#include "pages/MainWindowView.h"
#include "pages/PageArrangement.h"
#include "pages/PageCloser.h"
#include "pages/PageCommands.h"
#include "pages/StatusView.h"
#include "pages/TabButton.h"
#include "pages/TabMenu.h"
#include "pages/TabStrip.h"
#include "pages/TfrmPage.h"
#include "pages/TravelMenus.h"
#include "platform/Engine.h"
#include "platform/FileDialogs.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace {
// Horizontal position far left of the area, where a page made behind is first shown, so that it
// does not flash over the page in front.
constexpr int kOffScreen = -200000;

// The Internet shortcut file a text names: a path ending in ".url", or a local "file:" URL to one
// (the desktop hands files over as URLs). Nothing for any other text: an address of another
// scheme, or of another machine, is a page even when it ends in ".url".
std::optional<QString> ShortcutFileIn(const QString& text)
{
    const QString bare = StripQuotes(text);
    // Must come before the scheme test further down, which would match "file:" as well and turn
    // every such URL away.
    if (bare.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(bare);
        const QString host = url.host();
        if (!url.isValid() || !url.isLocalFile() ||
            (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0))
            return std::nullopt;
        // Decoded in full because the result is used as a file name, not as a URL: "my%20page.url"
        // becomes "my page.url".
        const QString path = url.path(QUrl::FullyDecoded);
        if (QFileInfo(path).suffix().toLower() != QLatin1String("url"))
            return std::nullopt;
        return path;
    }
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (scheme.match(bare).hasMatch())
        return std::nullopt;
    if (QFileInfo(text.trimmed()).suffix().toLower().trimmed() != QLatin1String("url"))
        return std::nullopt;
    return bare;
}
}  // namespace

// The parts receive *this while later members, m_commands and m_modifiers among them, are not
// initialised yet, so their constructors must not reach those through the manager. The default
// modifier source asks the window system for the keys held at this moment, not for the state at
// the last event received.
PageManager::PageManager(MainWindowView& view, QMdiArea* area, TabStrip* tabs, EngineFactory& engines,
                         Prompts& prompts, FileDialogs& dialogs, QObject* parent)
    : QObject(parent), m_view(view), m_area(area), m_tabs(tabs), m_engines(engines),
      m_prompts(prompts), m_dialogs(dialogs), m_arrangement(std::make_unique<PageArrangement>(*this)),
      m_closer(new PageCloser(*this, prompts, this)), m_tabMenu(new TabMenu(*this, this)),
      m_travel(new TravelMenus(*this, this)), m_modifiers([] { return QGuiApplication::queryKeyboardModifiers(); })
{
    // When the active page closes, the next in z-order comes to the front: the page that was
    // active before it, wherever its tab stands (the area's own default is the creation order).
    m_area->setActivationOrder(QMdiArea::StackingOrder);
    connect(m_area, &QMdiArea::subWindowActivated, this, &PageManager::onSubWindowActivated);
    connect(m_closer, &PageCloser::severalPagesClosed, this, &PageManager::severalPagesClosed);
}

// Defined here and not in the header because unique_ptr needs the complete PageArrangement to
// delete it, and the header only declares the class.
PageManager::~PageManager() = default;

void PageManager::LoadSettings()
{
    m_openMax = ReadBool("OpenMax");
    m_popupForeground = ReadBool("PopupForeground");
    m_defaultNewPage = ReadInt("DefaultNewPage");
    m_closer->LoadSettings();
    m_mClickClose = ReadBool("MClickClose");
    m_ldbClickClose = ReadBool("LDbClickClose");
    m_stopAutoPopup = ReadBool("StopAutoPopup");
    m_formsAutoComplete = ReadBool("WebPageAutoComplete");
    // Set through the setter and not the member, so that pages already open get the value too.
    setDiscardUnusedPages(ReadBool("DiscardUnusedPages"));
}

QMenu* PageManager::mBack() const
{
    return m_travel->mBack();
}

QMenu* PageManager::mForward() const
{
    return m_travel->mForward();
}

QMenu* PageManager::tbxTabMenu() const
{
    return m_tabMenu->menu();
}

TfrmPage* PageManager::tabMenuTarget() const
{
    return m_tabMenu->target();
}

void PageManager::setOpenMax(bool on)
{
    m_openMax = on;
    WriteSetting("OpenMax", YesNo(on));
}

void PageManager::setDownloadControlFlags(int mask)
{
    // Kept for later callers of downloadControlFlags; the loop then hands the same mask to the
    // engine of each open page.
    m_downloadControl = mask;
    for (TfrmPage* page : pagesInTabOrder())
        page->WB()->setDownloadControl(mask);
}

void PageManager::setDiscardUnusedPages(bool on)
{
    m_discardUnusedPages = on;
    for (TfrmPage* page : pagesInTabOrder())
        page->WB()->setDiscardWhenUnused(on);
}

void PageManager::setFormsAutoComplete(bool on)
{
    m_formsAutoComplete = on;
    for (TfrmPage* page : pagesInTabOrder())
        page->WB()->setFormsAutoComplete(on);
}

// ---------------------------------------------------------------------------------------------
// Pages

QList<TfrmPage*> PageManager::pagesInZOrder() const
{
    QList<TfrmPage*> pages;
    const auto windows = m_area->subWindowList(QMdiArea::StackingOrder);
    // StackingOrder lists the windows from back to front, so the walk runs in reverse: windows A,
    // B, C with C on top give C, B, A. Subwindows that are not pages, and pages already closed but
    // not yet deleted, are left out.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (auto* page = qobject_cast<TfrmPage*>(*it); page && !page->isClosed())
            pages << page;
    return pages;
}

QList<TfrmPage*> PageManager::pagesInTabOrder() const
{
    QList<TfrmPage*> pages;
    // A tab can outlast the closing of its page, since pageDestroyed is what removes it; the
    // isClosed test keeps such a page out of the list.
    for (TTabButton* tab : m_tabs->tabs())
        if (auto* page = qobject_cast<TfrmPage*>(m_tabs->pageOf(tab)); page && !page->isClosed())
            pages << page;
    return pages;
}

TfrmPage* PageManager::activePage() const
{
    // The page of the pressed tab: the one last brought to the front.
    const auto pages = pagesInZOrder();
    if (pages.isEmpty())
        return nullptr;
    // The area's current window counts only when it is among the open pages: it may be a page that
    // has just closed, or none at all. Then the topmost open page stands in for it.
    if (auto* current = qobject_cast<TfrmPage*>(m_area->currentSubWindow()); current && pages.contains(current))
        return current;
    return pages.first();
}

int PageManager::pageCount() const
{
    return int(pagesInZOrder().size());
}

TfrmPage* PageManager::pageOfTab(TTabButton* tab) const
{
    return qobject_cast<TfrmPage*>(m_tabs->pageOf(tab));
}

// Adds the window to the area, which becomes its parent, and emits pageCreated before
// pageCountChanged on both return paths. A page for a new window ignores OpenMax and, when it
// belongs in front, is returned without having been shown here. The caller does the navigating.
TfrmPage* PageManager::CreatePage(bool forNewWindow, bool mayComeToFront)
{
    // Read before the new window joins the area, because afterwards the active page may be the new
    // one, and it is the old one that has to be raised again.
    TfrmPage* previous = activePage();
    auto* page = new TfrmPage(*this, m_engines.createEngine(nullptr));
    // m_newWindow is looked up at each request, not copied, so a handler set later also serves
    // pages made before it.
    page->WB()->setNewWindowHandler([this, page](const NewWindowRequest& request) -> Engine* {
        return m_newWindow ? m_newWindow(page, request) : nullptr;
    });
    // All three must agree. A caller that allows the front still gets a page behind when Ctrl is
    // held or PopupForeground is off.
    const bool foreground = mayComeToFront && !(heldModifiers() & Qt::ControlModifier) && m_popupForeground;

    // Clears the remembered page here as well as in pageDestroyed, so that lastActivated does not
    // name a page that has closed.
    connect(page, &TfrmPage::pageClosed, this, [this](TfrmPage* closed) {
        if (m_lastActivated == closed)
            m_lastActivated = nullptr;
        emit pageCountChanged();
    });
    connect(page, &TfrmPage::navigationCompleted, this, &PageManager::pageListChanged);
    connect(page, &TfrmPage::addressTaken, this, &PageManager::listChangedSoon);
    // A page minimised or shown again, by any route, changes what it covers.
    connect(page, &QMdiSubWindow::windowStateChanged, this, [this] { m_arrangement->updateCoveredPages(); });
    connect(page, &TfrmPage::closing, this, [this](const QString& title, const QString& address) {
        emit pageListChanged();
        emit pageClosing(title, address);
    });

    // Set before the window is added, since adding, showing and raising can each activate a
    // window. Without it the new page would run FormActivate although it is meant to stay behind.
    // Every return path has to clear the flag again, or activations would be ignored from then on.
    m_creatingBehind = !foreground;
    m_area->addSubWindow(page);
    // Three quarters of each side: a viewport of 1200 x 800 gives a page of 900 x 600.
    page->resize(m_area->viewport()->size() * 3 / 4);
    // Taken before the page may be maximised below, so that these are the bounds of the normal
    // window.
    page->setSavedBounds(page->geometry());
    page->setForNewWindow(forNewWindow);
    page->setHiddenPlacement(!foreground);

    if (forNewWindow) {
        // A page behind is shown off screen and is still there when this returns, unlike in the
        // ordinary path below, which moves its page back.
        if (!foreground) {
            page->move(kOffScreen, page->y());
            page->show();
            if (previous)
                previous->bringToFront();
        }
        m_creatingBehind = false;
        emit pageCreated(page);
        emit pageCountChanged();
        return page;
    }

    if (m_openMax)
        page->MaximizePage();
    if (foreground) {
        page->show();
        page->bringToFront();
    } else {
        // The order matters: the page goes off screen, is shown, the previous page is raised over
        // it, and only then does it return. With x at 40 it moves to -200000 and back to 40, by
        // then covered.
        const int left = page->x();
        page->move(kOffScreen, page->y());
        page->show();
        if (previous)
            previous->bringToFront();
        page->move(left, page->y());
    }
    // Cleared before the signals, so that a listener which activates a page is served as usual.
    m_creatingBehind = false;
    emit pageCreated(page);
    emit pageCountChanged();
    return page;
}

void PageManager::OpenText(const QString& text, TextSource source, bool whenShown)
{
    // Emitted before any check, so listeners also hear of an empty text and of one that is refused
    // below.
    emit textOpened(text);
    if (text.isEmpty())
        return;
    const std::optional<QString> shortcut = ShortcutFileIn(text);
    // A shortcut that cannot be read still opens its page, with nothing to load.
    const QString address = shortcut ? AddressOfShortcut(*shortcut) : StripQuotes(text);
    // For a shortcut it is the address inside the file that is tested, so a ".url" file holding a
    // script address is refused like the script address itself. This must stay ahead of
    // CreatePage, or a refusal would leave an empty page behind.
    if (refusedScript(shortcut ? address : text, source))
        return;
    TfrmPage* page = CreatePage(false, true);
    if (whenShown)
        page->NavigateWhenShown(address);
    else
        page->NavigatePage(address);
}

// Returns at once, with whatever address the read produced. The message text is built now and
// carried by value, as the path may be gone when the timer fires; the timer is bound to this
// manager and is dropped if the manager is deleted first.
QString PageManager::AddressOfShortcut(const QString& path)
{
    const ShortcutRead read = ReadShortcutFile(path);
    // Said as the favorites say it, once the opening is done: the start-up and a hand-over do
    // not wait on the message.
    if (!read.ok())
        QTimer::singleShot(0, this, [this, text = ShortcutNotOpenedText(path, read)] {
            m_prompts.inform(m_area->window(), text);
        });
    return read.url;
}

// Repeats the decisions of OpenText without opening anything: empty text, then shortcut, then
// script. A change to the checks in one of the two has to be made in the other, or the address
// foretold here will differ from the one loaded.
std::optional<QString> PageManager::AddressOpenedAtOnce(const QString& text, TextSource source)
{
    if (text.isEmpty())
        return std::nullopt;
    if (ShortcutFileIn(text))
        return std::nullopt;
    if (source != TextSource::User && IsScriptAddress(text))
        return std::nullopt;
    // The page window strips the quotes of what it is given once more.
    return StripQuotes(StripQuotes(text));
}

bool PageManager::refusedScript(const QString& address, TextSource source)
{
    // What the user opens directly passes whatever the address is; the other sources are stopped
    // only for script addresses.
    if (source == TextSource::User || !IsScriptAddress(address))
        return false;
    QString text;
    switch (source) {
    case TextSource::CommandLine:
        text = tr("A script address from the command line was not run.");
        break;
    case TextSource::HandOver:
        text = tr("A script address handed over by another start was not run.");
        break;
    case TextSource::Restore:
    // User has already returned above; the label is here so that the switch names every source.
    case TextSource::User:
        text = tr("A script address among the saved pages was not run.");
        break;
    }
    // Pages opened right after this one show their own status text; the notice comes back
    // once they are made.
    const QString shown = QStringLiteral("  ") + text;
    m_view.statusView().setStatusText(shown);
    QTimer::singleShot(0, this, [this, shown] { m_view.statusView().setStatusText(shown); });
    return true;
}

int PageManager::OpenAll(const QStringList& addresses, bool mayComeToFront)
{
    int scripts = 0;
    for (const QString& address : addresses) {
        // Blank entries are skipped without being counted. Of four entries, one blank and one a
        // script address, two pages open and 1 is returned.
        if (address.trimmed().isEmpty())
            continue;
        if (IsScriptAddress(address)) {
            ++scripts;
            continue;
        }
        CreatePage(false, mayComeToFront)->NavigatePage(address);
    }
    return scripts;
}

void PageManager::listChangedSoon()
{
    // Many requests make one signal: ten pages given addresses in a row post a single timer, and
    // the saved list is told once.
    if (m_listChangePosted)
        return;
    m_listChangePosted = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal, so that a change made by a listener posts a new timer and is
        // not lost.
        m_listChangePosted = false;
        emit pageListChanged();
    });
}

void PageManager::OpenHomePage(bool mayComeToFront)
{
    TfrmPage* page = CreatePage(false, mayComeToFront);
    page->SetPageAddress(QString());
    page->WB()->goHome();
}

void PageManager::OpenMenuItemURL(const QString& url)
{
    TfrmPage* active = activePage();
    if (!active || (heldModifiers() & Qt::ShiftModifier))
        CreatePage(false, true)->NavigatePage(url);
    else
        active->NavigatePage(url);
}

void PageManager::onSubWindowActivated()
{
    // A page is being made behind another: the activations on the way are not the user's, and the
    // page in front keeps its state.
    if (m_creatingBehind)
        return;
    // Asks the area for its current window and ignores the signal's argument, which is null when
    // no window is active. The covered pages are brought up to date below even when there is no
    // current page.
    if (auto* page = qobject_cast<TfrmPage*>(m_area->currentSubWindow()))
        page->FormActivate();
    m_arrangement->updateCoveredPages();
}

void PageManager::postClose(TfrmPage* page)
{
    // A guarded pointer, because the page may be deleted before the event loop gets to the close.
    // Posting also lets the tab's own click handler return before its page goes away.
    QPointer<TfrmPage> target(page);
    QTimer::singleShot(0, this, [target] {
        if (target)
            target->close();
    });
}

void PageManager::pageDestroyed(TfrmPage* page)
{
    if (m_lastActivated == page)
        m_lastActivated = nullptr;
    if (m_tabs && page->tab())
        m_tabs->removeTab(page->tab());
    m_arrangement->updateCoveredPages();
    // Posted so that listeners and command updates run after the page's own call into this method
    // has returned, and not in the middle of its going away. Before registerCommands there is no
    // table to update.
    QTimer::singleShot(0, this, [this] {
        emit pageCountChanged();
        if (m_commands)
            m_commands->requestUpdate();
    });
}

void PageManager::showNoPageState()
{
    m_view.ShowSecurityLevel(-1);
    m_view.statusView().setStatusText(QString());
    m_view.statusView().setProgress(0, 0);
    m_view.showAddress(QString());
    m_view.setMainCaption(QString::fromLatin1(kProductName));
}

// ---------------------------------------------------------------------------------------------
// New pages

void PageManager::focusNewPage()
{
    m_view.focusAddressBar();
    // Marked as typing before any key is pressed: the new page may be loading already, and would
    // otherwise put its address over the first letters typed.
    m_view.setAddressTyping();
}

void PageManager::actNewExecute()
{
    TfrmPage* active = activePage();
    // With setting 1 but no active page, or one without an address, the second test fails too and
    // a blank page opens.
    if (m_defaultNewPage == 1 && active && !active->address().isEmpty())
        actNewCurrentExecute();
    else if (m_defaultNewPage == 2)
        actNewHomepageExecute();
    else
        actNewBlankExecute();
}

void PageManager::actNewBlankExecute()
{
    TfrmPage* page = CreatePage(false, true);
    // Raised even if CreatePage made it behind, because Ctrl was held or PopupForeground is off:
    // the user asked for this page and is about to type its address.
    page->bringToFront();
    focusNewPage();
}

void PageManager::actNewCurrentExecute()
{
    TfrmPage* active = activePage();
    if (!active || active->address().isEmpty())
        return;
    const QString address = active->address();
    TfrmPage* page = CreatePage(false, true);
    page->NavigatePage(address);
    page->bringToFront();
    focusNewPage();
}

void PageManager::actNewHomepageExecute()
{
    TfrmPage* page = CreatePage(false, true);
    page->WB()->goHome();
    page->bringToFront();
    focusNewPage();
}

void PageManager::actNewClipboardExecute()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    CreatePage(false, true)->NavigatePage(text);
}

void PageManager::actOpenExecute()
{
    const QStringList files = m_dialogs.openFiles(m_area->window(), QString(), QString(),
                                                  QStringLiteral("HTML Files (*.url *.htm *.html);;All Files (*)"));
    // Through OpenText, so that a chosen ".url" file opens the address it holds and not the file
    // itself. An empty list opens nothing.
    for (const QString& file : files)
        OpenText(file);
}

void PageManager::actHomeExecute()
{
    TfrmPage* active = activePage();
    if (!active || (heldModifiers() & Qt::ShiftModifier))
        OpenHomePage(true);
    else
        active->WB()->goHome();
}

// ---------------------------------------------------------------------------------------------
// Switching

TfrmPage* PageManager::switchBy(int step)
{
    const QList<TfrmPage*> pages = pagesInTabOrder();
    if (pages.size() < 2)
        return nullptr;
    int at = int(pages.indexOf(activePage()));
    // The active page may have no place in the tab order; stepping then starts from the first tab.
    if (at < 0)
        at = 0;
    // Adding the size keeps the left side of % from going negative, so the step wraps at both
    // ends. With three pages, stepping back from 0 gives (0 - 1 + 3) % 3 = 2, and forward from 2
    // gives (2 + 1 + 3) % 3 = 0.
    TfrmPage* next = pages.at((at + step + pages.size()) % pages.size());
    next->bringToFront();
    return next;
}

void PageManager::actPreviousPageExecute()
{
    switchBy(-1);
}

void PageManager::actNextPageExecute()
{
    switchBy(1);
}

// ---------------------------------------------------------------------------------------------
// Tabs

void PageManager::connectTabStrip()
{
    connect(m_tabs, &TabStrip::tabClicked, this, &PageManager::tabClicked);
    connect(m_tabs, &TabStrip::tabDoubleClicked, this, [this](TTabButton* tab) {
        // The setting is tested at the click, not when connecting, so a change to it needs no new
        // connection.
        if (TfrmPage* page = pageOfTab(tab); page && m_ldbClickClose)
            postClose(page);
    });
    connect(m_tabs, &TabStrip::tabMiddleClicked, this, [this](TTabButton* tab) {
        if (TfrmPage* page = pageOfTab(tab); page && m_mClickClose)
            postClose(page);
    });
    connect(m_tabs, &TabStrip::tabRightClicked, m_tabMenu, &TabMenu::showFor);
    connect(m_tabs, &TabStrip::freeAreaDoubleClicked, this, [this] {
        // Triggers the command's action and does not call actNewExecute directly, so a disabled
        // action stays without effect. Before registerCommands this does nothing.
        if (m_commands)
            if (QAction* a = m_commands->action("actNew"))
                a->trigger();
    });
}

void PageManager::tabClicked(TTabButton* tab, Qt::KeyboardModifiers modifiers)
{
    TfrmPage* page = pageOfTab(tab);
    if (!page)
        return;
    // Ctrl with a click closes the page whatever the two click-to-close settings say.
    if (modifiers & Qt::ControlModifier) {
        postClose(page);
        return;
    }
    if (page->isMinimized()) {
        // A minimised page goes back to the state it left: maximised if it was so before, else its
        // normal size.
        page->WMSysCommand(page->maximised() ? TfrmPage::SysCommand::Maximize : TfrmPage::SysCommand::Restore);
    } else {
        page->bringToFront();
    }
    m_view.showAddress(page->address());
}

// ---------------------------------------------------------------------------------------------
// Commands

void PageManager::registerCommands(CommandTable& commands)
{
    m_commands = &commands;
    commands.add(PageCommands());
    // Made before the tab menu is built, which takes its submenu from it. Each call would make
    // another AutoRefresh, so this method is to run once.
    m_autoRefresh = new AutoRefresh(*this, this);
    m_autoRefresh->registerCommands(commands);
    m_tabMenu->build(commands, m_autoRefresh->mAutoRefreshTab());
    m_arrangement->registerCommands(commands);
    m_closer->registerCommands(commands);
    m_tabMenu->registerCommands(commands, *m_closer);
    registerDocumentCommands(commands);

    auto hasPage = [this](QAction& a) { a.setEnabled(activePage() != nullptr); };
    auto twoPages = [this](QAction& a) { a.setEnabled(pageCount() >= 2); };
    // Wraps an action on a page into a command body that finds the active page each time it runs
    // and does nothing when there is none. The action is copied into the result, so it outlives
    // this method.
    auto withActive = [this](auto action) {
        return [this, action] {
            if (TfrmPage* page = activePage())
                action(page);
        };
    };

    commands.onExecute("actNew", [this] { actNewExecute(); });
    commands.onExecute("actNewBlank", [this] { actNewBlankExecute(); });
    commands.onExecute("actNewCurrent", [this] { actNewCurrentExecute(); });
    commands.onUpdate("actNewCurrent", [this](QAction& a) { a.setEnabled(activePage() && !activePage()->address().isEmpty()); });
    commands.onExecute("actNewHomepage", [this] { actNewHomepageExecute(); });
    commands.onExecute("actNewClipboard", [this] { actNewClipboardExecute(); });
    commands.onUpdate("actNewClipboard", [](QAction& a) { a.setEnabled(!QGuiApplication::clipboard()->text().isEmpty()); });
    commands.onExecute("actOpen", [this] { actOpenExecute(); });

    // Tested again on execution: the enabled state dates from the last update, and the page's
    // history may have changed since.
    commands.onExecute("actBack", withActive([](TfrmPage* p) { if (p->canGoBack()) p->WB()->goBack(); }));
    commands.onUpdate("actBack", [this](QAction& a) { a.setEnabled(activePage() && activePage()->canGoBack()); });
    commands.onExecute("actForward", withActive([](TfrmPage* p) { if (p->canGoForward()) p->WB()->goForward(); }));
    commands.onUpdate("actForward", [this](QAction& a) { a.setEnabled(activePage() && activePage()->canGoForward()); });
    commands.onExecute("actHome", [this] { actHomeExecute(); });
    commands.onExecute("actStop", withActive([](TfrmPage* p) { if (!p->WB()->locationUrl().isEmpty()) p->WB()->stop(); }));
    commands.onExecute("actRefresh", withActive([](TfrmPage* p) { if (!p->WB()->locationUrl().isEmpty()) p->WB()->refresh(); }));
    commands.onExecute("actStopAll", [this] { for (TfrmPage* p : pagesInZOrder()) p->WB()->stop(); });
    commands.onExecute("actRefreshAll", [this] {
        // Pages without a location are passed over, as there is nothing to load again. The list is
        // a copy, so a change in the stacking order during the loop does not disturb it.
        for (TfrmPage* p : pagesInZOrder())
            if (!p->WB()->locationUrl().isEmpty())
                p->WB()->refresh();
    });
    commands.onUpdate("actStop", hasPage);
    commands.onUpdate("actRefresh", hasPage);

    commands.onExecute("actPreviousPage", [this] { actPreviousPageExecute(); });
    commands.onExecute("actNextPage", [this] { actNextPageExecute(); });
    commands.onUpdate("actPreviousPage", twoPages);
    commands.onUpdate("actNextPage", twoPages);
}

void PageManager::registerDocumentCommands(CommandTable& commands)
{
    // The commands on the active page's document; the engine may throw, the window stays.
    const std::pair<const char*, std::function<void(Engine*)>> document[] = {
        {"actSave", [](Engine* e) { e->saveAs(); }},
        {"actProperties", [](Engine* e) { e->properties(); }},
        {"actPrintDlg", [](Engine* e) { e->print(true); }},
        {"actPrint", [](Engine* e) { e->print(false); }},
        {"actPageSetup", [](Engine* e) { e->pageSetup(); }},
        {"actPrintPreview", [](Engine* e) { e->printPreview(); }},
        {"actFind", [](Engine* e) { e->find(); }},
        {"actCut", [](Engine* e) { e->edit(Engine::EditCommand::Cut); }},
        {"actCopy", [](Engine* e) { e->edit(Engine::EditCommand::Copy); }},
        {"actPaste", [](Engine* e) { e->edit(Engine::EditCommand::Paste); }},
        {"actSelectAll", [](Engine* e) { e->edit(Engine::EditCommand::SelectAll); }},
    };
    for (const auto& [name, run] : document) {
        // The function is copied into the handler because the array is local and gone once this
        // method returns.
        commands.onExecute(name, [this, run = run] {
            if (TfrmPage* page = activePage()) {
                // Stops the exception here: Qt does not support exceptions passing through its
                // signal and event delivery, and one that got out could end the program.
                try {
                    run(page->WB());
                } catch (...) {
                }
            }
        });
        // An open page is not enough for these commands: the engine must also hold a document, so
        // they stay disabled on a page that has none yet.
        commands.onUpdate(name, [this](QAction& a) { a.setEnabled(activePage() && activePage()->WB()->hasDocument()); });
    }
}
