#include "mainwindow/InputHook.h"

#include "app/CommandTable.h"
#include "app/EnableTimer.h"
#include "finding/AddressBar.h"
#include "mainwindow/TfrmOrvexBrowser.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <utility>

bool operator==(const KeyAction& a, const KeyAction& b)
{
    return a.kind == b.kind && QByteArrayView(a.command) == QByteArrayView(b.command)
        && (a.kind != KeyAction::Kind::EditText || a.edit == b.edit) && a.markUserAction == b.markUserAction;
}

namespace {

KeyAction command(const char* name, bool markUserAction = false)
{
    KeyAction a;
    a.kind = KeyAction::Kind::Command;
    a.command = name;
    a.markUserAction = markUserAction;
    return a;
}

KeyAction of(KeyAction::Kind kind, bool markUserAction = false)
{
    KeyAction a;
    a.kind = kind;
    a.markUserAction = markUserAction;
    return a;
}

KeyAction editText(Engine::EditCommand edit)
{
    KeyAction a = of(KeyAction::Kind::EditText);
    a.edit = edit;
    return a;
}

bool isInside(const QWidget* w, const QWidget* container)
{
    return w && container && (w == container || container->isAncestorOf(w));
}

}  // namespace

KeyAction DecideKey(int key, Qt::KeyboardModifiers modifiers, const KeyPlace& place)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool alt = modifiers & Qt::AltModifier;
    // AltGr arrives as Ctrl+Alt from some keyboards and as its own modifier from others.
    const bool altGr = modifiers & Qt::GroupSwitchModifier;

    // The browser keys of multimedia keyboards.
    switch (key) {
    case Qt::Key_Back: return command("actBack");
    case Qt::Key_Forward: return command("actForward");
    case Qt::Key_Refresh: return command("actRefresh");
    case Qt::Key_Stop: return command("actStop");
    case Qt::Key_Search: return command("actSearchBand");
    case Qt::Key_Favorites: return command("actFavoritesBand");
    case Qt::Key_HomePage: return command("actHome");
    default: break;
    }

    // Alt without Ctrl: the menu bar keeps every Alt key the table does not name.
    if (alt && !ctrl) {
        switch (key) {
        case Qt::Key_S: return place.searchBarVisible ? of(KeyAction::Kind::FocusSearch) : KeyAction{};
        case Qt::Key_D: return place.addressBarVisible ? of(KeyAction::Kind::FocusAddress) : KeyAction{};
        case Qt::Key_Home: return command("actHome");
        case Qt::Key_Left: return command("actBack");
        case Qt::Key_Right: return command("actForward");
        default: return {};
        }
    }

    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    bool mark = false;
    if (enter) {
        if (place.pages && place.inActivePage)
            mark = true;
        else if (place.historySearchBox)
            return of(KeyAction::Kind::HistorySearch);
    }

    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    if (ctrl && tab)
        return command(shift || key == Qt::Key_Backtab ? "actPreviousPage" : "actNextPage", mark);

    // The keys the engine needs for its own navigation and editing; the cursor keys only from
    // the cursor block, not from the number pad.
    const bool cursorBlock = !(modifiers & Qt::KeypadModifier);
    const bool engineKey = key == Qt::Key_Backspace || tab || enter
        || (cursorBlock && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Delete));
    if (engineKey && place.pages && place.inActivePage)
        return of(KeyAction::Kind::Engine, mark);

    KeyAction none;
    none.markUserAction = mark;

    if (ctrl) {
        if (alt || altGr)
            return none;  // AltGr: the focused window types the character
        auto textKey = [&](Engine::EditCommand edit) {
            if (place.pages && place.inActivePageWindow)
                return none;  // the engine does it
            return editText(edit);
        };
        switch (key) {
        case Qt::Key_A: return textKey(Engine::EditCommand::SelectAll);
        case Qt::Key_X: return textKey(Engine::EditCommand::Cut);
        case Qt::Key_C: return textKey(Engine::EditCommand::Copy);
        case Qt::Key_V: return textKey(Engine::EditCommand::Paste);
        case Qt::Key_N: return command("actNew");
        case Qt::Key_O: return command("actOpen");
        case Qt::Key_L: return command("actOpenLink");
        case Qt::Key_S: return command("actSave");
        case Qt::Key_P: return command("actPrintDlg");
        case Qt::Key_F: return command("actFind");
        case Qt::Key_D: return command("actAddFavorites");
        case Qt::Key_R: return command(shift ? "actRefreshAll" : "actRefresh");
        case Qt::Key_F4:
        case Qt::Key_W: return command(shift ? "actCloseAll" : "actClose");
        case Qt::Key_Up: return command("actPreviousPage");
        case Qt::Key_Down: return command("actNextPage");
        default: return none;
        }
    }

    switch (key) {
    case Qt::Key_Escape: return command(shift ? "actStopAll" : "actStop");
    case Qt::Key_F7: return command("actPreviousPage");
    case Qt::Key_F8: return command("actNextPage");
    case Qt::Key_F3: return command("actFindKeyword");
    case Qt::Key_F5: return command(shift ? "actRefreshAll" : "actRefresh");
    case Qt::Key_F6: return place.addressBarVisible ? of(KeyAction::Kind::FocusAddress) : none;
    case Qt::Key_F1: return command("actHelp");
    case Qt::Key_F11: return command("actFullScreen");
    case Qt::Key_F12: return command("actFullDesktop");
    default: return none;
    }
}

// ---------------------------------------------------------------------------------------------

InputHook::InputHook(TfrmOrvexBrowser& main) : QObject(&main), m_main(main)
{
    setObjectName("AppEvents");
    connect(m_main.uTimer, &QTimer::timeout, this, [this] { m_middle = PopupBlocker::MiddleClick::None; });
    qApp->installEventFilter(this);
}

InputHook::~InputHook()
{
    qApp->removeEventFilter(this);
}

void InputHook::MarkUserAction()
{
    m_main.markUserAction();
}

void InputHook::ClearUserAction()
{
    m_main.uTimer->stop();
    m_main.m_userClick = false;
    m_main.m_contextMenuOpen = false;
    m_pageMenuOpen = false;
    m_middle = PopupBlocker::MiddleClick::None;
}

bool InputHook::userClick() const
{
    return m_main.m_userClick;
}

bool InputHook::contextMenuOpen() const
{
    return m_main.m_contextMenuOpen || m_pageMenuOpen;
}

PopupBlocker::MiddleClick InputHook::takeMiddleClick()
{
    return std::exchange(m_middle, PopupBlocker::MiddleClick::None);
}

TfrmPage* InputHook::activePage() const
{
    return m_main.pages().activePage();
}

bool InputHook::inActivePage(const QWidget* w) const
{
    TfrmPage* page = activePage();
    return page && isInside(w, page->WB());
}

bool InputHook::inMainWindow(const QWidget* w) const
{
    return w && w->window() == &m_main;
}

bool InputHook::inTopDock(const QWidget* w) const
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p == m_main.menuWidget())
            return true;
        if (auto* bar = qobject_cast<const QToolBar*>(p))
            return m_main.toolBarArea(const_cast<QToolBar*>(bar)) == Qt::TopToolBarArea;
    }
    return false;
}

KeyPlace InputHook::placeOf(QWidget* target) const
{
    KeyPlace place;
    TfrmPage* page = activePage();
    place.pages = page != nullptr;
    place.inActivePage = page && isInside(target, page->WB());
    place.inActivePageWindow = page && isInside(target, page);
    for (const QWidget* w = target; w && !place.historySearchBox; w = w->parentWidget())
        place.historySearchBox = w->objectName() == QLatin1String("edtHSearch");
    place.addressBarVisible = m_main.tbtAddressBar() && m_main.tbtAddressBar()->isVisible();
    const QWidget* searchBar = m_main.findChild<QWidget*>("tbtSearchBar");
    place.searchBarVisible = searchBar && searchBar->isVisible() && m_main.findChild<QWidget*>("cbSearchBar");
    return place;
}

// ---------------------------------------------------------------------------------------------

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
    if (m_main.shuttingDown())
        return false;

    try {
        switch (event->type()) {
        case QEvent::FocusIn:
            // The style hears of it too, after the widget.
            if (watched->isWidgetType()) {
                m_focusInWidget = static_cast<QWidget*>(watched);
                m_focusInReason = static_cast<QFocusEvent*>(event)->reason();
                // The page windows take the focus change as their activation before the guard
                // hears of it; the page the user worked in is the one active now.
                if (!m_turning)
                    m_activeBefore = activePage();
            }
            return false;
        case QEvent::FocusOut:
            // The box drops its selection as it loses the focus; the guard may give both back.
            if (AddressBar* bar = m_main.tbtAddressBar();
                bar && (watched == bar->cbAddress || watched == bar->cbAddress->lineEdit())) {
                QLineEdit* line = bar->cbAddress->lineEdit();
                m_boxSelection = line->hasSelectedText() ? std::pair{line->selectionStart(), int(line->selectedText().size())}
                                                         : std::pair{-1, 0};
            }
            return false;
        case QEvent::Show:
        case QEvent::Hide:
            pageMenuShownOrHidden(watched, event->type() == QEvent::Show);
            return false;
        default:
            break;
        }

        // The context-menu mark lives until the first input that is not meant for a menu.
        if (!QApplication::activePopupWidget())
            m_main.m_contextMenuOpen = false;

        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            return keyEvent(watched, static_cast<QKeyEvent*>(event));
        case QEvent::Wheel:
            if (watched->isWidgetType())
                wheel(static_cast<QWidget*>(watched));
            return false;
        default:
            if (!watched->isWidgetType() || !event->spontaneous())
                return false;
            return mouseEvent(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        }
    } catch (...) {
        // What failed in here is dropped with its event.
        return true;
    }
}

void InputHook::pageMenuShownOrHidden(QObject* watched, bool shown)
{
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu)
        return;
    if (shown) {
        // The engine's menu belongs to the view inside a page.
        for (TfrmPage* page : m_main.pages().pagesInZOrder())
            if (isInside(menu->parentWidget(), page->WB())) {
                m_pageMenu = menu;
                m_pageMenuOpen = true;
                return;
            }
        return;
    }
    if (menu != m_pageMenu)
        return;
    // The menu hides before the command picked in it runs: the window that command asks for
    // still comes from the menu. The mark goes with the next turn of the event loop.
    m_pageMenu = nullptr;
    QTimer::singleShot(0, this, [this] {
        if (!m_pageMenu)
            m_pageMenuOpen = false;
    });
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
    if (!inMainWindow(target))
        return false;

    if (event->type() == QEvent::ShortcutOverride) {
        m_swallow = {};
        m_decided = {};
    } else if (m_decided.key != 0 && key == m_decided) {
        // Its shortcut override passed it on already.
        m_decided = {};
        return false;
    }

    const KeyAction action = DecideKey(event->key(), event->modifiers(), placeOf(target));
    if (action.markUserAction)
        MarkUserAction();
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
    perform(action, target);
    event->accept();
    return true;
}

void InputHook::perform(const KeyAction& action, QWidget* target)
{
    // Commands run once the key has been dealt with: one that opens a dialog must not hold the
    // key in the middle of its way.
    QPointer<QWidget> to(target);
    QTimer::singleShot(0, this, [this, action, to] {
        switch (action.kind) {
        case KeyAction::Kind::Command:
            run(action.command);
            break;
        case KeyAction::Kind::EditText: {
            QWidget* w = to.data();
            QLineEdit* line = qobject_cast<QLineEdit*>(w);
            if (!line)
                if (auto* combo = qobject_cast<QComboBox*>(w))
                    line = combo->lineEdit();
            if (line) {
                switch (action.edit) {
                case Engine::EditCommand::SelectAll: line->selectAll(); break;
                case Engine::EditCommand::Cut: line->cut(); break;
                case Engine::EditCommand::Copy: line->copy(); break;
                case Engine::EditCommand::Paste: line->paste(); break;
                }
            } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
                switch (action.edit) {
                case Engine::EditCommand::SelectAll: text->selectAll(); break;
                case Engine::EditCommand::Cut: text->cut(); break;
                case Engine::EditCommand::Copy: text->copy(); break;
                case Engine::EditCommand::Paste: text->paste(); break;
                }
            } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
                switch (action.edit) {
                case Engine::EditCommand::SelectAll: plain->selectAll(); break;
                case Engine::EditCommand::Cut: plain->cut(); break;
                case Engine::EditCommand::Copy: plain->copy(); break;
                case Engine::EditCommand::Paste: plain->paste(); break;
                }
            }
            break;
        }
        case KeyAction::Kind::FocusAddress:
            if (AddressBar* bar = m_main.tbtAddressBar(); bar && bar->isVisible())
                bar->focusForTyping();
            break;
        case KeyAction::Kind::FocusSearch:
            if (auto* box = m_main.findChild<QWidget*>("cbSearchBar"))
                box->setFocus(Qt::ShortcutFocusReason);
            break;
        case KeyAction::Kind::HistorySearch:
            // As the box's own Enter does: search when the search button may.
            if (auto* button = m_main.findChild<QAbstractButton*>("xpbHSearch"); button && button->isEnabled())
                button->click();
            break;
        case KeyAction::Kind::Pass:
        case KeyAction::Kind::Engine:
            break;
        }
    });
}

void InputHook::run(const char* name)
{
    QAction* a = m_main.commands()[name];
    if (!a)
        return;  // its feature has not arrived
    // The enabled states follow the program when it is idle; a key may come before that.
    if (!a->isEnabled())
        m_main.commands().runUpdates();
    if (a->isEnabled())
        a->trigger();
}

void InputHook::runLater(const char* name)
{
    QTimer::singleShot(0, this, [this, name] { run(name); });
}

// ---------------------------------------------------------------------------------------------
// Mouse

bool InputHook::mouseEvent(QWidget* target, QMouseEvent* event)
{
    if (!inMainWindow(target))
        return false;
    if (event->type() == QEvent::MouseButtonRelease)
        return mouseRelease(target, event);
    return mousePress(target, event);
}

bool InputHook::mousePress(QWidget* target, QMouseEvent* event)
{
    const bool gestures = m_main.options().backForwardGestures;
    switch (event->button()) {
    case Qt::LeftButton:
        if (AddressBar* bar = m_main.tbtAddressBar(); bar && !isInside(target, bar->cbAddress))
            bar->endTyping();
        if (gestures && (event->buttons() & Qt::RightButton) && inActivePage(target)) {
            // The click of a rocker gesture is not the page's.
            m_leftInGesture = true;
            return true;
        }
        if (inActivePage(target))
            MarkUserAction();
        return false;
    case Qt::RightButton:
        if (!gestures || !inActivePage(target))
            return false;
        // The engine shows its menu when the right button goes down; with the gestures on, the
        // press waits for its release to know whether it was a gesture.
        if (event->buttons() & Qt::LeftButton)
            m_rightPress = {};
        else
            m_rightPress = {target, event->position(), event->globalPosition(), event->modifiers()};
        return true;
    case Qt::MiddleButton:
        if (m_main.options().middleClickOpens && inActivePage(target))
            MarkUserAction();
        return false;
    case Qt::BackButton:
    case Qt::ForwardButton:
        return true;
    default:
        return false;
    }
}

bool InputHook::mouseRelease(QWidget* target, QMouseEvent* event)
{
    const bool gestures = m_main.options().backForwardGestures;
    switch (event->button()) {
    case Qt::LeftButton:
        if (gestures && (event->buttons() & Qt::RightButton) && inActivePage(target)) {
            // Right button held, left click: back.
            m_leftInGesture = false;
            m_gesture = true;
            m_rightPress = {};
            runLater("actBack");
            return true;
        }
        if (std::exchange(m_leftInGesture, false))
            return true;
        if (inActivePage(target))
            MarkUserAction();
        return false;
    case Qt::RightButton: {
        const HeldPress held = std::exchange(m_rightPress, {});
        if (std::exchange(m_gesture, false))
            return true;
        if (gestures && (event->buttons() & Qt::LeftButton) && inActivePage(target)) {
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
        if (!inActivePage(target))
            return false;
        // The engine itself asks for a new page when the click was on a link; the blocker
        // reads what the user chose for such a click.
        if (!m_main.options().middleClickOpens) {
            m_middle = PopupBlocker::MiddleClick::Ignore;
            EnableTimer(m_main.uTimer);
        } else {
            m_middle = m_main.options().middleClickBehind ? PopupBlocker::MiddleClick::Behind : PopupBlocker::MiddleClick::Open;
            MarkUserAction();
        }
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

void InputHook::wheel(QWidget* target)
{
    if (!inMainWindow(target) || inTopDock(target) || isInside(target, m_main.m_side))
        return;
    if (TfrmPage* page = activePage())
        page->WB()->activateDocument();
}

// ---------------------------------------------------------------------------------------------
// Focus guard

void InputHook::InstallFocusCallback()
{
    if (m_focusGuard)
        return;
    m_focusGuard = true;
    connect(qApp, &QApplication::focusChanged, this, &InputHook::focusChanged, Qt::UniqueConnection);
    // Each page window activates itself on the same notification; the guard comes after them
    // all, so that what it turns back stays turned back.
    connect(&m_main.pages(), &PageManager::pageCreated, this, [this] {
        if (!m_focusGuard)
            return;
        disconnect(qApp, &QApplication::focusChanged, this, &InputHook::focusChanged);
        connect(qApp, &QApplication::focusChanged, this, &InputHook::focusChanged, Qt::UniqueConnection);
    });
}

void InputHook::RemoveFocusCallback()
{
    if (!m_focusGuard)
        return;
    m_focusGuard = false;
    disconnect(qApp, &QApplication::focusChanged, this, &InputHook::focusChanged);
    disconnect(&m_main.pages(), &PageManager::pageCreated, this, nullptr);
}

void InputHook::focusChanged(QWidget* old, QWidget* now)
{
    // The focus the guard gives back is not guarded again.
    if (!now || m_turning || m_main.shuttingDown())
        return;
    const Qt::FocusReason reason = m_focusInWidget == now ? m_focusInReason : Qt::OtherFocusReason;
    try {
        FocusCallback(now, old, reason);
    } catch (...) {
    }
}

bool InputHook::FocusCallback(QWidget* gaining, QWidget* losing, Qt::FocusReason reason)
{
    // Only what the program moves is guarded; the user's own clicks and keys go where they go.
    if (reason != Qt::OtherFocusReason)
        return false;
    if (m_main.m_focusRedirects > 30)
        return false;

    const QList<TfrmPage*> pages = m_main.pages().pagesInZOrder();
    bool turned = false;
    if (m_main.addressTyping()) {
        // The user types an address: no page takes the focus from the address box.
        for (TfrmPage* page : pages) {
            if (!isInside(gaining, page->WB()))
                continue;
            if (AddressBar* bar = m_main.tbtAddressBar()) {
                const auto [start, length] = m_boxSelection;
                m_turning = true;
                bar->cbAddress->setFocus(Qt::OtherFocusReason);
                m_turning = false;
                if (QLineEdit* line = bar->cbAddress->lineEdit()) {
                    if (start >= 0)
                        line->setSelection(start, length);
                    else if (!line->hasSelectedText())
                        line->setCursorPosition(int(line->text().size()));
                }
            }
            turned = true;
            break;
        }
    } else if (TfrmPage* active = m_activeBefore; active && pages.contains(active) && isInside(losing, active->WB())) {
        // A page behind cannot take the focus from the page the user works in.
        for (TfrmPage* page : pages) {
            if (page == active || !isInside(gaining, page->WB()))
                continue;
            m_turning = true;
            active->bringToFront();
            losing->setFocus(Qt::OtherFocusReason);
            m_turning = false;
            turned = true;
            break;
        }
    }
    if (turned) {
        ++m_main.m_focusRedirects;
        EnableTimer(m_main.TmrFocus);
    }
    return turned;
}
