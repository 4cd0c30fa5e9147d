// The main window: the frame of the page windows with its docks, status bar, tray icon and
// timers. It owns the components and wires the commands to them; it runs the creation, the
// start-up on its first timer tick and the shutdown, in their fixed orders.
#pragma once

#include "mainwindow/ToolbarDock.h"
#include "pages/MainWindowView.h"

#include <QHash>
#include <QMainWindow>
#include <QRect>
#include <QString>

struct AppContext;
class CommandTable;
class PageManager;
class QMdiArea;
class QMenu;
class QSplitter;
class QSystemTrayIcon;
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

class TfrmOrvexBrowser : public QMainWindow, public MainWindowView {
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

    void HideToTray();
    void RestoreFromTray();
    void SaveWindowBounds();
    void FitPagesToClientArea();
    void ShowSecurityLevel(int level) override;
    void UseSystemFont();
    void LoadSettings();

    void actShowHideExecute();
    void actExitExecute();
    void actSaveExitExecute();
    void actAboutExecute();
    void TrayIconClick();
    void TrayIconDblClick();

    // What the pages show in the main window and read from it.
    bool inTray() const override { return m_inTray; }
    bool shuttingDown() const override { return m_shuttingDown; }
    bool addressTyping() const override { return m_addressTyping; }
    void setAddressTyping() override;
    void clearAddressTyping() override;
    void showAddress(const QString& address) override;
    void focusAddressBar() override;
    void focusTopDock() override;
    void setMainCaption(const QString& caption) override { setWindowTitle(caption); }
    StatusView& statusView() const override;
    StatusBar* statusBar() const { return m_status; }
    void restartPageActiveTimer() override;
    void setFindRestart() override { m_findRestart = true; }
    QSize pageClientArea() const override;
    void contextMenuShown() override;
    void markUserAction() override;
    bool startupComplete() const { return m_startupComplete; }
    bool saveAndExit() const { return m_saveAndExit; }
    // Closing or minimising may hide to the tray: the icon is on and a notification area exists.
    bool trayUsable() const;

    CommandTable& commands() const { return *m_commands; }
    PageManager& pages() const { return *m_pages; }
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
    QSystemTrayIcon* TrayIcon() const { return m_tray; }
    QMenu* tbxTrayMenu() const { return m_trayMenu; }
    ToolbarDock& tbdTop() { return m_top; }
    ToolbarDock& tbdBottom() { return m_bottom; }
    // A main-window setting as read by the last settings load.
    QString option(const QString& key) const { return m_options.value(key); }
    bool optionOn(const QString& key) const { return m_options.value(key) == QLatin1String("yes"); }

signals:
    void startupCompleted();
    // The close was accepted and the shutdown has run: the program may end.
    void closeAccepted();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void FormCreate();
    void TimerInitTimer();
    bool FormCloseQuery();
    void Shutdown();
    void FormDestroy();

    void createLayout();
    void createCommands();
    void createTray();
    void createBars();
    void createTimers();
    void applyTrayIcon();
    void checkTrayAvailability();
    void applyBarVisibility();
    void saveBoundsFrom(const QRect& normalRect);
    void windowStateChanged(Qt::WindowStates oldState);
    QString readOption(const char* key);

    // Steps whose components arrive later; they keep their place in the orders.
    void DisableScriptDebugger();
    void DetectHostedToolbars() {}
    void LoadButtons();
    void ApplySkin(const QString& /*name*/) {}
    void TranslateForm() {}
    void RestoreToolbarLayout() {}
    void SaveToolbarLayout() {}
    void actOfflineUpdate();
    void RebuildHomeMenu();
    void RegisterUserAgentToken() {}
    void RebuildFavorites() {}
    void SearchHistory(int /*view*/) {}
    void BuildGroupsMenu() {}
    void BuildEditorsMenu() {}
    void BuildProxyMenu() {}
    void ApplyProxy() {}
    void RebuildRecentMenu();
    void actTipsExecute() {}
    void RestoreSidePanel() {}
    void RestoreLastPages();
    void OpenStartPages();
    void RebuildSearchParameters() {}
    void LoadKeywordLists() {}
    void ResumeFolderMonitor(bool /*active*/) {}
    void InstallFocusCallback();
    void RemoveFocusCallback();
    void StoreRecentPages();
    void DisconnectHostedSearchBar() {}
    void StopPopupSound();
    void UnregisterFlashFilter() {}
    void ApplyContentSwitches() {}
    void ClearPrivateDataAtExit() {}

    AppContext& m_ctx;
    CommandTable* m_commands = nullptr;
    PageManager* m_pages = nullptr;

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
    QMenu* m_barMenu = nullptr;
    StatusBar* m_status = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_side = nullptr;
    QMdiArea* m_mdi = nullptr;

    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    QTimer* m_trayWatch = nullptr;
    bool m_trayWasAvailable = false;

    QTimer* TimerInit = nullptr;
    QTimer* TATimer = nullptr;
    QTimer* MCTimer = nullptr;
    QTimer* TimerPopup = nullptr;
    QTimer* tmrPageActive = nullptr;

    // Main-window state, all cleared at creation.
    bool m_inTray = false;
    bool m_shuttingDown = false;
    bool m_startupComplete = false;
    bool m_saveAndExit = false;
    bool m_addressTyping = false;
    bool m_findRestart = false;
    quintptr m_bandPage = 0;
    QString m_channelShortcutName;
    QString m_internetShortcutName;
    QString m_linksFolderName;
    int m_sideRestoreWidth = 200;
    int m_searchLang = 18;
    int m_searchEncode = 6;
    bool m_openMaxThisRun = false;

    QRect m_normalGeometry;
    bool m_restoreMaximized = false;
    Qt::WindowStates m_lastState = Qt::WindowNoState;
    QHash<QString, QString> m_options;
};

// Starts a timer unless it is already running: enabling a running timer keeps its interval.
void EnableTimer(QTimer* timer);
