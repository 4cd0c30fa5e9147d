// The program's keys as a rule: what a key does, given where the focus is. Pure: the input hook
// finds the place and carries out the action.
#pragma once

#include "platform/Engine.h"

#include <Qt>

// A key pressed in the main window, and where the focus is.
struct KeyPlace {
    bool pages = false;               // at least one page is open
    bool inActivePage = false;        // the focus is inside the active page's engine
    bool inActivePageWindow = false;  // the focus is inside the active page window
    bool historySearchBox = false;    // the focus is the history panel's search box
    bool addressBarVisible = false;
    bool searchBarVisible = false;
    // The command of the full-screen or full-desktop mode that is on, or none: Esc leaves it.
    const char* displayMode = nullptr;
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

    static KeyAction commandNamed(const char* name, bool markUserAction = false)
    {
        KeyAction a = ofKind(Kind::Command, markUserAction);
        a.command = name;
        return a;
    }
    static KeyAction ofKind(Kind kind, bool markUserAction = false)
    {
        KeyAction a;
        a.kind = kind;
        a.markUserAction = markUserAction;
        return a;
    }
    static KeyAction editing(Engine::EditCommand edit)
    {
        KeyAction a = ofKind(Kind::EditText);
        a.edit = edit;
        return a;
    }

    bool handled() const { return kind != Kind::Pass; }
    friend bool operator==(const KeyAction& a, const KeyAction& b);
};

KeyAction DecideKey(int key, Qt::KeyboardModifiers modifiers, const KeyPlace& place);
