// The program's keys as a table: what each key does wherever the focus is.
#include "mainwindow/KeyRules.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Expected action for a command key, made with KeyAction's own factory. The table below can
// therefore stay the same if the fields of KeyAction are rearranged.
KeyAction run(const char* command, bool mark = false)
{
    return KeyAction::commandNamed(command, mark);
}
// For results that need neither a command name nor an edit command, such as FocusAddress or
// HistorySearch.
KeyAction kind(KeyAction::Kind k, bool mark = false)
{
    return KeyAction::ofKind(k, mark);
}
KeyAction edit(Engine::EditCommand e)
{
    return KeyAction::editing(e);
}
// The default action means that the key is left to whoever has the focus. Rows for plain letters,
// AltGr and keypad arrows expect it.
const KeyAction kPass;
// The engine action without the user mark. The Enter rows do not use it: they spell out the kind
// with mark set to true.
const KeyAction kEngine = kind(KeyAction::Kind::Engine);

// Makes a failed row readable. For a command action the name is the useful part; the kind and the
// edit command appear as the integer values of their enums.
std::string describe(const KeyAction& a)
{
    return "kind " + std::to_string(int(a.kind)) + " command '" + a.command + "' edit " + std::to_string(int(a.edit))
        + (a.markUserAction ? " marks" : "");
}

}  // namespace

// Each row is a pure question to DecideKey: this key, these modifiers, this place, so which
// action. A new key or place needs a row here and no window.
TEST(InputKeys, DecisionsFollowTheKeyAndWhereTheFocusIs)
{
    using M = Qt::KeyboardModifier;
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers ctrl = M::ControlModifier, shift = M::ShiftModifier, alt = M::AltModifier;
    KeyPlace page;  // the focus in the active page
    // Being in the page sets all three flags at once. The places copied from this one inherit
    // them, so any change here reaches frame and fullScreen too.
    page.pages = page.inActivePage = page.inActivePageWindow = true;
    page.addressBarVisible = true;
    // Only the engine flag is cleared. Ctrl+C still passes here, while in the address box it
    // becomes an edit command, so the page window decides and not the engine.
    KeyPlace frame = page;  // on the active page window, outside its engine
    frame.inActivePage = false;
    KeyPlace box;  // the address box, pages open
    box.pages = true;
    box.addressBarVisible = true;
    // Everything stays at the defaults of KeyPlace. F1 and the Forward key must work even here,
    // while F6 and Alt+D have no address bar to go to and pass.
    KeyPlace empty;  // no page, the address bar hidden
    KeyPlace history = box;
    history.historySearchBox = true;
    KeyPlace bars = box;
    bars.searchBarVisible = true;
    // A copy of page with a display mode added, so the Esc rows differ in that one field: without
    // a mode Esc gives actStop, with it actFullScreen.
    KeyPlace fullScreen = page;  // full screen or full desktop is on
    // The mode is held as the name of the command that switches it. Esc is expected to return that
    // same name, which is how it leaves the mode.
    fullScreen.displayMode = "actFullScreen";
    // Based on box, not page, so that leaving the mode with Esc is also checked while the focus is
    // outside the page.
    KeyPlace fullDesktop = box;
    fullDesktop.displayMode = "actFullDesktop";

    // The place is stored by value, so each row has its own copy, taken when the table is built.
    // Changing a KeyPlace variable after this point would not affect the rows.
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        KeyPlace place;
        KeyAction action;
    } cases[] = {
        // Ctrl+Tab before all else; the engine keys stay with the page.
        {"Ctrl+Tab in a page", Qt::Key_Tab, ctrl, page, run("actNextPage")},
        {"Ctrl+Shift+Tab in a page", Qt::Key_Backtab, ctrl | shift, page, run("actPreviousPage")},
        {"Ctrl+Tab elsewhere", Qt::Key_Tab, ctrl, box, run("actNextPage")},
        {"Tab in a page", Qt::Key_Tab, none, page, kEngine},
        {"Shift+Tab in a page", Qt::Key_Backtab, shift, page, kEngine},
        {"Backspace in a page", Qt::Key_Backspace, none, page, kEngine},
        {"Enter in a page", Qt::Key_Return, none, page, kind(KeyAction::Kind::Engine, true)},
        {"keypad Enter in a page", Qt::Key_Enter, M::KeypadModifier, page, kind(KeyAction::Kind::Engine, true)},
        {"Ctrl+Enter in a page", Qt::Key_Return, ctrl, page, kind(KeyAction::Kind::Engine, true)},
        {"Ctrl+Left in a page", Qt::Key_Left, ctrl, page, kEngine},
        {"Delete in a page", Qt::Key_Delete, none, page, kEngine},
        {"keypad Delete in a page", Qt::Key_Delete, M::KeypadModifier, page, kPass},
        {"keypad Left in a page", Qt::Key_Left, M::KeypadModifier, page, kPass},
        {"Backspace in the address box", Qt::Key_Backspace, none, box, kPass},
        {"Enter in the address box", Qt::Key_Return, none, box, kPass},
        {"Enter in the history search box", Qt::Key_Return, none, history, kind(KeyAction::Kind::HistorySearch)},
        // Ctrl keys.
        {"Ctrl+A in a page", Qt::Key_A, ctrl, page, kPass},
        {"Ctrl+C on the page window", Qt::Key_C, ctrl, frame, kPass},
        {"Ctrl+A in the address box", Qt::Key_A, ctrl, box, edit(Engine::EditCommand::SelectAll)},
        {"Ctrl+X in the address box", Qt::Key_X, ctrl, box, edit(Engine::EditCommand::Cut)},
        {"Ctrl+C without pages", Qt::Key_C, ctrl, empty, edit(Engine::EditCommand::Copy)},
        {"Ctrl+V in the address box", Qt::Key_V, ctrl, box, edit(Engine::EditCommand::Paste)},
        {"Ctrl+N in a page", Qt::Key_N, ctrl, page, run("actNew")},
        {"Ctrl+Shift+N", Qt::Key_N, ctrl | shift, box, run("actNew")},
        {"Ctrl+O", Qt::Key_O, ctrl, page, run("actOpen")},
        {"Ctrl+L", Qt::Key_L, ctrl, page, run("actOpenLink")},
        {"Ctrl+S", Qt::Key_S, ctrl, page, run("actSave")},
        {"Ctrl+P", Qt::Key_P, ctrl, page, run("actPrintDlg")},
        {"Ctrl+F", Qt::Key_F, ctrl, page, run("actFind")},
        {"Ctrl+D", Qt::Key_D, ctrl, page, run("actAddFavorites")},
        {"Ctrl+R", Qt::Key_R, ctrl, page, run("actRefresh")},
        {"Ctrl+Shift+R", Qt::Key_R, ctrl | shift, page, run("actRefreshAll")},
        {"Ctrl+W", Qt::Key_W, ctrl, page, run("actClose")},
        {"Ctrl+F4", Qt::Key_F4, ctrl, page, run("actClose")},
        {"Ctrl+Shift+W", Qt::Key_W, ctrl | shift, page, run("actCloseAll")},
        {"Ctrl+Up", Qt::Key_Up, ctrl, page, run("actPreviousPage")},
        {"Ctrl+Down", Qt::Key_Down, ctrl, page, run("actNextPage")},
        {"Ctrl+Q", Qt::Key_Q, ctrl, page, kPass},
        // AltGr: the character is typed.
        {"AltGr as Ctrl+Alt+L", Qt::Key_L, ctrl | alt, box, kPass},
        {"AltGr as Ctrl+Alt+N in a page", Qt::Key_N, ctrl | alt, page, kPass},
        {"AltGr as its own modifier with Ctrl", Qt::Key_S, ctrl | M::GroupSwitchModifier, box, kPass},
        // Keys without Ctrl.
        {"Esc in a page", Qt::Key_Escape, none, page, run("actStop")},
        {"Shift+Esc", Qt::Key_Escape, shift, box, run("actStopAll")},
        {"Esc in full screen leaves it", Qt::Key_Escape, none, fullScreen, run("actFullScreen")},
        {"Esc in full desktop leaves it", Qt::Key_Escape, none, fullDesktop, run("actFullDesktop")},
        {"Shift+Esc in full screen stops all", Qt::Key_Escape, shift, fullScreen, run("actStopAll")},
        {"F5 in a page", Qt::Key_F5, none, page, run("actRefresh")},
        {"Shift+F5", Qt::Key_F5, shift, page, run("actRefreshAll")},
        {"F7", Qt::Key_F7, none, page, run("actPreviousPage")},
        {"F8", Qt::Key_F8, none, page, run("actNextPage")},
        {"F3", Qt::Key_F3, none, page, run("actFindKeyword")},
        {"F1", Qt::Key_F1, none, empty, run("actHelp")},
        {"F11", Qt::Key_F11, none, page, run("actFullScreen")},
        {"F12", Qt::Key_F12, none, page, run("actFullDesktop")},
        {"F6 with the address bar", Qt::Key_F6, none, page, kind(KeyAction::Kind::FocusAddress)},
        {"F6 without the address bar", Qt::Key_F6, none, empty, kPass},
        {"a letter in a page", Qt::Key_Q, none, page, kPass},
        // Alt keys.
        {"Alt+Left in a page", Qt::Key_Left, alt, page, run("actBack")},
        {"Alt+Right", Qt::Key_Right, alt, box, run("actForward")},
        {"Alt+Home", Qt::Key_Home, alt, page, run("actHome")},
        {"Alt+D", Qt::Key_D, alt, page, kind(KeyAction::Kind::FocusAddress)},
        {"Alt+D without the address bar", Qt::Key_D, alt, empty, kPass},
        {"Alt+S with the search bar", Qt::Key_S, alt, bars, kind(KeyAction::Kind::FocusSearch)},
        {"Alt+S without it", Qt::Key_S, alt, box, kPass},
        {"Alt+F for the menu bar", Qt::Key_F, alt, page, kPass},
        {"Alt+F5 is no F5", Qt::Key_F5, alt, page, kPass},
        // The browser keys of a multimedia keyboard.
        {"Back key", Qt::Key_Back, none, page, run("actBack")},
        {"Forward key", Qt::Key_Forward, none, empty, run("actForward")},
        {"Refresh key", Qt::Key_Refresh, none, page, run("actRefresh")},
        {"Stop key", Qt::Key_Stop, none, page, run("actStop")},
        {"Search key", Qt::Key_Search, none, page, run("actSearchBand")},
        {"Favorites key", Qt::Key_Favorites, none, page, run("actFavoritesBand")},
        {"Home page key", Qt::Key_HomePage, none, page, run("actHome")},
    };
    // The rows are independent and DecideKey gets everything it needs as arguments, so their order
    // does not matter to the result. The checks do not stop at the first failure.
    for (const auto& c : cases) {
        const KeyAction got = DecideKey(c.key, c.modifiers, c.place);
        // The row's name leads the message, followed by the action received and the one expected.
        // Keep the names unique, as they are the only pointer to the failing row.
        EXPECT_TRUE(got == c.action) << c.name << ": got " << describe(got) << ", want " << describe(c.action);
    }
}
