// The Tools menu's Downloads command, when the engine keeps this run's downloads: it shows them
// in a window of its own beside the main window, which goes with the main window.
#pragma once

class CommandTable;
class EngineDownloads;
class QMenu;
class QObject;

class DownloadsCommand {
public:
    // actDownloads, placed before the options command of the Tools menu.
    static void install(CommandTable& commands, EngineDownloads& downloads, QMenu* tools, QObject* window);
};
