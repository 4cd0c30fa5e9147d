// The main window's side of the key rules: where a key is pressed, and carrying out what the
// rules decided for it (a command, an edit of the focused box, the focus to a bar).
#pragma once

#include "mainwindow/InputWindow.h"
#include "mainwindow/KeyRules.h"

#include <QObject>

class KeyActions : public QObject {
    Q_OBJECT
public:
    explicit KeyActions(const InputWindow& window, QObject* parent = nullptr);

    KeyPlace placeOf(QWidget* target) const;
    // Runs once the key has been dealt with: a command that opens a dialog must not hold the
    // key in the middle of its way.
    void perform(const KeyAction& action, QWidget* target);

private:
    void performNow(const KeyAction& action, QWidget* target);

    InputWindow m_window;
};
