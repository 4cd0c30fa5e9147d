#include "pages/PageManager.h"

#include "app/CommandTable.h"
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "app/TextHelpers.h"
#include "app/Version.h"
#include "pages/AutoRefresh.h"
#include "pages/Cascade.h"
#include "pages/MainWindowView.h"
#include "pages/PageCommands.h"
#include "pages/RecentPages.h"
#include "pages/SessionFiles.h"
#include "pages/StatusView.h"
#include "pages/TabButton.h"
#include "pages/TabStrip.h"
#include "pages/TfrmCloseChecked.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QProgressBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>

namespace {
constexpr int kOffScreen = -200000;

}  // namespace

PageManager::PageManager(MainWindowView& view, QMdiArea* area, TabStrip* tabs, EngineFactory& engines,
                         Prompts& prompts, QObject* parent)
    : QObject(parent), m_view(view), m_area(area), m_tabs(tabs), m_engines(engines), m_prompts(prompts),
      m_modifiers([] { return QGuiApplication::queryKeyboardModifiers(); })
{
    m_back = new QMenu();
    m_back->setObjectName("mBack");
    m_forward = new QMenu();
    m_forward->setObjectName("mForward");
    m_tabMenu = new QMenu();
    m_tabMenu->setObjectName("tbxTabMenu");
    connect(m_area, &QMdiArea::subWindowActivated, this, &PageManager::onSubWindowActivated);
}

PageManager::~PageManager()
{
    delete m_back;
    delete m_forward;
    delete m_tabMenu;
}

void PageManager::LoadSettings()
{
    m_openMax = ReadBool("OpenMax");
    m_popupForeground = ReadBool("PopupForeground");
    m_defaultNewPage = ReadInt("DefaultNewPage");
    m_confirmCloseAll = ReadBool("ConfirmCloseAll");
    m_confirmCloseExcept = ReadBool("ConfirmCloseExcept");
    m_mClickClose = ReadBool("MClickClose");
    m_ldbClickClose = ReadBool("LDbClickClose");
    m_stopAutoPopup = ReadBool("StopAutoPopup");
    m_formsAutoComplete = ReadBool("WebPageAutoComplete");
}

TfrmPage* PageManager::tabMenuTarget() const
{
    return m_tabMenuTarget;
}

void PageManager::setOpenMax(bool on)
{
    m_openMax = on;
    WriteSetting("OpenMax", YesNo(on));
}

void PageManager::setDownloadControlFlags(int mask)
{
    m_downloadControl = mask;
    for (TfrmPage* page : pagesInTabOrder())
        page->WB()->setDownloadControl(mask);
}

// ---------------------------------------------------------------------------------------------
// Pages

QList<TfrmPage*> PageManager::pagesInZOrder() const
{
    QList<TfrmPage*> pages;
    const auto windows = m_area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (auto* page = qobject_cast<TfrmPage*>(*it); page && !page->isClosed())
            pages << page;
    return pages;
}

QList<TfrmPage*> PageManager::pagesInTabOrder() const
{
    QList<TfrmPage*> pages;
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

TfrmPage* PageManager::CreatePage(bool forNewWindow, bool mayComeToFront)
{
    TfrmPage* previous = activePage();
    auto* page = new TfrmPage(*this, m_engines.createEngine(nullptr));
    page->WB()->setNewWindowHandler([this, page](const NewWindowRequest& request) -> Engine* {
        return m_newWindow ? m_newWindow(page, request) : nullptr;
    });
    const bool foreground = mayComeToFront && !(heldModifiers() & Qt::ControlModifier) && m_popupForeground;

    connect(page, &TfrmPage::pageClosed, this, [this](TfrmPage* closed) {
        // The tab menu never acts on a page that has gone.
        if (m_tabMenuTarget == closed)
            m_tabMenuTarget = nullptr;
        if (m_lastActivated == closed)
            m_lastActivated = nullptr;
        emit pageCountChanged();
    });

    m_creatingBehind = !foreground;
    m_area->addSubWindow(page);
    page->resize(m_area->viewport()->size() * 3 / 4);
    page->setSavedBounds(page->geometry());
    page->setForNewWindow(forNewWindow);
    page->setHiddenPlacement(!foreground);

    if (forNewWindow) {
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
        const int left = page->x();
        page->move(kOffScreen, page->y());
        page->show();
        if (previous)
            previous->bringToFront();
        page->move(left, page->y());
    }
    m_creatingBehind = false;
    emit pageCreated(page);
    emit pageCountChanged();
    return page;
}

void PageManager::OpenText(const QString& text, TextSource source)
{
    emit textOpened(text);
    if (text.isEmpty())
        return;
    const QString suffix = QFileInfo(text.trimmed()).suffix().toLower().trimmed();
    if (suffix == QLatin1String("url")) {
        const QString address = ReadInternetShortcut(StripQuotes(text));
        if (refusedScript(address, source))
            return;
        TfrmPage* page = CreatePage(false, true);
        page->NavigatePage(address);
        return;
    }
    if (refusedScript(text, source))
        return;
    TfrmPage* page = CreatePage(false, true);
    page->NavigatePage(StripQuotes(text));
}

bool PageManager::refusedScript(const QString& address, TextSource source)
{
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
    if (m_creatingBehind)
        return;
    if (auto* page = qobject_cast<TfrmPage*>(m_area->currentSubWindow()))
        page->FormActivate();
    updateCoveredPages();
}

void PageManager::updateCoveredPages()
{
    if (m_coverUpdatePending)
        return;
    m_coverUpdatePending = true;
    QTimer::singleShot(0, this, [this] {
        m_coverUpdatePending = false;
        TfrmPage* active = activePage();
        const bool covering = active && active->maximised() && !active->isMinimized();
        for (TfrmPage* page : pagesInZOrder())
            page->WB()->setCovered(covering && page != active);
    });
}

void PageManager::postClose(TfrmPage* page)
{
    QPointer<TfrmPage> target(page);
    QTimer::singleShot(0, this, [target] {
        if (target)
            target->close();
    });
}

void PageManager::processPending()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void PageManager::pageDestroyed(TfrmPage* page)
{
    if (m_lastActivated == page)
        m_lastActivated = nullptr;
    if (m_tabs && page->tab())
        m_tabs->removeTab(page->tab());
    updateCoveredPages();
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

void PageManager::SavePageList()
{
    if (m_session)
        m_session->SavePageList();
}

void PageManager::AddRecentPage(const QString& title, const QString& address)
{
    if (m_session)
        m_session->recent().AddRecentPage(title, address, !m_bulkClose);
}

void PageManager::RebuildRecentMenu()
{
    if (m_session)
        m_session->recent().RebuildRecentMenu(m_session->recent().enabled(), true);
}

// ---------------------------------------------------------------------------------------------
// Back and forward menus

namespace {
void fillTravelMenu(QMenu* menu, const QStringList& titles, PageManager& pages, int direction)
{
    menu->clear();
    for (int i = 0; i < titles.size(); ++i) {
        QAction* item = menu->addAction(ShortenForMenu(WithoutDirectionControls(titles.at(i)), 40));
        QObject::connect(item, &QAction::triggered, &pages, [&pages, i, direction] {
            if (TfrmPage* page = pages.activePage())
                page->WB()->travel(direction * (i + 1));
        });
    }
}
}  // namespace

void PageManager::rebuildBackMenu(const QStringList& titles)
{
    fillTravelMenu(m_back, titles, *this, -1);
}

void PageManager::rebuildForwardMenu(const QStringList& titles)
{
    fillTravelMenu(m_forward, titles, *this, 1);
}

// ---------------------------------------------------------------------------------------------
// New pages

void PageManager::focusNewPage()
{
    m_view.focusAddressBar();
    m_view.setAddressTyping();
}

void PageManager::actNewExecute()
{
    TfrmPage* active = activePage();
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
    const QStringList files = QFileDialog::getOpenFileNames(
        m_area->window(), QString(), QString(), QStringLiteral("HTML Files (*.url *.htm *.html);;All Files (*)"));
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
// Switching and arranging

TfrmPage* PageManager::switchBy(int step)
{
    const QList<TfrmPage*> pages = pagesInTabOrder();
    if (pages.size() < 2)
        return nullptr;
    int at = int(pages.indexOf(activePage()));
    if (at < 0)
        at = 0;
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

void PageManager::unmaximiseAll()
{
    for (TfrmPage* page : pagesInZOrder())
        if (page->maximised())
            page->UnmaximizePage();
    updateCoveredPages();
}

void PageManager::actCascadeExecute()
{
    unmaximiseAll();
    // The page at the back takes the top-left corner, the current page the last place, in
    // front; the order of the pages does not change. Minimised pages stay where they are.
    QList<TfrmPage*> pages;
    const QList<TfrmPage*> inZOrder = pagesInZOrder();
    for (auto it = inZOrder.crbegin(); it != inZOrder.crend(); ++it)
        if (!(*it)->isMinimized() && !(*it)->isHidden())
            pages << *it;
    if (!pages.isEmpty()) {
        QStyleOptionTitleBar options;
        options.initFrom(pages.first());
        QStyle* style = pages.first()->style();
        const int step = style->pixelMetric(QStyle::PM_TitleBarHeight, &options, pages.first()) +
                         style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, pages.first());
        const QList<QRect> places = CascadePlaces(int(pages.size()), m_area->viewport()->size(), step);
        for (qsizetype i = 0; i < pages.size(); ++i) {
            pages.at(i)->setWindowState(Qt::WindowNoState);
            pages.at(i)->setGeometry(places.at(i));
        }
    }
    updateCoveredPages();
}

namespace {
// Every page gets an equal share of the page area: stacked rows, or columns side by side.
void tilePages(const QList<TfrmPage*>& pages, QSize area, Qt::Orientation rows)
{
    const int n = int(pages.size());
    const int length = rows == Qt::Vertical ? area.height() : area.width();
    for (int i = 0; i < n; ++i) {
        const int from = length * i / n;
        const int to = length * (i + 1) / n;
        pages.at(i)->setWindowState(Qt::WindowNoState);
        if (rows == Qt::Vertical)
            pages.at(i)->setGeometry(0, from, area.width(), to - from);
        else
            pages.at(i)->setGeometry(from, 0, to - from, area.height());
    }
}
}  // namespace

void PageManager::actTileHorizontallyExecute()
{
    unmaximiseAll();
    tilePages(pagesInZOrder(), m_area->viewport()->size(), Qt::Vertical);
}

void PageManager::actTileVerticallyExecute()
{
    unmaximiseAll();
    tilePages(pagesInZOrder(), m_area->viewport()->size(), Qt::Horizontal);
}

void PageManager::actMaximizeAllExecute()
{
    const QList<TfrmPage*> pages = pagesInZOrder();
    for (auto it = pages.crbegin(); it != pages.crend(); ++it)
        (*it)->WMSysCommand(TfrmPage::SysCommand::Maximize);
}

void PageManager::actMinimizeAllExecute()
{
    for (TfrmPage* page : pagesInZOrder())
        if (!page->isMinimized())
            page->WMSysCommand(TfrmPage::SysCommand::Minimize);
}

void PageManager::actRestoreAllExecute()
{
    for (TfrmPage* page : pagesInZOrder())
        if (page->isMinimized() || page->maximised())
            page->WMSysCommand(TfrmPage::SysCommand::Restore);
}

// ---------------------------------------------------------------------------------------------
// Closing

bool PageManager::actCloseAllExecute()
{
    if (m_confirmCloseAll &&
        !m_prompts.askYesNo(m_area->window(), tr("Are you sure you want to close all browser windows?")))
        return false;
    m_tabMenuTarget = nullptr;
    processPending();
    m_bulkClose = true;
    const QList<TfrmPage*> pages = pagesInZOrder();
    for (auto it = pages.crbegin(); it != pages.crend(); ++it) {
        (*it)->SetPageClosing(true);
        postClose(*it);
    }
    processPending();
    m_bulkClose = false;
    RebuildRecentMenu();
    showNoPageState();
    return true;
}

void PageManager::closeAllExcept(TfrmPage* keep)
{
    processPending();
    m_bulkClose = true;
    const QList<TfrmPage*> pages = pagesInZOrder();
    for (auto it = pages.crbegin(); it != pages.crend(); ++it) {
        if (*it == keep)
            continue;
        (*it)->SetPageClosing(true);
        postClose(*it);
    }
    processPending();
    m_bulkClose = false;
    RebuildRecentMenu();
}

void PageManager::actCloseExceptExecute()
{
    if (pageCount() < 2)
        return;
    if (m_confirmCloseExcept &&
        !m_prompts.askYesNo(m_area->window(),
                            tr("Are you sure you want to close all browser windows except the current window?")))
        return;
    closeAllExcept(activePage());
}

void PageManager::actCCloseExceptExecute()
{
    TfrmPage* target = m_tabMenuTarget;
    if (!target || pageCount() < 2)
        return;
    if (m_confirmCloseExcept &&
        !m_prompts.askYesNo(m_area->window(),
                            tr("Are you sure you want to close all browser windows except the window you selected?")))
        return;
    closeAllExcept(target);
}

void PageManager::actCloseCheckedExecute()
{
    TfrmCloseChecked dialog(pagesInZOrder(), m_area->window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_bulkClose = true;
    for (TfrmPage* page : dialog.checkedPages()) {
        page->SetPageClosing(true);
        postClose(page);
    }
    processPending();
    m_bulkClose = false;
    RebuildRecentMenu();
    if (pageCount() == 0)
        showNoPageState();
}

// ---------------------------------------------------------------------------------------------
// Tabs

void PageManager::connectTabStrip()
{
    connect(m_tabs, &TabStrip::tabClicked, this, &PageManager::tabClicked);
    connect(m_tabs, &TabStrip::tabDoubleClicked, this, [this](TTabButton* tab) {
        if (TfrmPage* page = pageOfTab(tab); page && m_ldbClickClose)
            postClose(page);
    });
    connect(m_tabs, &TabStrip::tabMiddleClicked, this, [this](TTabButton* tab) {
        if (TfrmPage* page = pageOfTab(tab); page && m_mClickClose)
            postClose(page);
    });
    connect(m_tabs, &TabStrip::tabRightClicked, this, &PageManager::tabRightClicked);
    connect(m_tabs, &TabStrip::freeAreaDoubleClicked, this, [this] {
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
    if (modifiers & Qt::ControlModifier) {
        postClose(page);
        return;
    }
    if (page->isMinimized()) {
        page->WMSysCommand(page->maximised() ? TfrmPage::SysCommand::Maximize : TfrmPage::SysCommand::Restore);
    } else {
        page->bringToFront();
    }
    m_view.showAddress(page->address());
}

void PageManager::tabRightClicked(TTabButton* tab, const QPoint& at)
{
    TfrmPage* page = pageOfTab(tab);
    if (!page)
        return;
    m_tabMenuTarget = page;
    const bool wasDown = tab->isChecked();
    if (m_commands)
        m_commands->runUpdates();
    m_tabMenu->exec(at);
    if (!m_tabMenuTarget)
        return;
    if (wasDown) {
        tab->setChecked(true);
        m_tabMenuTarget->bringToFront();
    }
    tab->update();
}

void PageManager::buildTabMenu(CommandTable& commands)
{
    m_tabMenu->clear();
    const char* const items[] = {"actCloseAll", "actCCloseExcept", "actCloseChecked", nullptr, "actCDuplicate",
                                 "actCRefresh", nullptr, "actCRestore", "actCMinimize", "actCMaximize", nullptr,
                                 "actCClose"};
    for (const char* item : items) {
        if (!item)
            m_tabMenu->addSeparator();
        else if (QAction* a = commands.action(QString::fromLatin1(item)))
            m_tabMenu->addAction(a);
    }
    // The target's automatic refresh, between Duplicate and Refresh.
    if (m_autoRefresh)
        m_tabMenu->insertMenu(commands.action("actCRefresh"), m_autoRefresh->mAutoRefreshTab());
}

// ---------------------------------------------------------------------------------------------
// Commands

void PageManager::registerCommands(CommandTable& commands)
{
    m_commands = &commands;
    commands.add(PageCommands());
    m_autoRefresh = new AutoRefresh(*this, this);
    m_autoRefresh->registerCommands(commands);
    buildTabMenu(commands);

    auto hasPage = [this](QAction& a) { a.setEnabled(activePage() != nullptr); };
    auto twoPages = [this](QAction& a) { a.setEnabled(pageCount() >= 2); };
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

    commands.onExecute("actBack", withActive([](TfrmPage* p) { if (p->canGoBack()) p->WB()->goBack(); }));
    commands.onUpdate("actBack", [this](QAction& a) { a.setEnabled(activePage() && activePage()->canGoBack()); });
    commands.onExecute("actForward", withActive([](TfrmPage* p) { if (p->canGoForward()) p->WB()->goForward(); }));
    commands.onUpdate("actForward", [this](QAction& a) { a.setEnabled(activePage() && activePage()->canGoForward()); });
    commands.onExecute("actHome", [this] { actHomeExecute(); });
    commands.onExecute("actStop", withActive([](TfrmPage* p) { if (!p->WB()->locationUrl().isEmpty()) p->WB()->stop(); }));
    commands.onExecute("actRefresh", withActive([](TfrmPage* p) { if (!p->WB()->locationUrl().isEmpty()) p->WB()->refresh(); }));
    commands.onExecute("actStopAll", [this] { for (TfrmPage* p : pagesInZOrder()) p->WB()->stop(); });
    commands.onExecute("actRefreshAll", [this] {
        for (TfrmPage* p : pagesInZOrder())
            if (!p->WB()->locationUrl().isEmpty())
                p->WB()->refresh();
    });
    commands.onUpdate("actStop", hasPage);
    commands.onUpdate("actRefresh", hasPage);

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
        commands.onExecute(name, withActive([run = run](TfrmPage* p) {
            try {
                run(p->WB());
            } catch (...) {
            }
        }));
        commands.onUpdate(name, [this](QAction& a) { a.setEnabled(activePage() && activePage()->WB()->hasDocument()); });
    }

    commands.onExecute("actPreviousPage", [this] { actPreviousPageExecute(); });
    commands.onExecute("actNextPage", [this] { actNextPageExecute(); });
    commands.onUpdate("actPreviousPage", twoPages);
    commands.onUpdate("actNextPage", twoPages);
    commands.onExecute("actCascade", [this] { actCascadeExecute(); });
    commands.onExecute("actTileHorizontally", [this] { actTileHorizontallyExecute(); });
    commands.onExecute("actTileVertically", [this] { actTileVerticallyExecute(); });
    commands.onExecute("actArrangeIcons", [this] { m_area->tileSubWindows(); });
    commands.onExecute("actMaximizeAll", [this] { actMaximizeAllExecute(); });
    commands.onExecute("actMinimizeAll", [this] { actMinimizeAllExecute(); });
    commands.onExecute("actRestoreAll", [this] { actRestoreAllExecute(); });
    for (const char* name : {"actCascade", "actTileHorizontally", "actTileVertically", "actArrangeIcons",
                             "actMaximizeAll", "actMinimizeAll", "actRestoreAll", "actClose", "actCloseAll",
                             "actCloseChecked"})
        commands.onUpdate(name, hasPage);

    auto maximisedPage = [this]() -> TfrmPage* {
        for (TfrmPage* p : pagesInZOrder())
            if (p->maximised() && !p->IsPageClosing() && !p->isMinimized())
                return p;
        return nullptr;
    };
    commands.onExecute("actSysMinimize", [this, maximisedPage] {
        processPending();
        if (TfrmPage* p = maximisedPage())
            p->WMSysCommand(TfrmPage::SysCommand::Minimize);
    });
    commands.onExecute("actSysRestore", [maximisedPage] {
        if (TfrmPage* p = maximisedPage())
            p->WMSysCommand(TfrmPage::SysCommand::Restore);
    });
    commands.onExecute("actSysClose", [this, maximisedPage] {
        if (TfrmPage* p = maximisedPage())
            postClose(p);
    });
    for (const char* name : {"actSysMinimize", "actSysRestore", "actSysClose"})
        commands.onUpdate(name, [maximisedPage](QAction& a) { a.setEnabled(maximisedPage() != nullptr); });

    commands.onExecute("actClose", withActive([this](TfrmPage* p) { postClose(p); }));
    commands.onExecute("actCloseAll", [this] { actCloseAllExecute(); });
    commands.onExecute("actCloseExcept", [this] { actCloseExceptExecute(); });
    commands.onUpdate("actCloseExcept", twoPages);
    commands.onExecute("actCloseChecked", [this] { actCloseCheckedExecute(); });

    // The tab menu's commands act on the page whose tab was right-clicked.
    auto onTarget = [this](auto action) {
        return [this, action] {
            if (TfrmPage* t = m_tabMenuTarget)
                action(t);
        };
    };
    commands.onExecute("actCMaximize", onTarget([](TfrmPage* t) { t->WMSysCommand(TfrmPage::SysCommand::Maximize); }));
    commands.onUpdate("actCMaximize", [this](QAction& a) {
        TfrmPage* t = m_tabMenuTarget;
        a.setEnabled(t && (t->isMinimized() || !t->maximised()));
    });
    commands.onExecute("actCMinimize", onTarget([](TfrmPage* t) { t->WMSysCommand(TfrmPage::SysCommand::Minimize); }));
    commands.onUpdate("actCMinimize", [this](QAction& a) {
        TfrmPage* t = m_tabMenuTarget;
        a.setEnabled(t && !t->isMinimized());
    });
    commands.onExecute("actCRestore", onTarget([](TfrmPage* t) { t->WMSysCommand(TfrmPage::SysCommand::Restore); }));
    commands.onUpdate("actCRestore", [this](QAction& a) {
        TfrmPage* t = m_tabMenuTarget;
        a.setEnabled(t && (t->isMinimized() || t->maximised()));
    });
    commands.onExecute("actCClose", onTarget([this](TfrmPage* t) { postClose(t); }));
    commands.onExecute("actCRefresh", onTarget([](TfrmPage* t) {
        if (!t->WB()->locationUrl().isEmpty())
            t->WB()->refresh();
    }));
    commands.onExecute("actCDuplicate", onTarget([this](TfrmPage* t) {
        const QString address = t->address();
        CreatePage(false, true)->NavigatePage(address);
    }));
    commands.onExecute("actCCloseExcept", [this] { actCCloseExceptExecute(); });
    for (const char* name : {"actCClose", "actCRefresh", "actCDuplicate"})
        commands.onUpdate(name, [this](QAction& a) { a.setEnabled(m_tabMenuTarget != nullptr); });
    commands.onUpdate("actCCloseExcept", [this](QAction& a) { a.setEnabled(m_tabMenuTarget && pageCount() >= 2); });
}
