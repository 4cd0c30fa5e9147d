#include "mainwindow/TfrmOrvexBrowser.h"

#include "app/AppContext.h"
#include "app/CommandTable.h"
#include "app/Icons.h"
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "app/Version.h"
#include "app/WindowBounds.h"
#include "finding/AddressBar.h"
#include "mainwindow/HomeMenu.h"
#include "mainwindow/InputHook.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/MenuBar.h"
#include "mainwindow/MenuCommands.h"
#include "mainwindow/StatusBar.h"
#include "mainwindow/Toolbars.h"
#include "mainwindow/ViewCommands.h"
#include "options/TfrmAbout.h"
#include "pages/AutoRefresh.h"
#include "pages/PageManager.h"
#include "pages/PopupBlocker.h"
#include "pages/RecentPages.h"
#include "pages/SessionFiles.h"
#include "pages/TabStrip.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"
#include "platform/EngineDownloads.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolTip>
#include <QWindowStateChangeEvent>

namespace {
// The window's design size: the limits of the stored bounds are measured with it at creation.
constexpr QSize kDesignSize(808, 517);

// The keys the settings load reads, in its order; missing ones are written back in this order.
const char* const kLoadOrder[] = {
    "ConfirmCloseAll", "ConfirmCloseExcept", "OButton1", "EnableBFGestures", "EnableMOpen", "sMOpenBackG",
    "StartsWithHomePage", "StartsWithExtraHomePage", "StartupMode", "StopAutoPopup", "DefaultNewPage",
    "ActionWhenExit", "NewFavorite", "NewHistory", "NewAddress", "NewSearch", "PopupForeground",
    "MClickClose", "LDbClickClose", "EnableRecentPages",
    // The content switches: read once to see what changed, then stored.
    "WebPageAutoComplete", "ShowPictures", "PlayVideos", "PlaySounds", "EnableActiveX", "EnableScripts",
    "EnableJavaApplets",
    "WebPageAutoComplete", "ShowPictures", "AllowFlash", "PlayVideos", "PlaySounds", "EnableActiveX",
    "EnableScripts", "EnableJavaApplets",
    "EnableTrayIcon", "MinimizeToTray", "CloseToTray", "EMailClient", "ProgramEMailClient",
    "AlwaysClearWhenExit", "ClearAddress", "ClearRecent", "ClearPasswords", "ClearCoockies", "ClearHistory",
    "ClearTemp", "ClearSearchKeywords", "OpenMax", "HideSplitter", "KPSound", "ShowInTaskBar", "KPPlaySound",
    "SortFA", "EnableOpenIdvGroup", "EnableOpenAllGroup", "EnableOpenAllFavo", "EnableOpenAllRecent",
    "EnableClearRecent", "EnableOpenAllHome", "AutoHideTop", "AutoHideBottom", "SearchServer", "SearchPage",
    // Once for each search form's check box.
    "OpenNewforSearch", "OpenNewforSearch", "Proxy",
};

const QSet<QString>& intKeys()
{
    static const QSet<QString> keys{"StartupMode", "DefaultNewPage", "ActionWhenExit"};
    return keys;
}
}  // namespace

void EnableTimer(QTimer* timer)
{
    if (!timer->isActive())
        timer->start();
}

TfrmOrvexBrowser::TfrmOrvexBrowser(AppContext& context, QWidget* parent)
    : QMainWindow(parent),
      m_ctx(context),
      m_top(this, Qt::TopToolBarArea, QStringLiteral("tbdTop")),
      m_bottom(this, Qt::BottomToolBarArea, QStringLiteral("tbdBottom"))
{
    setObjectName("TfrmOrvexBrowser");
    setWindowTitle(QString::fromLatin1(kProductName));
    setWindowIcon(ProgramIcon());
    if (!m_ctx.showInTaskBar)
        setWindowFlag(Qt::Tool, true);
    createLayout();
    createCommands();
    createTray();
    createTimers();
    FormCreate();
}

TfrmOrvexBrowser::~TfrmOrvexBrowser()
{
    // The input hook and the pop-up blocker go first: the rest of the window goes away under them.
    m_pages->setNewWindowHandler({});
    delete m_input;
    m_input = nullptr;
    try {
        FormDestroy();
    } catch (...) {
    }
    // The pages go while the window and its page area are still whole: a closing page asks both
    // (which page is active, whether the program is shutting down), and once the window's own
    // destructor has run, neither of them is there to answer.
    qDeleteAll(m_mdi->subWindowList());
}

// ---------------------------------------------------------------------------------------------
// Layout

void TfrmOrvexBrowser::createLayout()
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName("dfsSplitter");
    m_splitter->setHandleWidth(6);
    m_splitter->setChildrenCollapsible(true);

    m_side = new QWidget(m_splitter);
    m_side->setObjectName("pnlSide");
    m_side->hide();

    m_mdi = new QMdiArea(m_splitter);
    m_mdi->setObjectName("MDIClient");
    m_mdi->viewport()->installEventFilter(this);
    m_splitter->addWidget(m_side);
    m_splitter->addWidget(m_mdi);
    m_splitter->setStretchFactor(1, 1);
    setCentralWidget(m_splitter);

    m_address = new AddressBar(this);
    connect(m_address, &AddressBar::typing, this, &TfrmOrvexBrowser::setAddressTyping);
    connect(m_address, &AddressBar::typingEnded, this, &TfrmOrvexBrowser::clearAddressTyping);

    m_tabs = new QToolBar(tr("Window Tabs"), this);
    m_tabs->setObjectName("tbtTabs");
    m_tabs->setMovable(false);
    m_tabStrip = new TabStrip(m_tabs);
    m_tabStrip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_tabs->addWidget(m_tabStrip);
    m_bottom.addBar(m_tabs, false);

    m_status = new StatusBar(this);
    m_bottom.addBar(m_status, true);
    connect(m_status, &StatusBar::connectionDoubleClicked, this, [this] {
        if (QAction* a = m_commands->action("actOffline"); a && a->isEnabled())
            a->trigger();
    });
    connect(m_status, &StatusBar::soundDoubleClicked, this, [this] {
        if (QAction* a = m_commands->action("actKPPlaySound"); a && a->isEnabled())
            a->trigger();
    });
}

void TfrmOrvexBrowser::createCommands()
{
    m_commands = new CommandTable(this);
    m_commands->add(MainWindowCommands());
    m_pages = new PageManager(*this, m_mdi, m_tabStrip, *m_ctx.engines, *m_ctx.prompts, this);
    m_session = new SessionFiles(*m_pages, *m_ctx.prompts, m_ctx.profileFolder, this);
    m_pages->setSessionFiles(m_session);
    m_pages->registerCommands(*m_commands);
    m_pages->connectTabStrip();
    m_home = new HomeMenu(*m_pages, m_ctx.profileFolder, this);
    m_commands->add(MenuCommands());
    AddressBar::Services address;
    address.pages = m_pages;
    address.commands = m_commands;
    address.registry = m_ctx.registry;
    address.programFolder = m_ctx.programFolder;
    address.newAddress = [this] { return optionOn("NewAddress"); };
    address.startupComplete = [this] { return m_startupComplete; };
    m_address->attach(address);
    createBars();

    m_commands->onExecute("actShowHide", [this] { actShowHideExecute(); });
    m_commands->onExecute("actExit", [this] { actExitExecute(); });
    m_commands->onExecute("actSaveExit", [this] { actSaveExitExecute(); });
    m_commands->onExecute("actAbout", [this] { actAboutExecute(); });

    // This run's downloads, from the Tools menu, when the engine keeps any.
    if (m_ctx.downloads) {
        static const CommandRow downloads[] = {
            {"actDownloads", "&Downloads", "Shows the downloads of this session", "Ctrl+J", "folder-download", 0, 0, false}};
        m_commands->add(downloads);
        m_commands->onExecute("actDownloads", [this] { m_ctx.downloads->showWindow(); });
        QAction* options = m_commands->action("actOBrowserOptions");
        if (QMenu* tools = m_menuBar->menu("mTools"); tools && options) {
            tools->insertAction(options, m_commands->action("actDownloads"));
            tools->insertSeparator(options);
        }
    }
}

void TfrmOrvexBrowser::createBars()
{
    // The top dock at its design places: the menu bar and the page-window buttons on the first
    // row, then the standard buttons and the address bar each on a row of their own.
    const QHash<QString, QMenu*> external{
        {"mBack", m_pages->mBack()}, {"mForward", m_pages->mForward()}, {"mHome", m_home->mHome()},
        {"mUpDir", m_address->mUpDir()}, {"mGo", m_address->mGo()},
        {"mRecents", m_session->recent().mRecents()},
        {"mAutoRefreshCurrent", m_pages->autoRefresh()->mAutoRefreshCurrent()},
        {"mAutoRefreshAll", m_pages->autoRefresh()->mAutoRefreshAll()}};
    m_menuBar = new MenuBar(*m_commands, external, this);
    m_top.addBar(m_menuBar, false);
    m_mdiControl = new MdiControlBar(*m_commands, this);
    m_top.addBar(m_mdiControl, false);
    QHash<QString, QMenu*> menus;
    for (const QString& name : m_menuBar->menuNames())
        menus.insert(name, m_menuBar->menu(name));
    m_buttons = new StandardButtons(*m_commands, menus, this);
    m_top.addBar(m_buttons, true);
    m_top.addBar(m_address, true);

    ViewCommands::Bars bars;
    bars.top = &m_top;
    bars.bottom = &m_bottom;
    for (QToolBar* bar : {static_cast<QToolBar*>(m_buttons), static_cast<QToolBar*>(m_address), m_tabs,
                          static_cast<QToolBar*>(m_status)})
        bars.byName.insert(bar->objectName(), bar);
    m_view = new ViewCommands(*m_commands, *m_pages, bars, m_ctx.shell, m_ctx.programFolder,
                              [this] { return m_ctx.languageFile; }, this);
    m_barMenu = CreateBarMenu(*m_commands, m_menuBar->menu("mSkins"), this);
}

QMenu* TfrmOrvexBrowser::createPopupMenu()
{
    // Qt releases the menu it is given after showing it: hand it a copy of the bars' menu.
    auto* menu = new QMenu(this);
    for (QAction* a : m_barMenu->actions())
        menu->addAction(a);
    return menu;
}

void TfrmOrvexBrowser::LoadButtons()
{
    m_buttons->applyTextAndIcons(ReadInt("BtnText", 1), ReadInt("BtnIcon", 1));
    // The other buttons: Go on the address bar, the page-window buttons 6 to 16.
    const int otherText = ReadInt("OBtnText", 0);
    m_address->bGo->setToolButtonStyle(otherText == 0 ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    for (int number = 6; number <= 16; ++number)
        if (CommandButton* button = m_mdiControl->button(number))
            button->setShown(ReadBool(QStringLiteral("OButton%1").arg(number)));
}

void TfrmOrvexBrowser::createTray()
{
    m_tray = new QSystemTrayIcon(ProgramIcon(), this);
    m_tray->setObjectName("TrayIcon");
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName("tbxTrayMenu");
    const char* const items[] = {"actShowHide", nullptr, "actCloseAll", "actRefreshAll", "actOffline", nullptr,
                                 "actBlock", "actAllowPictures", "actAllowFlash", "actAllowSounds",
                                 "actAllowVideos", nullptr, "actOBrowserOptions", "actCustomizeTrayIcon",
                                 nullptr, "actAbout", nullptr, "actSaveExit", "actExit"};
    for (const char* item : items) {
        if (!item)
            m_trayMenu->addSeparator();
        else if (QAction* a = m_commands->action(QString::fromLatin1(item)))
            m_trayMenu->addAction(a);
    }
    m_tray->setContextMenu(m_trayMenu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            TrayIconClick();
        else if (reason == QSystemTrayIcon::DoubleClick)
            TrayIconDblClick();
    });

    // A notification area may come and go with the desktop; a window hidden in a tray that
    // disappeared comes back.
    m_trayWatch = new QTimer(this);
    m_trayWatch->setObjectName("TrayWatch");
    m_trayWatch->setInterval(2000);
    connect(m_trayWatch, &QTimer::timeout, this, &TfrmOrvexBrowser::checkTrayAvailability);
}

void TfrmOrvexBrowser::createTimers()
{
    auto make = [this](QTimer*& timer, const char* name, int interval, bool once) {
        timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(interval);
        timer->setSingleShot(once);
    };
    make(TimerInit, "TimerInit", 1, true);
    make(TmrFocus, "TmrFocus", 2000, false);
    make(TATimer, "TATimer", 2000, false);
    make(uTimer, "uTimer", 300, false);
    make(MCTimer, "MCTimer", 30, false);
    make(TimerPopup, "TimerPopup", 350, false);
    make(tmrPageActive, "tmrPageActive", 300, false);

    connect(TimerInit, &QTimer::timeout, this, &TfrmOrvexBrowser::TimerInitTimer);
    connect(TmrFocus, &QTimer::timeout, this, [this] {
        TmrFocus->stop();
        m_focusRedirects = 0;
    });
    connect(TATimer, &QTimer::timeout, this, [this] {
        m_addressTyping = false;
        TATimer->stop();
    });
    connect(uTimer, &QTimer::timeout, this, [this] {
        m_userClick = false;
        m_contextMenuOpen = false;
        uTimer->stop();
    });

    // The application-wide input and the pop-up blocker work with the flags and timers above.
    m_input = new InputHook(*this);
    m_popups = new PopupBlocker(*m_pages, *m_input, *m_status, TimerPopup, this);
    m_popups->registerCommands(*m_commands);
    m_pages->setNewWindowHandler(
        [this](TfrmPage* page, const NewWindowRequest& request) { return m_popups->WBNewWindow2(page, request); });
}

void TfrmOrvexBrowser::InstallFocusCallback()
{
    m_input->InstallFocusCallback();
}

void TfrmOrvexBrowser::RemoveFocusCallback()
{
    m_input->RemoveFocusCallback();
}

void TfrmOrvexBrowser::StopPopupSound()
{
    m_popups->StopSound();
}

// ---------------------------------------------------------------------------------------------
// Creation

QString TfrmOrvexBrowser::readOption(const char* key)
{
    const QString name = QString::fromLatin1(key);
    QString value;
    if (intKeys().contains(name))
        value = QString::number(ReadInt(name));
    else
        value = ReadSetting(name);
    m_options.insert(name, value);
    return value;
}

void TfrmOrvexBrowser::FormCreate()
{
    // 2. Default bounds from the primary screen.
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1024, 768);
    const WindowBounds defaults = DefaultWindowBounds(screenSize);

    // 3. The width the side panel takes when it opens.
    m_sideRestoreWidth = ReadInt(Key::SideWidth, 200);

    // 4.-6. The stored bounds, each within its limits or its default.
    WindowBounds stored;
    stored.left = ReadInt(Key::Left, defaults.left);
    stored.top = ReadInt(Key::Top, defaults.top);
    stored.height = ReadInt(Key::Height, defaults.height);
    stored.width = ReadInt(Key::Width, defaults.width);
    const WindowBounds bounds = AcceptStoredBounds(stored, defaults, NearestMonitor(stored.rect()), kDesignSize);
    resize(bounds.width, bounds.height);
    move(bounds.left, bounds.top);
    m_normalGeometry = bounds.rect();

    // 7.
    if (ReadBool(Key::Maximized)) {
        m_lastState = Qt::WindowMaximized;  // the stored state, not a change by the user
        setWindowState(windowState() | Qt::WindowMaximized);
    }

    // 8.-11. Values of the engine and the shell.
    DisableScriptDebugger();
    m_channelShortcutName = QStringLiteral("Channel Shortcut");
    m_internetShortcutName = QStringLiteral("Internet Shortcut");
    m_linksFolderName = QStringLiteral("Links");
    if (m_ctx.registry) {
        if (auto v = m_ctx.registry->readString("HKEY_CLASSES_ROOT\\ChannelShortcut", QString()))
            m_channelShortcutName = *v;
        if (auto v = m_ctx.registry->readString("HKEY_CLASSES_ROOT\\InternetShortcut", QString()))
            m_internetShortcutName = *v;
        if (auto v = m_ctx.registry->readString(RegistryKey::EngineToolbar, "LinksFolderName"); v && !v->isEmpty())
            m_linksFolderName = *v;
    }

    // 12.-14.
    DetectHostedToolbars();
    m_tray->setToolTip(QString::fromLatin1(kProductName));
    actOfflineUpdate();
    ShowSecurityLevel(-1);
    // The typed-address list was loaded into the box with its newest entry as the text: without a
    // page the box starts empty.
    m_address->setAddress(QString());

    // 15.-21.
    applyBarVisibility();
    LoadButtons();
    UseSystemFont();
    ApplySkin(ReadSetting("Skin"));
    TranslateForm();
    LoadSettings();
    RestoreToolbarLayout();

    // 22.
    TimerInit->start();
}

void TfrmOrvexBrowser::applyBarVisibility()
{
    const std::pair<const char*, const char*> bars[] = {
        {"tbtButtons", "ButtonsBar"}, {"tbtAddressBar", "AddressBar"}, {"tbtLinks", "Linksbar"},
        {"tbtSearchBar", "SearchBar"}, {"tbtTabs", "TabsBar"},        {"tbtStatus", "StatusBar"},
    };
    for (const auto& [name, key] : bars) {
        const bool visible = ReadBool(QString::fromLatin1(key));
        QToolBar* bar = findChild<QToolBar*>(QString::fromLatin1(name));
        if (!bar)
            continue;
        ToolbarDock& dock = toolBarArea(bar) == Qt::BottomToolBarArea ? m_bottom : m_top;
        dock.setBarVisible(bar, visible);
    }
}

void TfrmOrvexBrowser::DisableScriptDebugger()
{
    if (m_ctx.registry)
        m_ctx.registry->writeString(RegistryKey::EngineMain, "Disable Script Debugger", "yes");
}

void TfrmOrvexBrowser::actOfflineUpdate()
{
    // Working offline arrives with the offline mode; until then the program is always online.
    m_status->setOffline(false);
}

void TfrmOrvexBrowser::UseSystemFont()
{
    QFont f = QToolTip::font();
    if (f.pointSize() > 11 || f.pointSize() < 8)
        f.setPointSize(8);
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    setFont(f);
    QFont bold = f;
    bold.setBold(true);
    m_status->fpStopperText->setFont(bold);
    m_tabStrip->setTabFont(m_status->fpStatusText->font());
}

void TfrmOrvexBrowser::LoadSettings()
{
    for (const char* key : kLoadOrder)
        readOption(key);

    m_pages->LoadSettings();
    m_session->LoadSettings();

    // What takes effect at once.
    m_address->setGoButtonShown(optionOn("OButton1"));
    m_menuBar->setMailProgram(optionOn("ProgramEMailClient"));
    m_status->setSoundOn(optionOn("KPPlaySound"));
    m_popups->LoadSettings();
    applyTrayIcon();
    ApplyContentSwitches();
}

// ---------------------------------------------------------------------------------------------
// Start-up, on the first tick after creation

void TfrmOrvexBrowser::TimerInitTimer()
{
    TimerInit->stop();
    ReadBool("LockToolbars");
    show();
    RebuildHomeMenu();

    if (ReadBool("FullScreen")) {
        // Full screen arrives with its own component.
    } else if (ReadBool("FullDesktop")) {
    } else {
        m_top.setShown(true);
        m_bottom.setShown(true);
    }

    QCoreApplication::processEvents();
    EnableTimer(TmrFocus);

    RegisterUserAgentToken();
    RebuildFavorites();
    SearchHistory(ReadInt("HistoryView", 0));
    BuildGroupsMenu();
    BuildEditorsMenu();
    BuildProxyMenu();
    ApplyProxy();
    RebuildRecentMenu();

    if (m_ctx.splash) {
        m_ctx.splash->close();
        m_ctx.splash->deleteLater();
        m_ctx.splash = nullptr;
    }

    if (ReadBool(Key::ShowTips) || ReadSetting(Key::TipVersion, QString()) != QLatin1String("2.0")) {
        WriteSetting(Key::ShowTips, "yes");
        WriteSetting(Key::TipVersion, "2.0");
        actTipsExecute();
    }

    WriteSetting(Key::VersionInfo, QString::fromLatin1(kVersionText));
    RestoreSidePanel();

    // The command line, then the texts handed over while the program was starting.
    if (m_ctx.commandLine.hasParameters())
        m_pages->OpenText(m_ctx.commandLine.text(), PageManager::TextSource::CommandLine);
    m_ctx.startupInProgress = false;
    if (m_ctx.pendingUrls) {
        const QStringList pending = *m_ctx.pendingUrls;
        m_ctx.pendingUrls.reset();
        for (const QString& text : pending)
            m_pages->OpenText(text, PageManager::TextSource::HandOver);
    }

    RestoreLastPages();
    OpenStartPages();

    m_searchLang = ReadInt("SearchLang", 18);
    m_searchEncode = ReadInt("SearchEncode");
    RebuildSearchParameters();

    m_startupComplete = true;
    WriteSetting(Key::ProperlyClosed, "no");
    LoadKeywordLists();
    FlushSettings();
    ResumeFolderMonitor(true);
    InstallFocusCallback();

    m_trayWasAvailable = trayUsable();
    m_trayWatch->start();
    emit startupCompleted();
}

// ---------------------------------------------------------------------------------------------
// Hand-over from later starts

void TfrmOrvexBrowser::BringForward()
{
    if (m_shuttingDown || m_inTray)
        return;
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void TfrmOrvexBrowser::WMCopyData(const QString& text)
{
    if (m_shuttingDown)
        return;
    if (m_inTray)
        RestoreFromTray();
    if (text.isEmpty())
        return;
    if (m_ctx.startupInProgress) {
        try {
            if (!m_ctx.pendingUrls)
                m_ctx.pendingUrls.emplace();
            m_ctx.pendingUrls->append(text);
        } catch (...) {
        }
        return;
    }
    m_pages->OpenText(text, PageManager::TextSource::HandOver);
}

// ---------------------------------------------------------------------------------------------
// What the pages show in the main window

void TfrmOrvexBrowser::setAddressTyping()
{
    m_addressTyping = true;
    EnableTimer(TATimer);
}

void TfrmOrvexBrowser::showAddress(const QString& address)
{
    m_address->setAddress(address);
}

void TfrmOrvexBrowser::focusAddressBar()
{
    if (m_address->isVisible())
        m_address->focusForTyping();
}

void TfrmOrvexBrowser::focusTopDock()
{
    setFocus(Qt::OtherFocusReason);
}

void TfrmOrvexBrowser::restartPageActiveTimer()
{
    tmrPageActive->stop();
    tmrPageActive->start();
}

QSize TfrmOrvexBrowser::pageClientArea() const
{
    return m_mdi->viewport()->size();
}

void TfrmOrvexBrowser::markUserAction()
{
    m_userClick = true;
    EnableTimer(uTimer);
}

void TfrmOrvexBrowser::clearAddressTyping()
{
    m_addressTyping = false;
    TATimer->stop();
}

// ---------------------------------------------------------------------------------------------
// Start pages and the Home menu

void TfrmOrvexBrowser::RebuildHomeMenu()
{
    m_home->RebuildHomeMenu(optionOn("EnableOpenAllHome"));
}

void TfrmOrvexBrowser::OpenStartPages()
{
    if (m_pages->pageCount() > 0)
        return;
    const int startupMode = option("StartupMode").toInt();
    // Extra home pages open maximised for this run only: the stored choice stays as it was,
    // though maximising a page would otherwise store it.
    const QString storedOpenMax = ReadSetting("OpenMax");
    const bool openMaxForThisRun =
        optionOn("StartsWithExtraHomePage") && startupMode == 0 && m_home->entryCount() > 0;
    if (openMaxForThisRun)
        m_pages->setOpenMaxForThisRun(true);
    if (optionOn("StartsWithHomePage"))
        m_pages->OpenHomePage(true);
    if (m_home->entryCount() > 0) {
        if (optionOn("StartsWithExtraHomePage"))
            m_home->OpenExtraHomePages();
        // The index of the options dialog's list: 1 is its "Tile Horizontally" entry, which
        // tiles the pages side by side, and 2 the other way round.
        if (startupMode == 1)
            m_pages->actTileVerticallyExecute();
        else if (startupMode == 2)
            m_pages->actTileHorizontallyExecute();
        else if (startupMode == 3)
            m_pages->actCascadeExecute();
    }
    if (openMaxForThisRun)
        WriteSetting("OpenMax", storedOpenMax);
}

// ---------------------------------------------------------------------------------------------
// Window state, bounds and the system commands

void TfrmOrvexBrowser::WMSysCommand(SysCommand command)
{
    switch (command) {
    case SysCommand::Maximize:
        showMaximized();
        break;
    case SysCommand::Minimize:
        showMinimized();
        break;
    case SysCommand::Restore:
        showNormal();
        break;
    case SysCommand::Close:
        if (trayUsable() && optionOn("CloseToTray"))
            HideToTray();
        else
            close();
        break;
    }
}

void TfrmOrvexBrowser::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || m_shuttingDown)
        return;
    // The platform may repeat a change with a different old state; the state this window last
    // had is what counts.
    const Qt::WindowStates old = m_lastState & ~Qt::WindowActive;
    m_lastState = windowState();
    if ((old & ~Qt::WindowActive) != (m_lastState & ~Qt::WindowActive))
        windowStateChanged(old);
}

void TfrmOrvexBrowser::windowStateChanged(Qt::WindowStates oldState)
{
    const Qt::WindowStates now = windowState();
    const bool wasNormal = !(oldState & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    if ((now & Qt::WindowMaximized) && !(now & Qt::WindowMinimized) && !(oldState & Qt::WindowMaximized)) {
        if (wasNormal)
            saveBoundsFrom(m_normalGeometry);
        WriteSetting(Key::Maximized, "yes");
    } else if (now == Qt::WindowNoState && (oldState & Qt::WindowMaximized)) {
        WriteSetting(Key::Maximized, "no");
    } else if ((now & Qt::WindowMinimized) && !(oldState & Qt::WindowMinimized)) {
        if (wasNormal)
            saveBoundsFrom(m_normalGeometry);
        if (trayUsable() && (optionOn("MinimizeToTray") || !optionOn("ShowInTaskBar")))
            QTimer::singleShot(0, this, [this] {
                if (windowState() & Qt::WindowMinimized)
                    HideToTray();
            });
    }
}

void TfrmOrvexBrowser::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (windowState() == Qt::WindowNoState && isVisible())
        m_normalGeometry = QRect(pos(), size());
}

void TfrmOrvexBrowser::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_shuttingDown)
        return;
    if (windowState() == Qt::WindowNoState && isVisible())
        m_normalGeometry = QRect(pos(), size());
}

bool TfrmOrvexBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mdi->viewport() && event->type() == QEvent::Resize && !m_shuttingDown)
        FitPagesToClientArea();
    return QMainWindow::eventFilter(watched, event);
}

void TfrmOrvexBrowser::FitPagesToClientArea()
{
    if (m_shuttingDown)
        return;
    const QSize area = pageClientArea();
    for (TfrmPage* page : m_pages->pagesInZOrder())
        if (page->maximised())
            page->resize(area);
}

void TfrmOrvexBrowser::SaveWindowBounds()
{
    if (windowState() != Qt::WindowNoState)
        return;
    saveBoundsFrom(QRect(pos(), size()));
}

void TfrmOrvexBrowser::saveBoundsFrom(const QRect& r)
{
    if (!r.isValid())
        return;
    const QRect monitor = NearestMonitor(r);
    if (LeftAccepted(r.left(), monitor, r.size()))
        WriteSetting(Key::Left, QString::number(r.left()));
    if (TopAccepted(r.top(), monitor, r.size()))
        WriteSetting(Key::Top, QString::number(r.top()));
    if (HeightAccepted(r.height(), monitor))
        WriteSetting(Key::Height, QString::number(r.height()));
    if (WidthAccepted(r.width(), monitor))
        WriteSetting(Key::Width, QString::number(r.width()));
}

void TfrmOrvexBrowser::ShowSecurityLevel(int level)
{
    m_status->ShowSecurityLevel(level);
}

// ---------------------------------------------------------------------------------------------
// Tray

bool TfrmOrvexBrowser::trayUsable() const
{
    const bool available = m_ctx.trayAvailable ? m_ctx.trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
    return available && optionOn("EnableTrayIcon");
}

void TfrmOrvexBrowser::applyTrayIcon()
{
    const bool available = m_ctx.trayAvailable ? m_ctx.trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
    m_tray->setVisible(available && !m_shuttingDown && (optionOn("EnableTrayIcon") || m_inTray));
}

void TfrmOrvexBrowser::checkTrayAvailability()
{
    if (m_shuttingDown)
        return;
    const bool available = m_ctx.trayAvailable ? m_ctx.trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
    if (!available && m_inTray)
        RestoreFromTray();
    if (available != m_trayWasAvailable)
        applyTrayIcon();
    m_trayWasAvailable = available;
}

void TfrmOrvexBrowser::HideToTray()
{
    const bool available = m_ctx.trayAvailable ? m_ctx.trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
    // Never hide into a notification area that cannot be seen: the window would be lost.
    if (!available || m_shuttingDown)
        return;
    m_inTray = true;
    SaveToolbarLayout();
    m_restoreMaximized = bool(windowState() & Qt::WindowMaximized);
    m_tabStrip->setSuspended(true);
    hide();
    applyTrayIcon();
}

void TfrmOrvexBrowser::RestoreFromTray()
{
    if (m_restoreMaximized)
        showMaximized();
    else if (windowState() & Qt::WindowMinimized)
        showNormal();
    else
        show();
    raise();
    activateWindow();
    m_inTray = false;
    m_tabStrip->setSuspended(false);
    m_bandPage = 0;
    tmrPageActive->stop();
    tmrPageActive->start();
    applyTrayIcon();
}

void TfrmOrvexBrowser::actShowHideExecute()
{
    if (m_inTray)
        RestoreFromTray();
    else
        HideToTray();
}

void TfrmOrvexBrowser::TrayIconClick()
{
    if (optionOn("ShowInTaskBar")) {
        actShowHideExecute();
        return;
    }
    QCoreApplication::processEvents();
    if (!m_inTray) {
        raise();
        activateWindow();
    }
}

void TfrmOrvexBrowser::TrayIconDblClick()
{
    if (!optionOn("ShowInTaskBar"))
        actShowHideExecute();
}

// ---------------------------------------------------------------------------------------------
// Commands

void TfrmOrvexBrowser::actExitExecute()
{
    close();
}

void TfrmOrvexBrowser::actSaveExitExecute()
{
    m_saveAndExit = true;
    close();
}

void TfrmOrvexBrowser::actAboutExecute()
{
    TfrmAbout about({}, this);
    about.exec();
}

// ---------------------------------------------------------------------------------------------
// Close and shutdown

void TfrmOrvexBrowser::closeEvent(QCloseEvent* event)
{
    if (m_shuttingDown) {
        event->accept();
        return;
    }
    // The title bar's close button may only hide the window to the tray.
    if (event->spontaneous() && trayUsable() && optionOn("CloseToTray")) {
        event->ignore();
        HideToTray();
        return;
    }
    // Downloads still running are asked about before anything of the close is done.
    if (m_ctx.downloads && !m_ctx.downloads->confirmExit(this)) {
        event->ignore();
        m_saveAndExit = false;
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        m_saveAndExit = false;
        return;
    }
    Shutdown();
    event->accept();
    emit closeAccepted();
}

bool TfrmOrvexBrowser::FormCloseQuery()
{
    return m_session->FormCloseQuery(m_saveAndExit, this);
}

void TfrmOrvexBrowser::StoreRecentPages()
{
    m_session->StoreRecentPages();
}

void TfrmOrvexBrowser::RestoreLastPages()
{
    m_session->RestoreLastPages();
}

void TfrmOrvexBrowser::RebuildRecentMenu()
{
    m_session->recent().RebuildRecentMenu(m_session->recent().enabled(), false);
}

void TfrmOrvexBrowser::Shutdown()
{
    if (!m_inTray)
        SaveToolbarLayout();
    m_pages->setBulkClose(true);
    StoreRecentPages();
    WriteSetting(Key::ProperlyClosed, "yes");
    m_shuttingDown = true;
    TmrFocus->stop();
    m_trayWatch->stop();
    SaveWindowBounds();
    DisconnectHostedSearchBar();
    StopPopupSound();
    m_tray->setContextMenu(nullptr);
    m_tray->hide();
    UnregisterFlashFilter();
    ResumeFolderMonitor(false);
    hide();
    RemoveFocusCallback();
    try {
        CloseSettings();
        if (m_ctx.instance)
            m_ctx.instance->release();
    } catch (...) {
    }
}

void TfrmOrvexBrowser::FormDestroy()
{
    // The recent list goes with the window: pages released after this record nothing.
    m_pages->setSessionFiles(nullptr);
    if (optionOn("AlwaysClearWhenExit"))
        ClearPrivateDataAtExit();
}

StatusView& TfrmOrvexBrowser::statusView() const
{
    return *m_status;
}
