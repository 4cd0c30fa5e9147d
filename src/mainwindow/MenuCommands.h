// The rows of the commands the menus and the standard buttons hold: the menu holders, the bar
// commands, text size, encoding and help, and the commands whose features come later (they
// stand in their places, disabled).
#pragma once

#include "app/CommandTable.h"

#include <QStringList>
#include <span>

std::span<const CommandRow> MenuCommands();

// The character sets of the encoding commands, indexed by their numbers.
const QStringList& EncodingCharsets();
