// The recently closed pages: the list kept in "recents.dat" (a title line, then an address line,
// oldest first, at most 25 pairs) and the "Open Recent" menu built from it, newest first.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class PageManager;
class Prompts;
class QMenu;

struct RecentEntry {
    QString title;
    QString address;
    bool operator==(const RecentEntry&) const = default;
};

// Records a closed page at the newest end of the list of title and address lines: an earlier
// entry of the same address goes, the oldest entries go beyond 25, and the title is the address
// when it is empty or "about:blank". A dangling title line at the end is dropped first, so that
// the lines stay in pairs.
void AddRecentEntry(QStringList& lines, const QString& title, const QString& address);
// The pairs of the list, newest first; an odd last line is left out.
QList<RecentEntry> RecentEntriesNewestFirst(const QStringList& lines);

class RecentPages : public QObject {
    Q_OBJECT
public:
    RecentPages(PageManager& pages, Prompts& prompts, QString file, QObject* parent = nullptr);
    ~RecentPages() override;

    QString file() const { return m_file; }
    // EnableRecentPages, EnableOpenAllRecent, EnableClearRecent.
    void LoadSettings();
    bool enabled() const { return m_enabled; }

    void AddRecentPage(const QString& title, const QString& address, bool rebuildMenu);
    // Shows the menu exactly when enabled; then saves the list first, or loads it from the file,
    // and fills the menu.
    void RebuildRecentMenu(bool enabled, bool saveFirst);
    void OpenAllRecentPages();
    // Asks, then empties the list and the file.
    void ClearRecentPages();
    // Empties the list, writes the file empty (also while recent pages are off, or over a file
    // that could not be read) and rebuilds the menu. False when the file could not be written.
    bool clearAll();
    // Writes the list to "recents.dat".
    void save();

    // "Open Recent": owned here, placed in the File menu by the menu bar.
    QMenu* mRecents() const { return m_menu; }
    QStringList list() const { return m_list.value_or(QStringList()); }

private:
    QStringList& ensureList();
    void load();

    PageManager& m_pages;
    Prompts& m_prompts;
    QString m_file;
    QMenu* m_menu;
    // The memory copy of the file; absent until first used.
    std::optional<QStringList> m_list;
    // "recents.dat" could not be read: it is left as it was.
    bool m_fileKept = false;
    bool m_enabled = true;
    bool m_openAll = true;
    bool m_clear = true;
};
