#include "mainwindow/DownloadsCommand.h"

#include "app/CommandTable.h"
#include "pages/TfrmDownloads.h"

#include <QAction>
#include <QMenu>

void DownloadsCommand::install(CommandTable& commands, EngineDownloads& downloads, QMenu* tools, QObject* window)
{
    static const CommandRow rows[] = {
        {"actDownloads", "&Downloads", "Shows the downloads of this session", "Ctrl+J", "folder-download", 0, 0, false}};
    commands.add(rows);
    // A window of its own beside the main window, going with it.
    auto* downloadsWindow = new TfrmDownloads(downloads);
    QObject::connect(window, &QObject::destroyed, downloadsWindow, [downloadsWindow] { delete downloadsWindow; });
    commands.onExecute("actDownloads", [downloadsWindow] { downloadsWindow->showWindow(); });
    QAction* options = commands.action("actOBrowserOptions");
    if (tools && options) {
        tools->insertAction(options, commands.action("actDownloads"));
        tools->insertSeparator(options);
    }
}
