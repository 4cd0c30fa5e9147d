// The three sections of the main window's side panel, named here so that the components that
// fill them (search forms, favorites, history) can say which one they belong to.
#pragma once

enum class SideSection { Search, Favorites, History };
