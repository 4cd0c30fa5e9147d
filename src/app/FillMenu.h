// Fills a menu with the actions of named commands, in the order given: the one way the menus,
// the tray menu and the drop-down menus are built from the command table.
#pragma once

#include <initializer_list>
#include <span>

class CommandTable;
class QMenu;

// A null name stands for a separator.
void FillMenu(QMenu& menu, const CommandTable& commands, std::span<const char* const> names);
void FillMenu(QMenu& menu, const CommandTable& commands, std::initializer_list<const char*> names);
