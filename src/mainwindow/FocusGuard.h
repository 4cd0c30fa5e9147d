// The focus guard: keeps the focus where the user works while pages load behind. A page behind
// cannot take the focus from the page in front, and while an address is typed no page takes it
// from the address box, whose selection comes back with it. Active from the end of start-up
// until the close is accepted; at most 31 turns until its timer forgets them.
#pragma once

#include "mainwindow/InputWindow.h"

#include <QObject>
#include <QPointer>
#include <Qt>
#include <utility>

class QTimer;

class FocusGuard : public QObject {
    Q_OBJECT
public:
    FocusGuard(const InputWindow& window, QObject* parent = nullptr);

    void InstallFocusCallback();
    void RemoveFocusCallback();
    bool focusCallbackInstalled() const { return m_installed; }
    // A focus change the program did not ask the user for: true when it was turned back.
    bool FocusCallback(QWidget* gaining, QWidget* losing, Qt::FocusReason reason);

    // The turns counted from now on are forgotten two seconds after the first.
    void forgetTurnsSoon();

    // What the application's events tell the guard before the focus change itself.
    void focusIn(QWidget* widget, Qt::FocusReason reason);
    void focusOut(QObject* watched);

private:
    void focusChanged(QWidget* old, QWidget* now);

    InputWindow m_window;
    QTimer* TmrFocus = nullptr;
    int m_focusRedirects = 0;
    bool m_installed = false;
    bool m_turning = false;
    QPointer<TfrmPage> m_activeBefore;
    QPointer<QWidget> m_focusInWidget;
    Qt::FocusReason m_focusInReason = Qt::OtherFocusReason;
    // The address box's selection when it last lost the focus: start and length, or -1.
    std::pair<int, int> m_boxSelection{-1, 0};
};
