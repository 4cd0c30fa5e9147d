// The main window's place in the notification area: the icon with its menu, hiding the window
// there and bringing it back, the click rules, and the watch that brings the window back when
// the notification area goes away.
#pragma once

#include <QObject>
#include <functional>

class CommandTable;
class QMainWindow;
class QMenu;
class QSystemTrayIcon;
class QTimer;
struct MainWindowOptions;

class WindowTray : public QObject {
    Q_OBJECT
public:
    // available: whether a notification area exists now.
    WindowTray(QMainWindow& window, CommandTable& commands, const MainWindowOptions& options,
               std::function<bool()> available);

    bool inTray() const { return m_inTray; }
    // Closing or minimising may hide to the tray: the icon is on and a notification area exists.
    bool usable() const;
    // The title bar's close hides the window to the tray instead of closing it.
    bool closeHides() const;
    // The icon shows when it is on, or while the window is in the tray.
    void applyIcon();

    void HideToTray();
    void RestoreFromTray();
    void actShowHideExecute();
    void TrayIconClick();
    void TrayIconDblClick();
    // The window was minimised: it goes to the tray when the settings say so.
    void windowMinimized();

    // From the end of the start-up on, a notification area that goes away gives the window back.
    void startWatching();
    // The shutdown: no more hiding, and the icon goes.
    void stopWatching();
    void removeIcon();

    QSystemTrayIcon* icon() const { return m_tray; }
    QMenu* menu() const { return m_menu; }

signals:
    // The window is about to hide in the tray, and is back from it.
    void hiding();
    void restored();

private:
    void checkAvailability();

    QMainWindow& m_window;
    const MainWindowOptions& m_options;
    std::function<bool()> m_available;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_menu = nullptr;
    QTimer* m_watch = nullptr;
    bool m_wasAvailable = false;
    bool m_inTray = false;
    bool m_restoreMaximized = false;
    bool m_stopped = false;
};
