#include "mainwindow/BrowsingHistory.h"

#include "app/CommandTable.h"
#include "app/SettingsStore.h"
#include "finding/AddressBar.h"
#include "finding/Favorites.h"
#include "finding/HistoryPanel.h"
#include "finding/HistoryRecorder.h"
#include "mainwindow/SidePanel.h"
#include "platform/UrlHistory.h"

#include <QLocale>

BrowsingHistory::BrowsingHistory(const Services& services, QObject* owner)
{
    m_store = new UrlHistory(services.profileFolder + QStringLiteral("history.sqlite"), owner);
    m_store->setVisitedLinks(services.visitedLinks);
    m_recorder = new HistoryRecorder(*services.pages, *m_store, {}, owner);
    m_panel = new HistoryPanel(services.side);
    m_panel->setObjectName("pnlHistory");
    HistoryPanel::Services history;
    history.store = m_store;
    history.pages = services.pages;
    history.newHistory = [] { return ReadBool("NewHistory"); };
    history.firstDayOfWeek = QLocale::system().firstDayOfWeek();
    history.clearHistory = services.commands->action("actClearHistory");
    m_panel->attach(history);
    services.side->setSectionWidget(SideSection::History, m_panel);
    Favorites* favorites = services.favorites;
    m_panel->setAddFavorite([favorites](const QString& url, const QString& title) { favorites->AddFavorite(url, title); });
    UrlHistory* store = m_store;
    services.address->setHistorySuggestions([store](const QString& typed) { return store->suggestions(typed, 16); });
}
