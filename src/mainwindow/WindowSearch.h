// The search of the main window: the search keywords, the search bar and the search panel, the
// web search on them, find and highlight on the page for the search bar's keywords, and the
// address bar's services, which the quick search goes through.
#pragma once

#include <QString>
#include <functional>

struct AppContext;
class AddressBar;
class CommandTable;
class FindOnPage;
class PageManager;
class QMainWindow;
class SearchBar;
class SearchKeywords;
class SearchPanel;
class SidePanel;
class WebSearch;

class WindowSearch {
public:
    // The keywords from the profile folder, the search bar, and the search panel, hidden until
    // it becomes the side column's search section.
    WindowSearch(const QString& profileFolder, QMainWindow* window);

    struct Services {
        AppContext* context = nullptr;
        CommandTable* commands = nullptr;
        PageManager* pages = nullptr;
        SidePanel* side = nullptr;
        AddressBar* address = nullptr;
        std::function<bool()> newAddress;       // the NewAddress setting
        std::function<bool()> startupComplete;  // before it, the Up menu is left alone
    };
    // Find on the page, the address bar, the web search and their commands; the find buttons on
    // the search bar and the search panel in the side column.
    void attach(const Services& services);

    SearchKeywords& keywords() const { return *m_keywords; }
    SearchBar* bar() const { return m_bar; }
    SearchPanel* panel() const { return m_panel; }
    WebSearch& search() const { return *m_search; }
    FindOnPage& find() const { return *m_find; }

private:
    QMainWindow* m_window = nullptr;
    SearchKeywords* m_keywords = nullptr;
    SearchBar* m_bar = nullptr;
    SearchPanel* m_panel = nullptr;
    WebSearch* m_search = nullptr;
    FindOnPage* m_find = nullptr;
};
