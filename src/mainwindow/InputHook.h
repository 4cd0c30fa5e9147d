// The application-wide input of the main window. An event filter on the whole application sees
// every key and mouse event before the widget it is meant for, so the program's keys, the
// rocker gestures, the extra mouse buttons and the middle click work wherever the focus is,
// inside a page too; it also records the user actions the pop-up blocker reads. A focus guard
// keeps the focus where the user works while pages load behind.
#pragma once

#include "pages/PopupBlocker.h"
#include "platform/Engine.h"

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <Qt>
#include <utility>

class QKeyEvent;
class QMenu;
class QMouseEvent;
class QWidget;
class TfrmOrvexBrowser;
class TfrmPage;

// A key pressed in the main window, and where the focus is.
struct KeyPlace {
    bool pages = false;               // at least one page is open
    bool inActivePage = false;        // the focus is inside the active page's engine
    bool inActivePageWindow = false;  // the focus is inside the active page window
    bool historySearchBox = false;    // the focus is the history panel's search box
    bool addressBarVisible = false;
    bool searchBarVisible = false;
};

// What the hook does with it.
struct KeyAction {
    enum class Kind {
        Pass,           // the key goes on as it would without the hook
        Engine,         // the key goes to the page, never to the window's shortcuts
        Command,        // the named command runs; the key goes no further
        EditText,       // the focused text box edits; the key goes no further
        FocusAddress,   // the address box takes the focus
        FocusSearch,    // the search box takes the focus
        HistorySearch,  // the history panel searches for its box's text
    };
    Kind kind = Kind::Pass;
    const char* command = "";  // Command only
    Engine::EditCommand edit = Engine::EditCommand::SelectAll;  // EditText only
    bool markUserAction = false;  // Enter in the active page counts as a user action

    bool handled() const { return kind != Kind::Pass; }
    friend bool operator==(const KeyAction& a, const KeyAction& b);
};

KeyAction DecideKey(int key, Qt::KeyboardModifiers modifiers, const KeyPlace& place);

class InputHook : public QObject, public PopupBlocker::UserActions {
    Q_OBJECT
public:
    explicit InputHook(TfrmOrvexBrowser& main);
    ~InputHook() override;

    // The user clicked into or pressed Enter in the active page: a new window may open within
    // the next 300 ms (counted from the first action of a burst).
    void MarkUserAction();
    void ClearUserAction() override;
    bool userClick() const override;
    bool contextMenuOpen() const override;
    PopupBlocker::MiddleClick takeMiddleClick() override;

    // The focus guard, active from the end of start-up until the close is accepted.
    void InstallFocusCallback();
    void RemoveFocusCallback();
    bool focusCallbackInstalled() const { return m_focusGuard; }
    // A focus change the program did not ask the user for: true when it was turned back.
    bool FocusCallback(QWidget* gaining, QWidget* losing, Qt::FocusReason reason);

    // A rocker gesture fired and the right button's release is still to come.
    bool gestureFlag() const { return m_gesture; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyEvent(QObject* receiver, QKeyEvent* event);
    bool mouseEvent(QWidget* target, QMouseEvent* event);
    bool mousePress(QWidget* target, QMouseEvent* event);
    bool mouseRelease(QWidget* target, QMouseEvent* event);
    void wheel(QWidget* target);
    void pageMenuShownOrHidden(QObject* watched, bool shown);
    void perform(const KeyAction& action, QWidget* target);
    void run(const char* command);
    void runLater(const char* command);
    void focusChanged(QWidget* old, QWidget* now);

    TfrmPage* activePage() const;
    bool inActivePage(const QWidget* w) const;
    bool inMainWindow(const QWidget* w) const;
    bool inTopDock(const QWidget* w) const;
    KeyPlace placeOf(QWidget* target) const;

    TfrmOrvexBrowser& m_main;

    // A key the hook took at its shortcut override: its key press goes nowhere.
    struct Key {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        bool operator==(const Key&) const = default;
    };
    Key m_swallow;
    // A key decided at its shortcut override: its key press is not decided again.
    Key m_decided;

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

    PopupBlocker::MiddleClick m_middle = PopupBlocker::MiddleClick::None;
    // The engine's context menu of a page is open, or has just closed.
    QPointer<QMenu> m_pageMenu;
    bool m_pageMenuOpen = false;

    bool m_focusGuard = false;
    bool m_turning = false;
    QPointer<TfrmPage> m_activeBefore;
    QPointer<QWidget> m_focusInWidget;
    // The address box's selection when it last lost the focus: start and length, or -1.
    std::pair<int, int> m_boxSelection{-1, 0};
    Qt::FocusReason m_focusInReason = Qt::OtherFocusReason;
};
