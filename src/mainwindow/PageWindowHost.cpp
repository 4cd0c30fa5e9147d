#include "mainwindow/PageWindowHost.h"

#include "finding/AddressBar.h"
#include "mainwindow/StatusBar.h"
#include "mainwindow/UserActivity.h"
#include "mainwindow/WindowTray.h"

#include <QMainWindow>
#include <QTimer>

PageWindowHost::PageWindowHost(Services services) : m_services(std::move(services)) {}

bool PageWindowHost::shuttingDown() const
{
    return m_services.shuttingDown();
}

bool PageWindowHost::inTray() const
{
    return m_tray->inTray();
}

bool PageWindowHost::addressTyping() const
{
    return m_services.address->typing();
}

void PageWindowHost::setAddressTyping()
{
    m_services.address->markTyping();
}

void PageWindowHost::clearAddressTyping()
{
    m_services.address->endTyping();
}

void PageWindowHost::showAddress(const QString& address)
{
    m_services.address->setAddress(address);
}

void PageWindowHost::focusAddressBar()
{
    if (m_services.address->isVisible())
        m_services.address->focusForTyping();
}

void PageWindowHost::focusTopDock()
{
    m_services.window->setFocus(Qt::OtherFocusReason);
}

void PageWindowHost::setMainCaption(const QString& caption)
{
    m_services.window->setWindowTitle(caption);
}

StatusView& PageWindowHost::statusView() const
{
    return *m_services.status;
}

void PageWindowHost::ShowSecurityLevel(int level)
{
    m_services.status->ShowSecurityLevel(level);
}

void PageWindowHost::restartPageActiveTimer()
{
    m_pageActive->stop();
    m_pageActive->start();
}

QSize PageWindowHost::pageClientArea() const
{
    return m_services.pageArea->size();
}

void PageWindowHost::contextMenuShown()
{
    m_activity->contextMenuShown();
}

void PageWindowHost::markUserAction()
{
    m_activity->markUserAction();
}
