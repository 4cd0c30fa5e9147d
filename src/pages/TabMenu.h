// The tab menu: a right click on a tab opens it, and its commands act on that tab's page, the
// target, which lives until the next right click, Close All, or the closing of that page.
#pragma once

#include <QObject>
#include <QPointer>

class CommandTable;
class PageCloser;
class PageManager;
class QMenu;
class QPoint;
class TTabButton;
class TfrmPage;

class TabMenu : public QObject {
    Q_OBJECT
public:
    explicit TabMenu(PageManager& pages, QObject* parent = nullptr);
    ~TabMenu() override;

    // Fills the menu; `autoRefresh` goes between Duplicate and Refresh.
    void build(CommandTable& commands, QMenu* autoRefresh);
    void registerCommands(CommandTable& commands, PageCloser& closer);
    // The page groups' submenu, which adds the target page to a group: at the top of the menu,
    // a separator after it.
    void setAddToGroupMenu(QMenu* menu);

    QMenu* menu() const { return m_menu; }
    TfrmPage* target() const { return m_target; }
    void clearTarget() { m_target = nullptr; }

    // The right click on a tab: the menu opens at `at` for the tab's page. A tab that was down
    // stays down, its page in front.
    void showFor(TTabButton* tab, const QPoint& at);

private:
    PageManager& m_pages;
    QMenu* m_menu;
    CommandTable* m_commands = nullptr;
    QPointer<TfrmPage> m_target;
    QPointer<QMenu> m_addToGroup;
    void placeAddToGroup();
};
