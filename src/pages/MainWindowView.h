// What the page windows and the page manager show in the main window and read from it.
#pragma once

#include <QSize>
#include <QString>

class StatusView;

class MainWindowView {
public:
    virtual ~MainWindowView() = default;

    virtual bool shuttingDown() const = 0;
    virtual bool inTray() const = 0;
    // The user is typing in the address bar: pages do not overwrite the text.
    virtual bool addressTyping() const = 0;
    virtual void setAddressTyping() = 0;
    // The typed text was taken or left: pages may show their addresses again.
    virtual void clearAddressTyping() = 0;
    virtual void showAddress(const QString& address) = 0;
    virtual void focusAddressBar() = 0;
    virtual void focusTopDock() = 0;
    virtual void setMainCaption(const QString& caption) = 0;
    virtual StatusView& statusView() const = 0;
    virtual void ShowSecurityLevel(int level) = 0;
    // The page-activation timer restarts: the hosted toolbars follow the active page.
    virtual void restartPageActiveTimer() = 0;
    // The area a maximised page fills.
    virtual QSize pageClientArea() const = 0;
    // A page's own context menu is open, or a blank pop-up asked for its first window.
    virtual void contextMenuShown() = 0;
    virtual void markUserAction() = 0;
};
