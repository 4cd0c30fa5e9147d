/*
 * Moves the main window in and out of the notification area. Clicks, the show/hide command and
 * minimising lead to HideToTray or RestoreFromTray, which keep m_inTray and then call applyIcon. A
 * timer calls checkAvailability to bring the window back when the area goes. After stopWatching,
 * m_stopped is never cleared and hiding is refused.
 */
#include "mainwindow/WindowTray.h"

#include "app/CommandTable.h"
#include "app/FillMenu.h"
#include "app/Icons.h"
#include "app/Version.h"
#include "mainwindow/MainWindowOptions.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

WindowTray::WindowTray(QMainWindow& window, CommandTable& commands, const MainWindowOptions& options,
                       std::function<bool()> available)
    : QObject(&window), m_window(window), m_options(options), m_available(std::move(available))
{
    // Calling an empty std::function throws, so a missing one is replaced by the system's own
    // answer.
    if (!m_available)
        m_available = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    m_tray = new QSystemTrayIcon(ProgramIcon(), this);
    m_tray->setObjectName("TrayIcon");
    m_tray->setToolTip(QString::fromLatin1(kProductName));
    // The window owns the menu, because setContextMenu does not take ownership.
    m_menu = new QMenu(&window);
    m_menu->setObjectName("tbxTrayMenu");
    const char* const items[] = {"actShowHide", nullptr, "actCloseAll", "actRefreshAll", "actOffline", nullptr,
                                 "actBlock", "actAllowPictures", "actAllowFlash", "actAllowSounds",
                                 "actAllowVideos", nullptr, "actOBrowserOptions", "actCustomizeTrayIcon",
                                 nullptr, "actAbout", nullptr, "actSaveExit", "actExit"};
    FillMenu(*m_menu, commands, items);
    m_tray->setContextMenu(m_menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            TrayIconClick();
        else if (reason == QSystemTrayIcon::DoubleClick)
            TrayIconDblClick();
    });

    // A notification area may come and go with the desktop; a window hidden in a tray that
    // disappeared comes back.
    m_watch = new QTimer(this);
    m_watch->setObjectName("TrayWatch");
    m_watch->setInterval(2000);
    connect(m_watch, &QTimer::timeout, this, &WindowTray::checkAvailability);
}

// The options are held by reference, so a changed setting counts from the next call.
bool WindowTray::usable() const
{
    return m_available() && m_options.trayIcon;
}

bool WindowTray::closeHides() const
{
    return usable() && m_options.closeToTray;
}

void WindowTray::applyIcon()
{
    // With the icon switched off, a window in the tray still shows it, as the user needs it to get
    // back.
    m_tray->setVisible(m_available() && !m_stopped && (m_options.trayIcon || m_inTray));
}

void WindowTray::checkAvailability()
{
    if (m_stopped)
        return;
    const bool available = m_available();
    // Restoring clears m_inTray, so it comes before the icon is worked out again.
    if (!available && m_inTray)
        RestoreFromTray();
    if (available != m_wasAvailable)
        applyIcon();
    m_wasAvailable = available;
}

void WindowTray::startWatching()
{
    m_wasAvailable = usable();
    m_watch->start();
}

void WindowTray::stopWatching()
{
    m_stopped = true;
    m_watch->stop();
}

void WindowTray::removeIcon()
{
    m_tray->setContextMenu(nullptr);
    m_tray->hide();
}

void WindowTray::HideToTray()
{
    // Never hide into a notification area that cannot be seen: the window would be lost.
    if (!m_available() || m_stopped)
        return;
    m_inTray = true;
    // Noted before hiding. A window both maximised and minimised counts as maximised and comes
    // back through showMaximized().
    m_restoreMaximized = bool(m_window.windowState() & Qt::WindowMaximized);
    emit hiding();
    m_window.hide();
    applyIcon();
}

void WindowTray::RestoreFromTray()
{
    if (m_restoreMaximized)
        m_window.showMaximized();
    else if (m_window.windowState() & Qt::WindowMinimized)
        m_window.showNormal();
    else
        m_window.show();
    m_window.raise();
    m_window.activateWindow();
    // Cleared before restored() is emitted, so its listeners find inTray() false; listeners to
    // hiding() find it true.
    m_inTray = false;
    emit restored();
    applyIcon();
}

void WindowTray::actShowHideExecute()
{
    if (m_inTray)
        RestoreFromTray();
    else
        HideToTray();
}

// With a task bar button, a single click toggles the window. Without one, a click only raises a
// window that is not in the tray, and the double click toggles.
void WindowTray::TrayIconClick()
{
    if (m_options.showInTaskBar) {
        actShowHideExecute();
        return;
    }
    // Waiting events run first, so m_inTray is tested after any hiding or restoring they cause.
    QCoreApplication::processEvents();
    if (!m_inTray) {
        m_window.raise();
        m_window.activateWindow();
    }
}

void WindowTray::TrayIconDblClick()
{
    if (!m_options.showInTaskBar)
        actShowHideExecute();
}

// Without a task bar button a minimised window goes to the tray even when minimizeToTray is off.
void WindowTray::windowMinimized()
{
    if (usable() && (m_options.minimizeToTray || !m_options.showInTaskBar))
        QTimer::singleShot(0, this, [this] {
            // This runs from the event loop, after the state change has been handled; a window
            // restored in the meantime is left alone.
            if (m_window.windowState() & Qt::WindowMinimized)
                HideToTray();
        });
}
