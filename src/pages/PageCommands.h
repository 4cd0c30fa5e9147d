// The rows of the page manager's commands in the main window's command table.
#pragma once

#include "app/CommandTable.h"

#include <span>

std::span<const CommandRow> PageCommands();
