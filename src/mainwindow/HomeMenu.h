// The Home button's menu: the extra home pages of "homepages.dat", last line first, and the
// entry that opens all home pages; and the home pages a start opens.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class PageManager;
class QMenu;

class HomeMenu : public QObject {
    Q_OBJECT
public:
    HomeMenu(PageManager& pages, QString profileFolder, QObject* parent = nullptr);
    ~HomeMenu() override;

    QMenu* mHome() const { return m_menu; }
    // The lines of "homepages.dat"; nullopt-like empty list with exists = false when missing.
    QStringList readHomePages(bool* exists = nullptr) const;

    void RebuildHomeMenu(bool enableOpenAllHome);
    int entryCount() const { return m_entries; }
    // The Home button carries the menu (a split button) when there is at least one entry.
    bool isSplitButton() const { return m_split; }
    void OpenExtraHomePages();
    void OpenAllHomePages();
    // The pages of a start without pages to restore: the home page and the extra home pages
    // as the settings say, then arranged by the start-up mode (1 and 2 tiled, 3 cascaded).
    void OpenStartPages(bool homePage, bool extraHomePages, int startupMode);

private:
    PageManager& m_pages;
    QString m_file;
    QMenu* m_menu;
    int m_entries = 0;
    bool m_split = false;
};
