// A page opened only for a download (its first navigation became the download, nothing else was
// ever shown in it) has nothing to show once the download runs: its engine asks to close.
#pragma once

class Engine;
class EngineDownloads;
class QWebEnginePage;

class EngineDownloadOnlyPage {
public:
    // Follows the downloads for as long as `engine` lives.
    static void follow(Engine* engine, QWebEnginePage* page, EngineDownloads& downloads);
};
