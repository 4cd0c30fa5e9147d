// The application-wide input of the main window. An event filter on the whole application sees
// every key and mouse event before the widget it is meant for, so the program's keys, the
// rocker gestures, the extra mouse buttons and the middle click work wherever the focus is,
// inside a page too. The hook only routes: keys to the key rules and their actions, the mouse
// to the gestures, focus events to the focus guard, menus to the user activity.
#pragma once

#include "mainwindow/FocusGuard.h"
#include "mainwindow/InputWindow.h"
#include "mainwindow/KeyActions.h"
#include "mainwindow/MouseGestures.h"

#include <QObject>
#include <Qt>
#include <functional>

class QKeyEvent;
class UserActivity;

class InputHook : public QObject {
    Q_OBJECT
public:
    InputHook(const InputWindow& window, UserActivity& activity, std::function<MouseGestures::Options()> mouseOptions,
              QObject* parent = nullptr);
    ~InputHook() override;

    FocusGuard& focusGuard() { return m_focus; }
    MouseGestures& gestures() { return m_mouse; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyEvent(QObject* receiver, QKeyEvent* event);
    void menuShownOrHidden(QObject* watched, bool shown);

    InputWindow m_window;
    UserActivity& m_activity;
    KeyActions m_keys;
    MouseGestures m_mouse;
    FocusGuard m_focus;

    // A key the hook took at its shortcut override: its key press goes nowhere.
    struct Key {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        bool operator==(const Key&) const = default;
    };
    Key m_swallow;
    // A key decided at its shortcut override: its key press is not decided again.
    Key m_decided;
};
