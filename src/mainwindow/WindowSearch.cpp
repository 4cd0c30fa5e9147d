/*
 * Builds the search parts in two steps and joins them with callbacks. The constructor makes the
 * keywords, bar and panel; attach adds find on the page and the web search once the other services
 * exist. search() and find() dereference pointers that are null until attach has run.
 */
#include "mainwindow/WindowSearch.h"

#include "app/AppContext.h"
#include "app/CommandTable.h"
#include "finding/AddressBar.h"
#include "finding/FindOnPage.h"
#include "finding/SearchBar.h"
#include "finding/SearchCommands.h"
#include "finding/SearchKeywords.h"
#include "finding/SearchPanel.h"
#include "finding/WebSearch.h"
#include "mainwindow/SidePanel.h"
#include "platform/KeywordAddIn.h"

#include <QMainWindow>

// The folder must end with a separator, as the file name is appended directly: "/p/" gives
// "/p/keywords.dat", but "/p" gives "/pkeywords.dat". The keywords come first because the bar and
// the panel take a reference to them.
WindowSearch::WindowSearch(const QString& profileFolder, QMainWindow* window) : m_window(window)
{
    m_keywords = new SearchKeywords(profileFolder + QStringLiteral("keywords.dat"), window);
    m_bar = new SearchBar(*m_keywords, window);
    m_panel = new SearchPanel(*m_keywords, window);
    m_panel->hide();
}

// The context, commands, address and side pointers are used without a test and must be set.
void WindowSearch::attach(const Services& services)
{
    FindOnPage::Services find;
    find.pages = services.pages;
    find.prompts = services.context->prompts;
    find.dialogParent = m_window;
    m_find = new FindOnPage(find, m_window);
    m_find->registerCommands(*services.commands);
    AddressBar* addressBar = services.address;
    AddressBar::Services address;
    address.pages = services.pages;
    address.commands = services.commands;
    address.registry = services.context->registry;
    address.keywords = std::make_shared<LibraryKeywordAddIn>(services.context->programFolder);
    address.newAddress = services.newAddress;
    address.startupComplete = services.startupComplete;
    addressBar->attach(address);
    // The web search
    services.commands->add(SearchCommands());
    m_search = new WebSearch(*m_keywords, *m_bar, *m_panel, m_window);
    WebSearch::Services search;
    search.pages = services.pages;
    search.commands = services.commands;
    search.prompts = services.context->prompts;
    search.window = m_window;
    search.addressText = [addressBar] { return addressBar->text(); };
    m_search->attach(search);
    // The callbacks capture copies of the pointers instead of this, so they do not depend on the
    // WindowSearch object itself.
    WebSearch* web = m_search;
    addressBar->setQuickSearchURL([web](const QString& text) { return web->QuickSearchURL(text); });
    // Find and highlight look for the search bar's keywords and remember them as a search does;
    // their buttons stand on the search bar.
    m_find->setSearchText([web] { return web->keywordText(); });
    SearchKeywords* keywords = m_keywords;
    m_find->setKeywordRecorder([keywords](const QString& text) { keywords->AddKeyword(text); });
    // Both sets of commands are in the table by now, which the lookup of these two actions relies
    // on.
    m_bar->addFindButtons(services.commands->action("actFindKeyword"), services.commands->action("actHighlight"));
    // The search panel is the side column's search section.
    m_panel->show();
    services.side->setSectionWidget(SideSection::Search, m_panel);
}
