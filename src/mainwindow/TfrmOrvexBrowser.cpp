#include "mainwindow/TfrmOrvexBrowser.h"

#include "app/AppContext.h"
#include "app/CommandTable.h"
#include "app/EnableTimer.h"
#include "app/HintFont.h"
#include "app/Icons.h"
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "app/StepsInTurns.h"
#include "app/Version.h"
#include "browsing/PrivacyCleaner.h"
#include "browsing/ProxyMenu.h"
#include "browsing/ContentSwitches.h"
#include "browsing/EngineOptions.h"
#include "browsing/OfflineMode.h"
#include "finding/AddressBar.h"
#include "finding/SearchBar.h"
#include "finding/SearchKeywords.h"
#include "finding/WebSearch.h"
#include "finding/Favorites.h"
#include "finding/HistoryPanel.h"
#include "finding/PageGroups.h"
#include "mainwindow/BrowsingHistory.h"
#include "mainwindow/DownloadsCommand.h"
#include "mainwindow/HandOver.h"
#include "mainwindow/HomeMenu.h"
#include "mainwindow/InputHook.h"
#include "mainwindow/LanguageMenu.h"
#include "app/InterfaceLanguage.h"
#include "mainwindow/UserActivity.h"
#include "mainwindow/MailAndDialogs.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/MenuBar.h"
#include "mainwindow/MenuCommands.h"
#include "mainwindow/OptionsDialogHost.h"
#include "mainwindow/PageStage.h"
#include "mainwindow/PrivacyCleaners.h"
#include "mainwindow/SmallDialogs.h"
#include "mainwindow/SidePanel.h"
#include "mainwindow/SideSplitter.h"
#include "mainwindow/Skins.h"
#include "mainwindow/StatusBar.h"
#include "mainwindow/Toolbars.h"
#include "mainwindow/ToolbarPlaces.h"
#include "mainwindow/ButtonChoices.h"
#include "mainwindow/TfrmCustomizeButtons.h"
#include "mainwindow/ViewCommands.h"
#include "mainwindow/WindowPlacement.h"
#include "mainwindow/WindowSearch.h"
#include "mainwindow/WindowTray.h"
#include "options/TfrmAbout.h"
// Mail, HTML editors and the small dialogs.
#include "options/HtmlEditors.h"
#include "options/PageCopies.h"
#include "options/TfrmOptions.h"
// Full screen and full desktop; the bars of other makers' toolbars.
#include "mainwindow/FullScreen.h"
#include "mainwindow/HostedBars.h"
#include "platform/HostedToolbars.h"
#include "pages/AutoRefresh.h"
#include "pages/PageArrangement.h"
#include "pages/PageManager.h"
#include "pages/PopupBlocker.h"
#include "pages/RecentPages.h"
#include "pages/SessionFiles.h"
#include "pages/TabMenu.h"
#include "pages/TabStrip.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"
#include "platform/EngineDownloads.h"
#include "platform/SingleInstance.h"
#include "platform/UrlHistory.h"

#include <QGuiApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <functional>

namespace {
// A step of the creation, the start-up or the shutdown.
using Step = std::function<void()>;

void RunSteps(std::initializer_list<Step> steps)
{
    for (const Step& step : steps)
        step();
}

// None of the toolbars of other makers is installed on this platform.
const NoHostedToolbars kHostedToolbars;
}  // namespace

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
    // The language files are in "Lang" beside the program; the entry chose the language.
    SetLanguageFolder(m_ctx.programFolder + QStringLiteral("Lang/"));
    SetCurrentLanguageFile(m_ctx.languageFile);
    createLayout();
    createCommands();
    createTimers();
    createOptionsHost();
    FormCreate();
}

TfrmOrvexBrowser::~TfrmOrvexBrowser()
{
    // The input hook and the pop-up blocker go first: the rest of the window goes away under them.
    m_pages->setNewWindowHandler({});
    delete m_input;
    m_input = nullptr;
    // The placement watches the window's events, which go on while the window goes away.
    delete m_placement;
    m_placement = nullptr;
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
    // The side panel, hidden and collapsed until a section opens, beside the page area.
    m_side = new SidePanel;
    m_mdi = new QMdiArea;
    m_mdi->setObjectName("MDIClient");
    m_mdi->viewport()->installEventFilter(this);
    m_splitter = new SideSplitter(m_side, m_mdi, this);
    // The page area lies in the room the docks leave, or under them in full screen.
    m_pageStage = new PageStage(*this, *m_splitter);

    m_address = new AddressBar(this);

    // The web search: the search bar, and the search panel that the side column shows.
    m_searching = std::make_unique<WindowSearch>(m_ctx.profileFolder, this);

    m_tabs = new QToolBar(tr("Window Tabs"), this);
    m_tabs->setObjectName("tbtTabs");
    m_tabs->setMovable(false);
    // The tab strip keeps its place whatever the lock says.
    m_tabs->setProperty("orvexBarFixed", true);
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
    m_pageHost = std::make_unique<PageWindowHost>(
        PageWindowHost::Services{this, m_address, m_status, m_mdi->viewport(), [this] { return m_shuttingDown; }});
    m_pages = new PageManager(*m_pageHost, m_mdi, m_tabStrip, *m_ctx.engines, *m_ctx.prompts, *m_ctx.dialogs, this);
    m_session = new SessionFiles(*m_pages, *m_ctx.prompts, m_ctx.profileFolder, this);
    m_pages->registerCommands(*m_commands);
    m_pages->connectTabStrip();
    m_home = new HomeMenu(*m_pages, m_ctx.profileFolder, this);
    m_commands->add(MenuCommands());
    // The side panel's sections and commands; find and highlight for the search bar's text.
    m_side->attach(*m_splitter, *m_commands, [this] {
        if (m_placement)
            m_placement->FitPagesToClientArea();
    });
    WindowSearch::Services search;
    search.context = &m_ctx;
    search.commands = m_commands;
    search.pages = m_pages;
    search.side = m_side;
    search.address = m_address;
    search.newAddress = [this] { return m_options.newAddress; };
    search.startupComplete = [this] { return m_startupComplete; };
    m_searching->attach(search);
    // The page groups keep the submenus that add pages to a group.
    m_groups = new PageGroups(*m_pages, *m_ctx.prompts, *m_ctx.dialogs, m_ctx.registry, m_ctx.profileFolder, this);
    createBars();
    m_groups->setGroupsMenu(m_menuBar->menu("mGroups"));
    m_groups->registerCommands(*m_commands);
    m_pages->tabMenu().setAddToGroupMenu(m_groups->mCAddToGroup());

    // The browsing history: the store in the profile folder, the visits of every page, the
    // history panel and the address bar's suggestions from it.
    m_history = std::make_unique<BrowsingHistory>(
        BrowsingHistory::Services{m_ctx.profileFolder, m_ctx.visitedLinks, m_pages, m_commands, m_side, m_address, m_favorites},
        this);
    // Proxy switching and privacy cleaning.
    m_proxy = new ProxyMenu(*m_commands, m_menuBar->menu("mProxy"), *m_ctx.prompts, m_ctx.proxy, m_ctx.profileFolder,
                            this, this);
    PrivacyCleaners::Services privacy;
    privacy.context = &m_ctx;
    privacy.commands = m_commands;
    privacy.window = this;
    privacy.address = m_address;
    privacy.pages = m_pages;
    privacy.session = m_session;
    privacy.history = &m_history->store();
    privacy.historyPanel = m_history->panel();
    privacy.keywords = &m_searching->keywords();
    m_privacy = PrivacyCleaners::create(privacy, this);

    m_tray = new WindowTray(*this, *m_commands, m_options, m_ctx.trayAvailable);
    m_pageHost->setTray(m_tray);
    connect(m_tray, &WindowTray::hiding, this, [this] { m_tabStrip->setSuspended(true); });
    // The bars' places are saved as the window goes into the tray.
    connect(m_tray, &WindowTray::hiding, m_places, &ToolbarPlaces::SaveToolbarLayout);
    connect(m_tray, &WindowTray::restored, this, [this] {
        m_tabStrip->setSuspended(false);
        m_hosted->forgetBandPage();
        m_pageHost->restartPageActiveTimer();
    });
    m_placement = new WindowPlacement(*this, *m_mdi->viewport(), *m_pages, [this] { return m_shuttingDown; });
    connect(m_placement, &WindowPlacement::minimized, m_tray, &WindowTray::windowMinimized);
    m_handOver = std::make_unique<HandOver>(HandOver::Services{this, &m_ctx, m_pages, m_tray, [this] { return m_shuttingDown; }});
    // Full screen and full desktop.
    FullScreen::Services fullScreen;
    fullScreen.window = this;
    fullScreen.top = &m_top;
    fullScreen.bottom = &m_bottom;
    fullScreen.commands = m_commands;
    fullScreen.placement = m_placement;
    fullScreen.stage = m_pageStage;
    fullScreen.shuttingDown = [this] { return m_shuttingDown; };
    fullScreen.autoHideTop = [this] { return m_options.autoHideTop; };
    fullScreen.autoHideBottom = [this] { return m_options.autoHideBottom; };
    fullScreen.activeAddress = [this] {
        TfrmPage* page = m_pages->activePage();
        return page ? page->address() : QString();
    };
    m_fullScreen = new FullScreen(std::move(fullScreen), this);
    m_fullScreen->registerCommands();

    m_commands->onExecute("actShowHide", [this] { m_tray->actShowHideExecute(); });
    m_commands->onExecute("actExit", [this] { close(); });
    m_commands->onExecute("actSaveExit", [this] {
        m_saveAndExit = true;
        close();
    });
    // The content switches, working offline and the engine's options.
    m_content = new ContentSwitches(*m_pages, *m_commands, m_ctx.engineControls, this);
    m_content->registerCommands();
    m_offline = new OfflineMode(*m_commands, m_ctx.engineControls, [this](bool offline) { m_status->setOffline(offline); },
                                this);
    m_offline->registerCommands();
    m_engineOptions = new EngineOptions(
        *m_commands, m_ctx.registry, m_ctx.engineControls, [this] { openOptions(TfrmOptions::BrowsingOptions); }, this);
    m_engineOptions->registerCommands();
    // The interface languages of the Tools menu.
    m_languages = new LanguageMenu(*m_commands, m_menuBar->menu("mInterfaceLanguage"), this,
                                   [this](const QString& file) { m_ctx.languageFile = file; }, this);
    m_languages->registerCommands();

    // Skins: the themes, the docks' pictures, the commands' pictures and the bars' text colour.
    Skins::Services skins;
    skins.window = this;
    skins.commands = m_commands;
    skins.mSkins = m_menuBar->menu("mSkins");
    skins.prompts = m_ctx.prompts;
    skins.texts = {m_address->lblAddress, findChild<QLabel*>("lblSearch"), m_status->fpStopperText,
                   m_status->fpStatusText};
    skins.gauge = m_status->WBGauge;
    skins.programFolder = m_ctx.programFolder;
    skins.profileFolder = m_ctx.profileFolder;
    m_skins = new Skins(skins, this);
    m_skins->registerCommands();
    // The options dialog and the commands that open it on a category.
    m_commands->onExecute("actOBrowserOptions", [this] { openOptions(TfrmOptions::HomePage); });
    m_commands->onExecute("actCustomizeTrayIcon", [this] { openOptions(TfrmOptions::TrayIcon); });
    m_commands->onExecute("actCustomizeProxy", [this] { openOptions(TfrmOptions::ProxyServer); });
    m_commands->onExecute("actSearchOptions", [this] { openOptions(TfrmOptions::SearchEngine); });

    m_commands->onExecute("actAbout", [this] {
        TfrmAbout about({}, this);
        about.exec();
    });
    // Mail, the HTML editors and the small dialogs.
    m_mailAndDialogs = std::make_unique<MailAndDialogs>(
        MailAndDialogs::Services{this, &m_ctx, m_commands, m_pages, m_address, &m_history->store(), m_menuBar->menu("mEditors")},
        this);

    // This run's downloads, from the Tools menu, when the engine keeps any.
    if (m_ctx.downloads)
        DownloadsCommand::install(*m_commands, *m_ctx.downloads, m_menuBar->menu("mTools"), this);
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
        {"mAutoRefreshAll", m_pages->autoRefresh()->mAutoRefreshAll()},
        {"mSearch", m_searching->bar()->mSearch()},
        // Page groups
        {"mAddToGroup", m_groups->mAddToGroup()}};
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
    m_top.addBar(m_searching->bar(), true);

    // The favorites: the tree of the side panel, the Favorites menu and the links bar.
    Favorites::Services favorites;
    favorites.pages = m_pages;
    favorites.prompts = m_ctx.prompts;
    favorites.dialogs = m_ctx.dialogs;
    favorites.window = this;
    favorites.mFavorites = m_menuBar->menu("mFavorites");
    favorites.shuttingDown = [this] { return m_shuttingDown; };
    m_favorites = new Favorites(m_ctx.profileFolder + QStringLiteral("Favorites"), favorites, this);
    m_favorites->registerCommands(*m_commands);
    m_side->setSectionWidget(SideSection::Favorites, m_favorites->panel());
    m_favorites->tbtLinks()->setParent(this);
    m_top.addBar(m_favorites->tbtLinks(), true);
    if (QMenu* importExport = m_menuBar->menu("mImportExport"))
        importExport->insertAction(m_commands->action("actImportGroups"), m_commands->action("actImportBrowserFavorites"));
    // The bars of other makers' toolbars, each on a row of its own below the links bar.
    HostedBars::Services hosted;
    hosted.commands = m_commands;
    hosted.pages = m_pages;
    hosted.top = &m_top;
    hosted.detection = &kHostedToolbars;
    hosted.shuttingDown = [this] { return m_shuttingDown; };
    m_hosted = new HostedBars(std::move(hosted), this, this);
    for (QToolBar* bar : m_hosted->bars())
        m_top.addBar(bar, true);
    m_hosted->registerCommands();

    ViewCommands::Bars bars;
    bars.top = &m_top;
    bars.bottom = &m_bottom;
    for (QToolBar* bar : {static_cast<QToolBar*>(m_buttons), static_cast<QToolBar*>(m_address), m_tabs,
                          static_cast<QToolBar*>(m_status), static_cast<QToolBar*>(m_searching->bar()),
                          m_favorites->tbtLinks()})
        bars.byName.insert(bar->objectName(), bar);
    m_view = new ViewCommands(*m_commands, *m_pages, bars, m_ctx.shell, m_ctx.programFolder,
                              [this] { return m_ctx.languageFile; }, this);
    m_barMenu = CreateBarMenu(*m_commands, m_menuBar->menu("mSkins"), this);

    // The places of the bars across starts, and their lock.
    m_places = new ToolbarPlaces(*this, m_top, m_bottom, [this] {
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        return s ? s->geometry().width() : width();
    }, this);
    m_places->registerCommands(*m_commands);
    // The buttons the user chose, and the dialog that chooses them.
    m_choices = std::make_unique<ButtonChoices>(*m_buttons, *m_mdiControl, *m_address, *m_searching->bar(), m_top);
    m_commands->onExecute("actCustomizeBtn", [this] {
        TfrmCustomizeButtons dialog(*m_choices, this);
        dialog.exec();
    });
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
    m_choices->LoadStandardButtons();
    m_choices->LoadOtherButtons();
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
    make(TimerPopup, "TimerPopup", 350, false);
    make(tmrPageActive, "tmrPageActive", 300, false);
    m_hosted->attachPageActiveTimer(tmrPageActive);
    m_pageHost->setPageActiveTimer(tmrPageActive);

    connect(TimerInit, &QTimer::timeout, this, &TfrmOrvexBrowser::TimerInitTimer);

    // The application-wide input and the pop-up blocker share what the user just did.
    m_activity = new UserActivity(this);
    m_pageHost->setUserActivity(m_activity);
    m_input = new InputHook(InputWindow{*this, *m_pageHost, *m_pages, *m_commands, *m_address, m_side}, *m_activity,
                            [this] {
                                return MouseGestures::Options{m_options.backForwardGestures, m_options.middleClickOpens,
                                                              m_options.middleClickBehind};
                            },
                            this);
    m_popups = new PopupBlocker(*m_pages, *m_activity, *m_status, TimerPopup, this);
    m_popups->registerCommands(*m_commands);
    m_pages->setNewWindowHandler(
        [this](TfrmPage* page, const NewWindowRequest& request) { return m_popups->WBNewWindow2(page, request); });
}

// ---------------------------------------------------------------------------------------------
// Creation

void TfrmOrvexBrowser::FormCreate()
{
    RunSteps({
        // The width the side panel takes when it opens.
        [this] { m_splitter->setRestoreWidth(ReadInt(Key::SideWidth, 200)); },
        [this] { m_placement->RestoreStoredBounds(); },
        [this] { m_engineOptions->DisableScriptDebugger(); },
        [this] { m_offline->restoreState(); },
        [this] { ShowSecurityLevel(-1); },
        // The typed-address list was loaded into the box with its newest entry as the text:
        // without a page the box starts empty.
        [this] { m_address->setAddress(QString()); },
        [this] { applyBarVisibility(); },
        // Which toolbars of other makers are there, and which of their bars are shown.
        [this] { m_hosted->StartupCheck(); },
        [this] { LoadButtons(); },
        [this] { UseSystemFont(); },
        // The skin, before the window is translated and the settings load.
        [this] { m_skins->ApplySkin(ReadSetting("Skin")); },
        // The window in the interface language, and the message texts with it.
        [this] { TranslateForm(this, false); },
        [this] { LoadSettings(); },
        [this] { m_places->RestoreToolbarLayout(); },
        // The start-up runs on the first tick, once the window exists.
        [this] { TimerInit->start(); },
    });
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

void TfrmOrvexBrowser::UseSystemFont()
{
    const QFont f = HintFont(SmallHintSize::RaiseTo8);
    setFont(f);
    QFont bold = f;
    bold.setBold(true);
    m_status->fpStopperText->setFont(bold);
    m_tabStrip->setTabFont(m_status->fpStatusText->font());
}

void TfrmOrvexBrowser::LoadSettings()
{
    m_options.load();
    m_side->setHideSplitter(ReadBool(Key::HideSplitter));

    m_pages->LoadSettings();
    m_session->LoadSettings();
    m_favorites->LoadSettings();
    m_groups->LoadSettings();

    // What takes effect at once.
    m_address->setGoButtonShown(m_options.goButton);
    m_menuBar->setMailProgram(m_options.mailProgram);
    m_buttons->setMailProgram(m_options.mailProgram);
    m_status->setSoundOn(m_options.playSound);
    m_popups->LoadSettings();
    m_tray->applyIcon();
    m_searching->search().LoadSettings();
    m_proxy->LoadSettings();
    m_privacy->LoadSettings();
    m_content->LoadSettings();
}

void TfrmOrvexBrowser::createOptionsHost()
{
    OptionsDialogHost::Services host;
    host.window = this;
    host.context = &m_ctx;
    host.options = &m_options;
    host.cleaner = m_privacy;
    host.address = m_address;
    host.popups = m_popups;
    host.search = &m_searching->search();
    host.proxy = m_proxy;
    host.pages = m_pages;
    host.side = m_side;
    host.groups = m_groups;
    host.favorites = m_favorites;
    host.home = m_home;
    host.session = m_session;
    host.placement = m_placement;
    host.loadSettings = [this] { LoadSettings(); };
    host.loadButtons = [this] { LoadButtons(); };
    m_optionsHost = new OptionsDialogHost(std::move(host), this);
}

void TfrmOrvexBrowser::openOptions(int category)
{
    m_optionsHost->openOptions(category);
}

TfrmOptions* TfrmOrvexBrowser::optionsDialog() const
{
    return m_optionsHost->dialog();
}

void TfrmOrvexBrowser::setDefaultBrowser(DefaultBrowser* registration)
{
    m_optionsHost->setDefaultBrowser(registration);
}

// ---------------------------------------------------------------------------------------------
// Start-up, on the first tick after creation

void TfrmOrvexBrowser::TimerInitTimer()
{
    TimerInit->stop();
    // Each step in a turn of its own: the first page's engine shares this thread and goes on
    // between them. A window closed while starting runs no further step.
    StepsInTurns::start(this, {
        [this] { m_places->setLocked(ReadBool("LockToolbars")); },
        // The mode of the last run, or both docks. The mode is set before the window first
        // shows, so that the window manager maps the window in it at once.
        [this] {
            m_fullScreen->RestoreAtStartup();
            show();
        },
        // The bars take their places again at the width the window is shown with.
        [this] { m_places->applyRestoredPlaces(); },
        // The user agent and the proxy before the first page asks for anything: an agent that
        // changes later makes the engine load its pages again, and a proxy applied later lets
        // them connect directly. (A start through the program's entry has them in force already.)
        [this] { m_engineOptions->RegisterUserAgentToken(); },
        [this] { m_proxy->ApplyProxyAtStart(); },
        // The first pages start loading before anything the user does not see yet is built or
        // painted: the command line, then the texts handed over while the program was starting;
        // the last pages and the start pages only after them, so that they open in that order.
        // The Home menu is built after the settings are loaded: they say whether it opens all.
        // The start pages are its entries. All in one turn, so that no later hand-over comes
        // between them.
        [this] {
            m_handOver->openHandedOverTexts();
            m_session->RestoreLastPages();
            m_home->RebuildHomeMenu(m_options.openAllHome);
            m_home->OpenStartPages(m_options.startsWithHomePage, m_options.startsWithExtraHomePage,
                                   m_options.startupMode);
        },
        [this] { m_input->focusGuard().forgetTurnsSoon(); },
        // The favorites tree, menu and links bar, then the folder monitor.
        [this] { m_favorites->RebuildFavorites(); },
        // Visits older than the days kept go in the background; then the stored history view.
        [this] { m_history->store().expireBefore(HistoryKeptSince(QDateTime::currentDateTime(), ReadInt("HistoryDays", 20))); },
        [this] { m_history->panel()->ShowStoredView(ReadInt("HistoryView", 0)); },
        [this] { m_groups->BuildGroupsMenu(); },
        [this] { m_mailAndDialogs->htmlEditors().BuildEditorsMenu(); },
        // The page copies that earlier runs left in the temporary folder.
        [this] { m_mailAndDialogs->pageCopies().removeStaleFolders(); },
        [this] { m_session->recent().RebuildRecentMenu(m_session->recent().enabled(), false); },
        [this] { m_proxy->BuildProxyMenu(); },
        [this] {
            if (m_ctx.splash) {
                m_ctx.splash->close();
                m_ctx.splash->deleteLater();
                m_ctx.splash = nullptr;
            }
        },
        // The tips of the day; a new version shows them again.
        [this] {
            if (ReadBool(Key::ShowTips) || ReadSetting(Key::TipVersion, QString()) != QLatin1String("2.0")) {
                WriteSetting(Key::ShowTips, "yes");
                WriteSetting(Key::TipVersion, "2.0");
                if (m_ctx.startupWindows)
                    m_mailAndDialogs->dialogs().actTipsExecute();
            }
        },
        [this] { m_mailAndDialogs->dialogs().runDonationReminder(); },
        [] { WriteSetting(Key::VersionInfo, QString::fromLatin1(kVersionText)); },
        // The side panel after the first pages: what it lists is not needed for them.
        [this] { m_side->RestoreAtStartup(); },
        [this] { m_searching->search().ReadSearchParameters(); },
        // From here a crash is told at the next start.
        [this] {
            m_startupComplete = true;
            WriteSetting(Key::ProperlyClosed, "no");
        },
        [this] { m_searching->keywords().LoadKeywordLists(); },
        [] { FlushSettings(); },
        [this] { m_input->focusGuard().InstallFocusCallback(); },
        [this] { m_tray->startWatching(); },
        [this] {
            m_startupFinished = true;
            emit startupCompleted();
        },
    }, [this] { return !m_shuttingDown; });
}

// ---------------------------------------------------------------------------------------------
// Hand-over from later starts

void TfrmOrvexBrowser::BringForward()
{
    m_handOver->BringForward();
}

void TfrmOrvexBrowser::WMCopyData(const QString& text)
{
    m_handOver->WMCopyData(text);
}

// ---------------------------------------------------------------------------------------------
// What the pages show in the main window

QString TfrmOrvexBrowser::searchKeywordText() const
{
    return m_searching->search().keywordText();
}

// ---------------------------------------------------------------------------------------------
// The system commands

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
        if (m_tray->closeHides())
            m_tray->HideToTray();
        else
            close();
        break;
    }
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
    if (event->spontaneous() && m_tray->closeHides()) {
        event->ignore();
        m_tray->HideToTray();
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

void TfrmOrvexBrowser::Shutdown()
{
    RunSteps({
        // The bars' places, unless they were saved when the window went into the tray.
        [this] {
            if (!m_tray->inTray())
                m_places->SaveToolbarLayout();
        },
        // The pages are recorded as they stand, before anything of the window goes.
        [this] { m_pages->setBulkClose(true); },
        [this] { m_session->StoreRecentPages(); },
        [] { WriteSetting(Key::ProperlyClosed, "yes"); },
        // From here no state change, hiding or resizing is recorded.
        [this] { m_shuttingDown = true; },
        [this] { m_tray->stopWatching(); },
        [this] { m_placement->SaveWindowBounds(); },
        [this] { m_popups->StopSound(); },
        [this] { m_tray->removeIcon(); },
        [this] { m_content->UnregisterFlashFilter(); },
        [this] { hide(); },
        // The copies saved for editors and mail go, and any copy still waiting for its page.
        [this] { m_mailAndDialogs->pageCopies().removeOwnFolder(); },
        [this] { m_input->focusGuard().RemoveFocusCallback(); },
        // The settings are written last, and the marker of the running instance goes with them.
        [this] {
            try {
                CloseSettings();
                if (m_ctx.instance)
                    m_ctx.instance->release();
            } catch (...) {
            }
        },
    });
}

void TfrmOrvexBrowser::FormDestroy()
{
    // The records chosen in the options go once the close was agreed and the pages were saved.
    if (m_shuttingDown)
        for (RecordKind kind : m_privacy->ClearAtExit())
            qWarning("The %s could not be cleared at exit.", InfoOf(kind).name);
    // The recent list goes with the window: pages released after this record nothing.
    m_session->stopFollowingPages();
}
