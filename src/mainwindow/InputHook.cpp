#include "mainwindow/InputHook.h"

#include "mainwindow/UserActivity.h"
#include "pages/MainWindowView.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

InputHook::InputHook(const InputWindow& window, UserActivity& activity,
                     std::function<MouseGestures::Options()> mouseOptions, QObject* parent)
    : QObject(parent),
      m_window(window),
      m_activity(activity),
      m_keys(window, this),
      m_mouse(window, activity, std::move(mouseOptions), this),
      m_focus(window, this)
{
    setObjectName("AppEvents");
    qApp->installEventFilter(this);
}

InputHook::~InputHook()
{
    qApp->removeEventFilter(this);
}

bool InputHook::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Show:
    case QEvent::Hide:
        break;
    default:
        return false;
    }
    if (m_window.view.shuttingDown())
        return false;

    try {
        switch (event->type()) {
        case QEvent::FocusIn:
            // The style hears of it too, after the widget.
            if (watched->isWidgetType())
                m_focus.focusIn(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
            return false;
        case QEvent::FocusOut:
            m_focus.focusOut(watched);
            return false;
        case QEvent::Show:
        case QEvent::Hide:
            menuShownOrHidden(watched, event->type() == QEvent::Show);
            return false;
        default:
            break;
        }

        // The context-menu mark lives until the first input that is not meant for a menu.
        if (!QApplication::activePopupWidget())
            m_activity.inputOutsideMenus();

        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            return keyEvent(watched, static_cast<QKeyEvent*>(event));
        case QEvent::Wheel:
            if (watched->isWidgetType())
                m_mouse.wheel(static_cast<QWidget*>(watched));
            return false;
        default:
            if (!watched->isWidgetType() || !event->spontaneous())
                return false;
            return m_mouse.mouseEvent(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        }
    } catch (...) {
        // What failed in here is dropped with its event.
        return true;
    }
}

void InputHook::menuShownOrHidden(QObject* watched, bool shown)
{
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu)
        return;
    if (!shown) {
        m_activity.menuHidden(menu);
        return;
    }
    // The engine's menu belongs to the view inside a page.
    for (TfrmPage* page : m_window.pages.pagesInZOrder())
        if (IsInside(menu->parentWidget(), page->WB())) {
            m_activity.pageMenuShown(menu);
            return;
        }
}

bool InputHook::keyEvent(QObject* receiver, QKeyEvent* event)
{
    const Key key{event->key(), event->modifiers()};
    if (event->type() == QEvent::KeyPress && m_swallow.key != 0 && key == m_swallow) {
        m_swallow = {};
        event->accept();
        return true;
    }
    // A key travels on from the focus to the engine's inner parts and to the widgets around
    // them, and the engine hands back what it did not use; the hook takes it where it starts.
    if (receiver != QGuiApplication::focusObject() || QApplication::activePopupWidget())
        return false;
    QWidget* target = receiver->isWidgetType() ? static_cast<QWidget*>(receiver) : QApplication::focusWidget();
    if (!m_window.inMainWindow(target))
        return false;

    if (event->type() == QEvent::ShortcutOverride) {
        m_swallow = {};
        m_decided = {};
    } else if (m_decided.key != 0 && key == m_decided) {
        // Its shortcut override passed it on already.
        m_decided = {};
        return false;
    }

    const KeyAction action = DecideKey(event->key(), event->modifiers(), m_keys.placeOf(target));
    if (action.markUserAction)
        m_activity.markUserAction();
    if (!action.handled()) {
        if (event->type() == QEvent::ShortcutOverride)
            m_decided = key;
        return false;
    }
    if (action.kind == KeyAction::Kind::Engine) {
        // The window's shortcuts must not see it; the page gets its key press.
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        m_decided = key;
        event->accept();
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride)
        m_swallow = key;
    m_keys.perform(action, target);
    event->accept();
    return true;
}
