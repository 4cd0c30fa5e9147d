#include "mainwindow/UserActivity.h"

#include "app/EnableTimer.h"

#include <QMenu>
#include <QTimer>
#include <utility>

UserActivity::UserActivity(QObject* parent) : QObject(parent)
{
    setObjectName("UserActivity");
    uTimer = new QTimer(this);
    uTimer->setObjectName("uTimer");
    uTimer->setInterval(300);
    connect(uTimer, &QTimer::timeout, this, [this] {
        m_userClick = false;
        m_contextMenuOpen = false;
        m_middle = PopupBlocker::MiddleClick::None;
        uTimer->stop();
    });
}

void UserActivity::markUserAction()
{
    m_userClick = true;
    EnableTimer(uTimer);
}

void UserActivity::contextMenuShown()
{
    m_contextMenuOpen = true;
}

void UserActivity::inputOutsideMenus()
{
    m_contextMenuOpen = false;
}

void UserActivity::pageMenuShown(QMenu* menu)
{
    m_pageMenu = menu;
    m_pageMenuOpen = true;
}

void UserActivity::menuHidden(QMenu* menu)
{
    if (!menu || menu != m_pageMenu)
        return;
    // The menu hides before the command picked in it runs: the window that command asks for
    // still comes from the menu. The mark goes with the next turn of the event loop.
    m_pageMenu = nullptr;
    QTimer::singleShot(0, this, [this] {
        if (!m_pageMenu)
            m_pageMenuOpen = false;
    });
}

void UserActivity::middleClicked(PopupBlocker::MiddleClick what)
{
    m_middle = what;
    if (what == PopupBlocker::MiddleClick::Ignore)
        EnableTimer(uTimer);  // the engine's own request is dropped while the timer runs
    else
        markUserAction();
}

void UserActivity::ClearUserAction()
{
    uTimer->stop();
    m_userClick = false;
    m_contextMenuOpen = false;
    m_pageMenuOpen = false;
    m_middle = PopupBlocker::MiddleClick::None;
}

PopupBlocker::MiddleClick UserActivity::takeMiddleClick()
{
    return std::exchange(m_middle, PopupBlocker::MiddleClick::None);
}
