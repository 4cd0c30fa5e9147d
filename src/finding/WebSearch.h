// The web searches: the search bar's kinds and site search, the search panel's two tabs and the
// address bar's quick search build their addresses here and open them in the active page or a
// new one; every searched text is recorded in the keyword list.
#pragma once

#include "finding/SearchURL.h"

#include <QObject>
#include <QString>
#include <functional>

class CommandTable;
class PageManager;
class Prompts;
class QWidget;
class SearchBar;
class SearchKeywords;
class SearchPanel;

class WebSearch : public QObject {
    Q_OBJECT
public:
    struct Services {
        PageManager* pages = nullptr;
        CommandTable* commands = nullptr;
        Prompts* prompts = nullptr;
        QWidget* window = nullptr;               // the parent of the questions and notices
        std::function<QString()> addressText;    // the address bar's text, for the site search
    };
    WebSearch(SearchKeywords& keywords, SearchBar& bar, SearchPanel& panel, QObject* parent = nullptr);

    // Binds the commands and the bar's and panel's events.
    void attach(const Services& services);

    // SearchServer, NewSearch, OpenNewforSearch and SearchPage, with the other settings.
    void LoadSettings();
    // SearchLang and SearchEncode, once at the end of start-up.
    void ReadSearchParameters();
    const SearchParameters& parameters() const { return m_parameters; }

    // The keywords of the search bar, which find and highlight on the page look for.
    QString keywordText() const;
    // The quick search's address for the address bar's text; empty (and told) when the text is
    // too long to search.
    QString QuickSearchURL(const QString& text);

    // The handlers, by the names of the window design.
    // The search bar's search of a kind; Shift held, NewSearch or no page opens a new page.
    void actSearchExecute(int kind, Qt::KeyboardModifiers held);
    void actSearchSiteExecute(Qt::KeyboardModifiers held);
    void xpbNSearchClick();
    void xpbASearchClick();
    void actClearSearchKeywordsExecute();
    void actResetSearchExecute();

private:
    // Whether the text may be searched; a text too long is refused with a notice.
    bool searchable(qsizetype length);
    void open(const QString& url, bool newPage);
    bool searchBarOpensNewPage(Qt::KeyboardModifiers held) const;
    bool panelOpensNewPage() const;
    Qt::KeyboardModifiers held() const;

    SearchKeywords& m_keywords;
    SearchBar& m_bar;
    SearchPanel& m_panel;
    Services m_services;
    SearchParameters m_parameters;
    bool m_newSearch = false;
};
