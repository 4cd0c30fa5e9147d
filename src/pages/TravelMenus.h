// The Back and Forward menus: the active page's history either way, nearest first; an item
// travels the active page that many steps.
#pragma once

#include <QObject>
#include <QStringList>

class PageManager;
class QMenu;

class TravelMenus : public QObject {
    Q_OBJECT
public:
    explicit TravelMenus(PageManager& pages, QObject* parent = nullptr);
    ~TravelMenus() override;

    QMenu* mBack() const { return m_back; }
    QMenu* mForward() const { return m_forward; }
    void rebuildBack(const QStringList& titles);
    void rebuildForward(const QStringList& titles);

private:
    void fill(QMenu* menu, const QStringList& titles, int direction);

    PageManager& m_pages;
    QMenu* m_back;
    QMenu* m_forward;
};
