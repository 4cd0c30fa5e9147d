#include "mainwindow/MouseGestures.h"

#include "finding/AddressBar.h"
#include "mainwindow/UserActivity.h"
#include "pages/MainWindowView.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include <utility>

MouseGestures::MouseGestures(const InputWindow& window, UserActivity& activity, std::function<Options()> options,
                             QObject* parent)
    : QObject(parent), m_window(window), m_activity(activity), m_options(std::move(options))
{
}

bool MouseGestures::mouseEvent(QWidget* target, QMouseEvent* event)
{
    if (!m_window.inMainWindow(target))
        return false;
    if (event->type() == QEvent::MouseButtonRelease)
        return mouseRelease(target, event);
    return mousePress(target, event);
}

bool MouseGestures::mousePress(QWidget* target, QMouseEvent* event)
{
    const Options options = m_options();
    const bool inPage = m_window.inActivePage(target);
    switch (event->button()) {
    case Qt::LeftButton:
        if (!IsInside(target, m_window.address.cbAddress))
            m_window.view.clearAddressTyping();
        if (options.rockerGestures && (event->buttons() & Qt::RightButton) && inPage) {
            // The click of a rocker gesture is not the page's.
            m_leftInGesture = true;
            return true;
        }
        if (inPage)
            m_activity.markUserAction();
        return false;
    case Qt::RightButton:
        if (!options.rockerGestures || !inPage)
            return false;
        // The engine shows its menu when the right button goes down; with the gestures on, the
        // press waits for its release to know whether it was a gesture.
        if (event->buttons() & Qt::LeftButton)
            m_rightPress = {};
        else
            m_rightPress = {target, event->position(), event->globalPosition(), event->modifiers()};
        return true;
    case Qt::MiddleButton:
        if (options.middleOpens && inPage)
            m_activity.markUserAction();
        return false;
    case Qt::BackButton:
    case Qt::ForwardButton:
        return true;
    default:
        return false;
    }
}

bool MouseGestures::mouseRelease(QWidget* target, QMouseEvent* event)
{
    const Options options = m_options();
    const bool inPage = m_window.inActivePage(target);
    switch (event->button()) {
    case Qt::LeftButton:
        if (options.rockerGestures && (event->buttons() & Qt::RightButton) && inPage) {
            // Right button held, left click: back.
            m_leftInGesture = false;
            m_gesture = true;
            m_rightPress = {};
            runLater("actBack");
            return true;
        }
        if (std::exchange(m_leftInGesture, false))
            return true;
        if (inPage)
            m_activity.markUserAction();
        return false;
    case Qt::RightButton: {
        const HeldPress held = std::exchange(m_rightPress, {});
        if (std::exchange(m_gesture, false))
            return true;
        if (options.rockerGestures && (event->buttons() & Qt::LeftButton) && inPage) {
            // Left button held, right click: forward. Its press went nowhere, nor does this.
            runLater("actForward");
            return true;
        }
        if (held.target) {
            // No gesture: the page gets its right click after all.
            QMouseEvent press(QEvent::MouseButtonPress, held.local, held.global, Qt::RightButton, Qt::RightButton,
                              held.modifiers);
            QCoreApplication::sendEvent(held.target, &press);
        }
        return false;
    }
    case Qt::MiddleButton:
        if (!inPage)
            return false;
        // The engine itself asks for a new page when the click was on a link; the blocker
        // reads what the user chose for such a click.
        if (!options.middleOpens)
            m_activity.middleClicked(PopupBlocker::MiddleClick::Ignore);
        else
            m_activity.middleClicked(options.middleBehind ? PopupBlocker::MiddleClick::Behind
                                                          : PopupBlocker::MiddleClick::Open);
        return false;
    case Qt::BackButton:
        runLater("actBack");
        return true;
    case Qt::ForwardButton:
        runLater("actForward");
        return true;
    default:
        return false;
    }
}

void MouseGestures::wheel(QWidget* target)
{
    if (!m_window.inMainWindow(target) || m_window.inTopDock(target) || IsInside(target, m_window.side))
        return;
    if (TfrmPage* page = m_window.activePage())
        page->WB()->activateDocument();
}

void MouseGestures::runLater(const char* name)
{
    QTimer::singleShot(0, this, [this, name] { m_window.run(name); });
}
