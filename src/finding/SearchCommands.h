// The commands of the web search: the seven kinds (their tag is the kind), the site search,
// and the search panel's reset and options.
#pragma once

#include "app/CommandTable.h"

#include <span>

std::span<const CommandRow> SearchCommands();
