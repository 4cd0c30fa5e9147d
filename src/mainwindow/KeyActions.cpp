/*
 * Gathers the facts about the focus that the key rules judge by, and carries out the action they
 * return. placeOf reads the widgets and command states at the moment of the call. perform puts the
 * action off to the event loop, where performNow does the work. By then the target may be gone or
 * a bar hidden, so performNow looks at the widgets afresh.
 */
#include "mainwindow/KeyActions.h"

#include "app/CommandTable.h"
#include "finding/AddressBar.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

namespace {

// The edit on a text box of any of Qt's kinds.
template <typename Box>
void edit(Box* box, Engine::EditCommand command)
{
    switch (command) {
    case Engine::EditCommand::SelectAll: box->selectAll(); break;
    case Engine::EditCommand::Cut: box->cut(); break;
    case Engine::EditCommand::Copy: box->copy(); break;
    case Engine::EditCommand::Paste: box->paste(); break;
    }
}

}  // namespace

KeyActions::KeyActions(const InputWindow& window, QObject* parent) : QObject(parent), m_window(window) {}

KeyPlace KeyActions::placeOf(QWidget* target) const
{
    KeyPlace place;
    TfrmPage* page = m_window.activePage();
    place.pages = page != nullptr;
    place.inActivePage = page && IsInside(target, page->WB());
    place.inActivePageWindow = page && IsInside(target, page);
    // The focus may be on a child of the search box, so the parents are searched too, up to the
    // first match.
    for (const QWidget* w = target; w && !place.historySearchBox; w = w->parentWidget())
        place.historySearchBox = w->objectName() == QLatin1String("edtHSearch");
    place.addressBarVisible = m_window.address.isVisible();
    const QWidget* searchBar = m_window.frame.findChild<QWidget*>("tbtSearchBar");
    // The box must exist as well as the bar, since the box is what takes the focus.
    place.searchBarVisible = searchBar && searchBar->isVisible() && m_window.frame.findChild<QWidget*>("cbSearchBar");
    // With both modes checked the later one wins, so Esc then names actFullDesktop.
    for (const char* mode : {"actFullScreen", "actFullDesktop"})
        if (QAction* command = m_window.commands[mode]; command && command->isChecked())
            place.displayMode = mode;
    return place;
}

void KeyActions::perform(const KeyAction& action, QWidget* target)
{
    QPointer<QWidget> to(target);
    // The action is copied, but its command is a bare pointer: the name must still exist when the
    // timer fires, as a string literal does. A target deleted meanwhile arrives as null, and an
    // edit then does nothing. With this object as the context, the call is dropped if the object
    // goes first.
    QTimer::singleShot(0, this, [this, action, to] { performNow(action, to.data()); });
}

void KeyActions::performNow(const KeyAction& action, QWidget* target)
{
    switch (action.kind) {
    case KeyAction::Kind::Command:
        m_window.run(action.command);
        break;
    case KeyAction::Kind::EditText: {
        QLineEdit* line = qobject_cast<QLineEdit*>(target);
        if (!line)
            if (auto* combo = qobject_cast<QComboBox*>(target))
                line = combo->lineEdit();
        // A combo box that is not editable has no line edit; it fails the casts below too, and
        // nothing is edited.
        if (line)
            edit(line, action.edit);
        else if (auto* text = qobject_cast<QTextEdit*>(target))
            edit(text, action.edit);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(target))
            edit(plain, action.edit);
        break;
    }
    case KeyAction::Kind::FocusAddress:
        if (m_window.address.isVisible())
            m_window.address.focusForTyping();
        break;
    case KeyAction::Kind::FocusSearch:
        if (auto* box = m_window.frame.findChild<QWidget*>("cbSearchBar"))
            box->setFocus(Qt::ShortcutFocusReason);
        break;
    case KeyAction::Kind::HistorySearch:
        // As the box's own Enter does: search when the search button may.
        if (auto* button = m_window.frame.findChild<QAbstractButton*>("xpbHSearch"); button && button->isEnabled())
            button->click();
        break;
    case KeyAction::Kind::Pass:
    case KeyAction::Kind::Engine:
        break;
    }
}
