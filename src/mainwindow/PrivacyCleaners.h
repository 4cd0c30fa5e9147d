// The privacy cleaner of the main window with each record's way of being cleared: the typed
// addresses, the recent pages, the form passwords, the cookies and temporary files (when the
// engine keeps browsing data), the history and the search keywords.
#pragma once

class AddressBar;
class CommandTable;
class HistoryPanel;
class PageManager;
class PrivacyCleaner;
class QObject;
class QWidget;
class SearchKeywords;
class SessionFiles;
class UrlHistory;
struct AppContext;

class PrivacyCleaners {
public:
    struct Services {
        AppContext* context = nullptr;
        CommandTable* commands = nullptr;
        QWidget* window = nullptr;  // the prompts' parent
        AddressBar* address = nullptr;
        PageManager* pages = nullptr;  // their sites' data goes at once with the cookies
        SessionFiles* session = nullptr;
        UrlHistory* history = nullptr;
        HistoryPanel* historyPanel = nullptr;
        SearchKeywords* keywords = nullptr;
    };

    // The cleaner, owned by parent, with the cleaners and commands of every record.
    static PrivacyCleaner* create(const Services& s, QObject* parent);
};
