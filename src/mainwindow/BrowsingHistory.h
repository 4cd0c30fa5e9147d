// The browsing history of the main window: the store in the profile folder, the visits of every
// page, the history panel as the side panel's history section with its "Add to Favorites", and
// the address bar's suggestions from the store.
#pragma once

#include <QString>

class AddressBar;
class CommandTable;
class Favorites;
class HistoryPanel;
class HistoryRecorder;
class PageManager;
class QObject;
class SidePanel;
class UrlHistory;
class VisitedLinks;

class BrowsingHistory {
public:
    struct Services {
        QString profileFolder;  // with a trailing slash
        VisitedLinks* visitedLinks = nullptr;
        PageManager* pages = nullptr;
        CommandTable* commands = nullptr;
        SidePanel* side = nullptr;
        AddressBar* address = nullptr;
        Favorites* favorites = nullptr;
    };

    // The store and the recorder belong to `owner`, the panel to the side panel.
    BrowsingHistory(const Services& services, QObject* owner);

    UrlHistory& store() const { return *m_store; }
    HistoryPanel* panel() const { return m_panel; }

private:
    UrlHistory* m_store = nullptr;
    HistoryRecorder* m_recorder = nullptr;
    HistoryPanel* m_panel = nullptr;
};
