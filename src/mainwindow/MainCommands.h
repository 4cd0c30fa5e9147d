// The rows of the main window's command table.
#pragma once

#include "app/CommandTable.h"

#include <span>

std::span<const CommandRow> MainWindowCommands();
