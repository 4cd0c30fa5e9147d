// The main window: the frame of the page windows with its docks and status bar. It owns the
// components and wires the commands to them; it runs the creation, the start-up on its first
// timer tick and the shutdown, each as one table of steps in their order.
#pragma once

#include "mainwindow/BrowsingHistory.h"
#include "mainwindow/MailAndDialogs.h"
#include "mainwindow/MainWindowOptions.h"
#include "mainwindow/OptionsDialogHost.h"
#include "mainwindow/PageWindowHost.h"
#include "mainwindow/ToolbarDock.h"
#include "mainwindow/WindowSearch.h"

#include <QMainWindow>
#include <QString>
#include <memory>
#include <optional>

struct AppContext;
class CommandTable;
class PageManager;
class QMdiArea;
class QMenu;
class QSplitter;
class QTimer;
class StatusBar;
class AddressBar;
class HomeMenu;
class SessionFiles;
class TabStrip;
class InputHook;
class UserActivity;
class PopupBlocker;
class MenuBar;
class MdiControlBar;
class StandardButtons;
class ViewCommands;
class ToolbarPlaces;
class ButtonChoices;
class WindowPlacement;
class WindowTray;
class HandOver;
class SidePanel;
class SideSplitter;
class PageStage;
class FindOnPage;
// The web search
class SearchBar;
class SearchKeywords;
class SearchPanel;
class WebSearch;
// The favorites.
class Favorites;
class UrlHistory;
class HistoryPanel;
class PageGroups;
class ProxyMenu;
class PrivacyCleaner;
class ContentSwitches;
class OfflineMode;
class EngineOptions;
// Skins
class Skins;
// Mail, HTML editors and the small dialogs.
class MailClient;
class PageCopies;
class HtmlEditors;
class TfrmOptions;
class SmallDialogs;
class DefaultBrowser;
// Full screen and full desktop; the bars of other makers' toolbars.
class FullScreen;
class HostedBars;
// The interface languages
class LanguageMenu;

class TfrmOrvexBrowser : public QMainWindow, public OptionsHost {
    Q_OBJECT

public:
    explicit TfrmOrvexBrowser(AppContext& context, QWidget* parent = nullptr);
    ~TfrmOrvexBrowser() override;

    // The window commands of the title bar and the system menu.
    enum class SysCommand { Maximize, Minimize, Restore, Close };
    void WMSysCommand(SysCommand command);

    // A text handed over by a later start of the program.
    void WMCopyData(const QString& text);
    // A later start connected: the window comes forward.
    void BringForward();

    // What the pages show in the main window and read from it: the window's page host.
    PageWindowHost& pageHost() const { return *m_pageHost; }
    bool inTray() const { return m_pageHost->inTray(); }
    bool shuttingDown() const { return m_shuttingDown; }
    bool addressTyping() const { return m_pageHost->addressTyping(); }
    void setAddressTyping() { m_pageHost->setAddressTyping(); }
    QSize pageClientArea() const { return m_pageHost->pageClientArea(); }
    void ShowSecurityLevel(int level) { m_pageHost->ShowSecurityLevel(level); }
    // Whether every step of the start-up has run.
    bool startupComplete() const { return m_startupFinished; }
    // The main-window settings as read by the last settings load.
    const MainWindowOptions& options() const { return m_options; }

    CommandTable& commands() const { return *m_commands; }
    PageManager& pages() const { return *m_pages; }
    WindowTray& tray() const { return *m_tray; }
    StatusBar* tbtStatus() const { return m_status; }
    AddressBar* tbtAddressBar() const { return m_address; }
    TabStrip* tabStrip() const { return m_tabStrip; }
    HomeMenu& homeMenu() const { return *m_home; }
    InputHook& inputHook() const { return *m_input; }
    UserActivity& userActivity() const { return *m_activity; }
    PopupBlocker& popupBlocker() const { return *m_popups; }
    SessionFiles& session() const { return *m_session; }
    MenuBar* tbtMainMenu() const { return m_menuBar; }
    StandardButtons* tbtButtons() const { return m_buttons; }
    MdiControlBar* tbtMDIControl() const { return m_mdiControl; }
    QMenu* tbxBarMenu() const { return m_barMenu; }
    ToolbarDock& tbdTop() { return m_top; }
    ToolbarDock& tbdBottom() { return m_bottom; }
    ToolbarPlaces& toolbarPlaces() const { return *m_places; }
    ButtonChoices& buttonChoices() const { return *m_choices; }
    // The side panel with its splitter, and find and highlight on the page.
    SidePanel& pnlSide() const { return *m_side; }
    SideSplitter& dfsSplitter() const { return *m_splitter; }
    FindOnPage& findOnPage() const { return m_searching->find(); }
    // The web search: the search bar, the search panel (for the side column) and the keywords.
    SearchBar* tbtSearchBar() const { return m_searching->bar(); }
    SearchPanel* pnlSearch() const { return m_searching->panel(); }
    SearchKeywords& searchKeywords() const { return m_searching->keywords(); }
    WebSearch& webSearch() const { return m_searching->search(); }
    // What find and highlight on the page look for: the search bar's keywords.
    QString searchKeywordText() const;
    // The favorites: their panel for the side panel, the Favorites menu and the links bar.
    Favorites& favorites() const { return *m_favorites; }
    // The browsing history and its panel, which the side panel shows as its history section.
    UrlHistory& urlHistory() const { return m_history->store(); }
    HistoryPanel* historyPanel() const { return m_history->panel(); }
    PageGroups& groups() const { return *m_groups; }
    ProxyMenu& proxyMenu() const { return *m_proxy; }
    PrivacyCleaner& privacy() const { return *m_privacy; }
    // The content switches, working offline and the engine's options.
    ContentSwitches& contentSwitches() const { return *m_content; }
    OfflineMode& offlineMode() const { return *m_offline; }
    EngineOptions& engineOptions() const { return *m_engineOptions; }
    // The skins: the themes, the docks' pictures and the colour of the bars' texts.
    Skins& skins() const { return *m_skins; }
    // Mail and the page's markup (source view, HTML editors).
    MailClient& mail() const { return m_mailAndDialogs->mail(); }
    HtmlEditors& htmlEditors() const { return m_mailAndDialogs->htmlEditors(); }
    PageCopies& pageCopies() const { return m_mailAndDialogs->pageCopies(); }

    // The options dialog, opened on a category; the one open, while it is.
    void openOptions(int category);
    // The program's registration as the desktop's browser, which the dialog's "Files and
    // Protocols" page edits; without it those boxes stay disabled.
    void setDefaultBrowser(DefaultBrowser* registration);
    TfrmOptions* optionsDialog() const;
    // What the options dialog reads of the window and has it do: the window's options host.
    bool goButtonShown() const override { return m_optionsHost->goButtonShown(); }
    QString popupSoundFile() const override { return m_optionsHost->popupSoundFile(); }
    QString searchServer() const override { return m_optionsHost->searchServer(); }
    int searchLanguage() const override { return m_optionsHost->searchLanguage(); }
    int searchEncoding() const override { return m_optionsHost->searchEncoding(); }
    QString currentProxy() const override { return m_optionsHost->currentProxy(); }
    std::optional<QString> activeDocumentAddress() const override { return m_optionsHost->activeDocumentAddress(); }
    void playPopupSound(const QString& file) override { m_optionsHost->playPopupSound(file); }
    void applySearchParameters(int language, int encoding) override { m_optionsHost->applySearchParameters(language, encoding); }
    void applyHideSplitter(bool on) override { m_optionsHost->applyHideSplitter(on); }
    void reloadSettings() override { m_optionsHost->reloadSettings(); }
    void rebuildAfterOptions() override { m_optionsHost->rebuildAfterOptions(); }
    // Full screen and full desktop; the bars of other makers' toolbars.
    FullScreen& fullScreen() const { return *m_fullScreen; }
    HostedBars& hostedBars() const { return *m_hosted; }
    // The Interface Language submenu and its commands.
    LanguageMenu& languages() const { return *m_languages; }

signals:
    void startupCompleted();
    // The close was accepted and the shutdown has run: the program may end.
    void closeAccepted();

protected:
    void closeEvent(QCloseEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void FormCreate();
    void TimerInitTimer();
    bool FormCloseQuery();
    void Shutdown();
    void FormDestroy();

    void createLayout();
    void createCommands();
    void createBars();
    void createTimers();
    void applyBarVisibility();
    void LoadButtons();
    void UseSystemFont();
    void LoadSettings();
    void createOptionsHost();

    AppContext& m_ctx;
    CommandTable* m_commands = nullptr;
    // What the pages show in the main window; made before them.
    std::unique_ptr<PageWindowHost> m_pageHost;
    PageManager* m_pages = nullptr;
    WindowTray* m_tray = nullptr;
    WindowPlacement* m_placement = nullptr;

    ToolbarDock m_top;
    ToolbarDock m_bottom;
    QToolBar* m_tabs = nullptr;
    TabStrip* m_tabStrip = nullptr;
    AddressBar* m_address = nullptr;
    HomeMenu* m_home = nullptr;
    InputHook* m_input = nullptr;
    UserActivity* m_activity = nullptr;
    PopupBlocker* m_popups = nullptr;
    SessionFiles* m_session = nullptr;
    MenuBar* m_menuBar = nullptr;
    MdiControlBar* m_mdiControl = nullptr;
    StandardButtons* m_buttons = nullptr;
    ViewCommands* m_view = nullptr;
    ToolbarPlaces* m_places = nullptr;
    std::unique_ptr<ButtonChoices> m_choices;
    std::unique_ptr<HandOver> m_handOver;
    QMenu* m_barMenu = nullptr;
    StatusBar* m_status = nullptr;
    SideSplitter* m_splitter = nullptr;
    PageStage* m_pageStage = nullptr;
    SidePanel* m_side = nullptr;
    PageGroups* m_groups = nullptr;
    QMdiArea* m_mdi = nullptr;
    // The web search and find on the page.
    std::unique_ptr<WindowSearch> m_searching;
    // The favorites (their panel is placed in the side panel).
    Favorites* m_favorites = nullptr;
    std::unique_ptr<BrowsingHistory> m_history;
    ProxyMenu* m_proxy = nullptr;
    PrivacyCleaner* m_privacy = nullptr;
    ContentSwitches* m_content = nullptr;
    OfflineMode* m_offline = nullptr;
    EngineOptions* m_engineOptions = nullptr;
    // Skins
    Skins* m_skins = nullptr;
    // Mail, the HTML editors and the small dialogs.
    std::unique_ptr<MailAndDialogs> m_mailAndDialogs;
    // The options dialog and what it reads of the window.
    OptionsDialogHost* m_optionsHost = nullptr;
    // Full screen and full desktop; the bars of other makers' toolbars.
    FullScreen* m_fullScreen = nullptr;
    HostedBars* m_hosted = nullptr;
    LanguageMenu* m_languages = nullptr;

    QTimer* TimerInit = nullptr;
    QTimer* TimerPopup = nullptr;
    QTimer* tmrPageActive = nullptr;

    // Main-window state, all cleared at creation.
    bool m_shuttingDown = false;
    bool m_startupComplete = false;
    bool m_startupFinished = false;
    bool m_saveAndExit = false;

    MainWindowOptions m_options;
};
