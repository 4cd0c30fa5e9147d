// What the page windows and the page manager show in the main window and read from it: the
// address bar, the status bar, the page area, the tray, the page-activation timer and what the
// user just did. The parts made after the page manager are handed in as they are made.
#pragma once

#include "pages/MainWindowView.h"

#include <functional>

class AddressBar;
class QMainWindow;
class QTimer;
class QWidget;
class StatusBar;
class UserActivity;
class WindowTray;

class PageWindowHost : public MainWindowView {
public:
    struct Services {
        QMainWindow* window = nullptr;
        AddressBar* address = nullptr;
        StatusBar* status = nullptr;
        // The area a maximised page fills.
        QWidget* pageArea = nullptr;
        std::function<bool()> shuttingDown;
    };

    explicit PageWindowHost(Services services);

    void setTray(WindowTray* tray) { m_tray = tray; }
    void setPageActiveTimer(QTimer* timer) { m_pageActive = timer; }
    void setUserActivity(UserActivity* activity) { m_activity = activity; }

    bool shuttingDown() const override;
    bool inTray() const override;
    bool addressTyping() const override;
    void setAddressTyping() override;
    void clearAddressTyping() override;
    void showAddress(const QString& address) override;
    void focusAddressBar() override;
    void focusTopDock() override;
    void setMainCaption(const QString& caption) override;
    StatusView& statusView() const override;
    void ShowSecurityLevel(int level) override;
    void restartPageActiveTimer() override;
    QSize pageClientArea() const override;
    void contextMenuShown() override;
    void markUserAction() override;

private:
    Services m_services;
    WindowTray* m_tray = nullptr;
    QTimer* m_pageActive = nullptr;
    UserActivity* m_activity = nullptr;
};
