// Automatic refresh: any page reloads itself at a fixed interval, set for the active page, for
// every open page, or for the page whose tab was right-clicked. The interval lives and dies with
// the page; nothing of it is stored.
#pragma once

#include "app/CommandTable.h"

#include <QObject>
#include <span>

class PageManager;
class QMenu;
class TfrmPage;

class AutoRefresh : public QObject {
    Q_OBJECT
public:
    explicit AutoRefresh(PageManager& pages, QObject* parent = nullptr);
    ~AutoRefresh() override;

    // The rows of the three families and the tab menu's submenu holder.
    static std::span<const CommandRow> Commands();
    void registerCommands(CommandTable& commands);

    // Interval 0 stops the page's timer; any other starts it anew, the first refresh one full
    // interval from now.
    static void SetRefreshInterval(TfrmPage* page, int intervalMs);
    // The interval the page refreshes at, 0 when it does not.
    static int RefreshInterval(const TfrmPage* page);
    // A tick of the page's timer: the page refreshes unless it shows nothing.
    static void tmrRefreshTimer(TfrmPage* page);

    void actARExecute(int intervalMs);
    void actARAExecute(int intervalMs);
    void actCARExecute(int intervalMs);

    // "Auto Refresh the Current" and "Auto Refresh All Windows" (Navigation menu), and the tab
    // menu's "Auto Refresh". Owned here.
    QMenu* mAutoRefreshCurrent() const { return m_current; }
    QMenu* mAutoRefreshAll() const { return m_all; }
    QMenu* mAutoRefreshTab() const { return m_tab; }

private:
    void watch(TfrmPage* page);

    PageManager& m_pages;
    QMenu* m_current;
    QMenu* m_all;
    QMenu* m_tab;
};
