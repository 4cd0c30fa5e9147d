// The mouse in the main window: the rocker gestures (right button held, left click: back; left
// held, right click: forward), the extra mouse buttons for back and forward anywhere, the
// middle click in a page as the user chose it, the clicks that count as user actions, and the
// wheel, which brings the focus to the active page.
#pragma once

#include "mainwindow/InputWindow.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>

class QMouseEvent;
class UserActivity;

class MouseGestures : public QObject {
    Q_OBJECT
public:
    // The user's choices, read at each click.
    struct Options {
        bool rockerGestures = false;  // EnableBFGestures
        bool middleOpens = false;     // EnableMOpen
        bool middleBehind = false;    // sMOpenBackG
    };

    MouseGestures(const InputWindow& window, UserActivity& activity, std::function<Options()> options,
                  QObject* parent = nullptr);

    // A button press, double click or release from the window system: true when it goes no
    // further.
    bool mouseEvent(QWidget* target, QMouseEvent* event);
    void wheel(QWidget* target);

    // A rocker gesture fired and the right button's release is still to come.
    bool gestureFlag() const { return m_gesture; }

private:
    bool mousePress(QWidget* target, QMouseEvent* event);
    bool mouseRelease(QWidget* target, QMouseEvent* event);
    void runLater(const char* command);

    InputWindow m_window;
    UserActivity& m_activity;
    std::function<Options()> m_options;

    bool m_gesture = false;
    // A right press in the active page waits for its release while the gestures are on: it
    // may start a gesture, and the engine would open its menu at once.
    struct HeldPress {
        QPointer<QWidget> target;
        QPointF local;
        QPointF global;
        Qt::KeyboardModifiers modifiers;
    };
    HeldPress m_rightPress;
    bool m_leftInGesture = false;
};
