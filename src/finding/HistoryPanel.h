// The history section of the side panel: the tree VTHistory of the pages visited, in one of four
// views chosen from its "View" menu or as the result of a search, with its toolbar, the search
// strip and the context menu. A click opens a page.
#pragma once

#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QWidget>
#include <functional>

#include "finding/HistoryViews.h"

class CommandTable;
class PageManager;
class QAction;
class QActionGroup;
class QFrame;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class ToolRow;
class QTreeWidgetItem;
class UrlHistory;

class HistoryPanel : public QWidget {
    Q_OBJECT
public:
    explicit HistoryPanel(QWidget* parent = nullptr);
    ~HistoryPanel() override;

    struct Services {
        UrlHistory* store = nullptr;
        PageManager* pages = nullptr;
        std::function<bool()> newHistory;  // the NewHistory setting
        std::function<QDateTime()> now;    // the clock; the system's when none
        Qt::DayOfWeek firstDayOfWeek = Qt::Monday;
        QAction* clearHistory = nullptr;  // actClearHistory, shown on the panel's toolbar
    };
    void attach(const Services& services);
    // "Add to Favorites..." asks this with the page's address and title; without it the item
    // stays disabled.
    void setAddFavorite(std::function<void(const QString& url, const QString& title)> addFavorite);

    // Builds a view (0 to 4) and writes it as HistoryView.
    void SearchHistory(int view);
    // Rebuilds the tree as the By Date view, leaving the view number and HistoryView alone.
    void ShowHistoryByDate();
    // At the end of start-up: builds the stored view when it is 0 to 3; any other builds nothing.
    void ShowStoredView(int view);
    int view() const { return m_view; }
    CommandTable& commands() const { return *m_commands; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createCommands();
    void createWidgets();
    void actHSearchExecute(bool on);
    void clearTree();
    void listPeriod(QTreeWidgetItem* period);
    void VTHistoryClick(QTreeWidgetItem* item);
    void VTHistoryMouseUp(const QPoint& at);
    void expandFolder(QTreeWidgetItem* folder);
    void openPage(QTreeWidgetItem* page, bool alwaysNew);
    QTreeWidgetItem* addPage(QTreeWidgetItem* parent, const HistoryEntry& entry);
    QTreeWidgetItem* focusedNode() const;
    QDateTime now() const;

    Services m_services;
    std::function<void(const QString&, const QString&)> m_addFavorite;
    CommandTable* m_commands = nullptr;
    QActionGroup* m_viewGroup = nullptr;
    ToolRow* m_top = nullptr;
    QToolButton* m_viewButton = nullptr;
    QMenu* m_viewMenu = nullptr;
    QToolButton* m_clearButton = nullptr;
    QWidget* m_searchStrip = nullptr;
    QFrame* m_bevel = nullptr;
    QLineEdit* m_searchText = nullptr;
    QPushButton* m_searchButton = nullptr;
    QTreeWidget* m_tree = nullptr;
    QMenu* m_menu = nullptr;
    QList<HistoryPeriod> m_periods;
    QIcon m_periodIcon;
    QIcon m_siteIcon;
    QIcon m_pageIcon;
    int m_view = kByDate;
    bool m_built = false;
};
