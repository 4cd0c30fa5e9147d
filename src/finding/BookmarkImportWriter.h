// Writes a tree of bookmarks into a folder of the favorites: folders and ".url" files named
// after the titles. It touches only the disk (no settings, no widgets), so that it can run off
// the window's thread; it can be stopped between two entries, and a stopped or failed run takes
// away everything it made. Linear in the number of bookmarks: each folder's names are listed
// once and the free numbers of a repeated title are counted on, not searched from 1.
#pragma once

#include "platform/BookmarkFiles.h"
#include "platform/FavoritesFolder.h"
#include "platform/FileNames.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

// The file name a title gives. Only "/" and NUL cannot be in a name on this system: "/" becomes
// the look-alike U+2215 and NUL is dropped; every other character stays (the punctuation other
// systems refuse, trailing dots, joiners). A leading "." would hide the entry from the desktop's
// file views: it becomes the look-alike U+2024. Empty when nothing is left.
QString ImportedEntryName(const QString& title);

// The names in use in one folder, with the next number to try for each name asked before.
class FolderNames {
public:
    // Every entry of the folder, of any kind (a link, a file that is no favorite).
    explicit FolderNames(const QString& folderPath);
    FolderNames() = default;

    bool taken(const QString& fileName) const { return m_taken.contains(fileName); }
    void take(const QString& fileName) { m_taken.insert(fileName); }
    // The first of base + extension, "base (1)" + extension, ... not taken, and takes it. The
    // name fits the file system's limit, cut on a character boundary.
    QString claim(const QString& base, const QString& extension);
    // How many names were tried so far.
    qint64 tries() const { return m_tries; }

private:
    QSet<QString> m_taken;
    QHash<QString, int> m_next;  // base + extension → the number to try next
    qint64 m_tries = 0;
};


struct BookmarkWriteResult {
    int added = 0;        // favorites written
    int queries = 0;      // "place:" entries, the saved searches of the browser they came from
    int unwritten = 0;    // favorites or folders the disk refused
    bool stopped = false; // stopped before the end: nothing of it is left
    QString error;        // the disk's first reason for an unwritten entry
    qint64 nameTries = 0; // names tried, over all folders
    // Each folder the run put entries into, with the entries that were there before and those
    // it made, in the order of the import.
    struct Folder {
        QString path;
        QList<FavoriteEntry> before;
        QStringList made;
    };
    std::vector<Folder> folders;
};

// Writes the bookmarks under `folderPath`. `stop` is looked at between entries; `progress` is
// told how many entries (favorites and folders) are done.
BookmarkWriteResult WriteBookmarkTree(const BookmarkItem& root, const QString& folderPath,
                                      const std::atomic_bool& stop, const std::function<void(int)>& progress = {});

// The favorites and folders of a tree, what a progress bar counts.
int CountBookmarkEntries(const BookmarkItem& root);
