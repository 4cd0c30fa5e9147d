// The process-wide values of a run: folders, the command line, the start-up flag with the texts
// handed over meanwhile, and the platform services every window uses.
#pragma once

#include "app/CommandLine.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Registry;
class Prompts;
class SystemLocale;
class SingleInstance;
class EngineFactory;
class EngineDownloads;
class EngineControls;
class FileDialogs;
class ShellOpener;
class VisitedLinks;
class QWidget;
class ProxyRouting;
class BrowsingData;

struct AppContext {
    QString programFolder;  // with a trailing slash
    QString profileFolder;  // with a trailing slash
    CommandLine commandLine;

    // Set before the main window exists, cleared by its start-up once the command line is open.
    bool startupInProgress = true;
    // Texts handed over by later starts while start-up is in progress; absent until the first.
    std::optional<QStringList> pendingUrls;

    QString languageFile = "eng.lng";
    bool showInTaskBar = true;  // decided once at entry
    QPointer<QWidget> splash;

    Registry* registry = nullptr;
    Prompts* prompts = nullptr;
    FileDialogs* dialogs = nullptr;  // choosing files and folders, typing a line
    SystemLocale* locale = nullptr;
    SingleInstance* instance = nullptr;  // the marker of this running instance
    EngineFactory* engines = nullptr;    // makes the engine of each new page
    ShellOpener* shell = nullptr;        // opens help files and mail links
    EngineDownloads* downloads = nullptr;  // this run's downloads; asked about at exit
    // The engine's visited links, which the browsing history keeps in step; may be none.
    VisitedLinks* visitedLinks = nullptr;
    // The engine's Flash filter, offline state and user agent; absent, the switches change only
    // the settings.
    EngineControls* engineControls = nullptr;
    // Whether the desktop has a notification area the tray icon can be seen in.
    std::function<bool()> trayAvailable;
    // The process's proxy route and the engine's stores of cookies, cache and form data; none
    // leaves the proxy alone and those stores uncleared.
    ProxyRouting* proxy = nullptr;
    BrowsingData* browsingData = nullptr;
    // Whether the start-up opens the windows it may open by itself (the tips, the donation
    // reminder); tests of other behaviour leave them closed.
    bool startupWindows = true;
};

// The profile folder: "Orvex Browser" inside the user's data folder, created when missing;
// the program folder only when it cannot be created. A folder that exists but cannot be written
// is still the profile folder: the user's settings and pages are read from it.
QString ResolveProfileFolder(const QString& dataFolder, const QString& programFolder);
// Whether a file can be made in the folder, tried for real (permissions, a read-only mount).
// False with the system's reason otherwise.
bool FolderAcceptsWrites(const QString& folder, QString* reason = nullptr);
// What the user is told once at start when the profile folder cannot be written.
QString ProfileNotWritableText(const QString& folder, const QString& reason);
