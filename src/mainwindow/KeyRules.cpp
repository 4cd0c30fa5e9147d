/*
 * Decides a key by a chain of rules in which the first match wins. Multimedia keys come first,
 * then Alt without Ctrl, Enter, Ctrl+Tab, the keys left to the engine, the other Ctrl keys and
 * last the plain ones. The order matters: Ctrl+Tab has to be caught before the engine rule, which
 * takes Tab with or without Ctrl. No state is kept, so the same key, modifiers and place give the
 * same action.
 */
#include "mainwindow/KeyRules.h"

#include <QByteArrayView>

bool operator==(const KeyAction& a, const KeyAction& b)
{
    // Names are compared as text, since equal literals may have different addresses. The edit
    // counts only for EditText; elsewhere it is just the default value.
    return a.kind == b.kind && QByteArrayView(a.command) == QByteArrayView(b.command)
        && (a.kind != KeyAction::Kind::EditText || a.edit == b.edit) && a.markUserAction == b.markUserAction;
}

namespace {

KeyAction command(const char* name, bool markUserAction = false)
{
    return KeyAction::commandNamed(name, markUserAction);
}
KeyAction of(KeyAction::Kind kind, bool markUserAction = false)
{
    return KeyAction::ofKind(kind, markUserAction);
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
    // Modifiers and focus play no part here: Shift with the Refresh key still gives actRefresh,
    // unlike Shift+F5.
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
        // With its bar hidden the key passes on instead of being taken for nothing.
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
        // Alt+Enter without Ctrl has already returned above, so it is passed on unmarked.
        if (place.pages && place.inActivePage)
            mark = true;
        else if (place.historySearchBox)
            return of(KeyAction::Kind::HistorySearch);
    }

    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    // Going backwards may arrive as Tab with Shift or as Backtab, so either one gives
    // actPreviousPage.
    if (ctrl && tab)
        return command(shift || key == Qt::Key_Backtab ? "actPreviousPage" : "actNextPage", mark);

    // The keys the engine needs for its own navigation and editing; the cursor keys only from
    // the cursor block, not from the number pad.
    const bool cursorBlock = !(modifiers & Qt::KeypadModifier);
    // Delete on the number pad carries KeypadModifier, so it misses this rule and ends as Pass,
    // even in the page.
    const bool engineKey = key == Qt::Key_Backspace || tab || enter
        || (cursorBlock && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Delete));
    // Ctrl and Shift are not looked at, so Ctrl+Left and Shift+Tab in the page go to the engine
    // too.
    if (engineKey && place.pages && place.inActivePage)
        return of(KeyAction::Kind::Engine, mark);

    KeyAction none;
    none.markUserAction = mark;

    if (ctrl) {
        // On a Polish layout AltGr+L types a letter; arriving as Ctrl+Alt+L it would run
        // actOpenLink without this return.
        if (alt || altGr)
            return none;  // AltGr: the focused window types the character
        auto textKey = [&](Engine::EditCommand edit) {
            // The test is wider than the engine rule's: focus anywhere in the page window leaves
            // these four keys alone, not only focus in the engine's widget.
            if (place.pages && place.inActivePageWindow)
                return none;  // the engine does it
            return KeyAction::editing(edit);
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
    case Qt::Key_Escape:
        // A display mode takes Esc before loading does: with actFullScreen on, the first Esc names
        // that command, and only an Esc after the mode is off gives actStop. Shift+Esc skips the
        // mode.
        if (!shift && place.displayMode)
            return command(place.displayMode);
        return command(shift ? "actStopAll" : "actStop");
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
