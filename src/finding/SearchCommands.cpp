#include "finding/SearchCommands.h"

namespace {
// name, caption, hint, shortcut, image, tag, group, auto-check
const CommandRow kRows[] = {
    {"actSearchWeb", "Search Web", "Search the Web", "", "edit-find", 1, 0, false},
    {"actSearchImages", "Search for Images", "Search for images", "", "image-x-generic", 2, 0, false},
    {"actSearchGroups", "Search for Groups", "Search for groups", "", "", 3, 0, false},
    {"actSearchDirs", "Search for Directories", "Search the directory", "", "", 4, 0, false},
    {"actSearchNews", "Search for News", "Search for news", "", "", 5, 0, false},
    {"actSearchLyrics", "Search for Lyrics", "Search for lyrics", "", "audio-x-generic", 6, 0, false},
    {"actSearchSofts", "Search for Software", "Search for software", "", "", 7, 0, false},
    {"actSearchSite", "Search Site", "Search the current site", "", "web-browser", 0, 0, false},
    {"actResetSearch", "Reset", "Reset the search form", "", "edit-clear", 0, 0, false},
    {"actSearchOptions", "Search Options", "Modify search engine settings", "", "preferences-system", 0, 0, false},
};
}  // namespace

std::span<const CommandRow> SearchCommands()
{
    return kRows;
}
