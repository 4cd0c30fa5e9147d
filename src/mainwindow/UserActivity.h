// What the user just did, as the pop-up blocker asks it: a click or Enter in the active page
// (a new window may open within the next 300 ms, counted from the first action of a burst), a
// context menu open, and the middle click whose window is still to come.
#pragma once

#include "pages/PopupBlocker.h"

#include <QObject>
#include <QPointer>

class QMenu;
class QTimer;

class UserActivity : public QObject, public PopupBlocker::UserActions {
    Q_OBJECT
public:
    explicit UserActivity(QObject* parent = nullptr);

    void markUserAction();
    // A page's own context menu is open, or a blank pop-up asked for its first window.
    void contextMenuShown();
    // An input that is not meant for a menu ends the context-menu mark.
    void inputOutsideMenus();
    // The engine's context menu of a page shows, or a menu hides.
    void pageMenuShown(QMenu* menu);
    void menuHidden(QMenu* menu);
    // A middle click in the active page; whether it opens a window is what the user chose.
    void middleClicked(PopupBlocker::MiddleClick what);

    void ClearUserAction() override;
    bool userClick() const override { return m_userClick; }
    bool contextMenuOpen() const override { return m_contextMenuOpen || m_pageMenuOpen; }
    PopupBlocker::MiddleClick takeMiddleClick() override;

private:
    QTimer* uTimer = nullptr;
    bool m_userClick = false;
    bool m_contextMenuOpen = false;
    // The engine's context menu of a page is open, or has just closed.
    QPointer<QMenu> m_pageMenu;
    bool m_pageMenuOpen = false;
    PopupBlocker::MiddleClick m_middle = PopupBlocker::MiddleClick::None;
};
