// The Favorites folder on disk: plain ".url" Internet-shortcut files and subfolders that people
// and other programs may edit by hand. Listing, reading and writing shortcuts, and the file
// operations of the favorites (new folder, rename, copy, move, delete to the desktop's trash),
// none of which ever replaces an entry that is there already.
#pragma once

#include "platform/SafeFile.h"
#include "platform/Shell.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QFileSystemWatcher;
class QTimer;

// One entry of a Favorites folder: a subfolder, or a file whose extension, in any case, is ".url".
struct FavoriteEntry {
    QString fileName;  // the name on disk, a favorite's with its extension
    bool folder = false;
    bool operator==(const FavoriteEntry&) const = default;
};

struct FavoritesListing {
    bool ok = false;
    QString error;  // the system's reason when the folder could not be listed
    QList<FavoriteEntry> entries;  // in the order of the disk; nothing else is promised
};

// Lists the folders and ".url" files of a folder, hidden ones included; other files (links to
// programs, anything else) are left out. Never follows into the subfolders.
FavoritesListing ListFavoritesFolder(const QString& folderPath);

// Whether a file name is a favorite's: something before an extension ".url" in any case.
bool IsFavoriteFileName(const QString& fileName);
// The name a favorite shows: its file name without the ".url"; a folder's is its file name.
QString FavoriteDisplayName(const FavoriteEntry& entry);

// The desktop's name order of favorites: folders before favorites, then by name as people sort
// (case and accents second, numbers by value). Negative, zero or positive.
int CompareFavoriteNames(const FavoriteEntry& a, const FavoriteEntry& b);
// The text a name is sorted by: case folded, every run of digits made 20 digits long with
// leading zeros so that a plain comparison orders numbers by value.
QString FavoriteSortText(const QString& name);

// Reads the address of a favorite, as every shortcut is read (ReadShortcutFile).
inline ShortcutRead ReadFavoriteShortcut(const QString& path) { return ReadShortcutFile(path); }

// The text of a shortcut file for an address: "[InternetShortcut]" and "URL=", CR LF lines. An
// address with a line break in it cannot be written as one line: null then.
QByteArray InternetShortcutText(const QString& url);
// Writes a new shortcut file; an existing entry at the path is never replaced.
// With `syncLater`, the caller syncs once after many (SyncFileSystemOf).
bool WriteNewInternetShortcut(const QString& path, const QString& url, QString* error = nullptr, bool syncLater = false);

// Removes the nine characters that cannot be in a file name on the system the favorites came
// from: " * / : < > ? \ |. Nothing else changes.
QString CleanTitle(const QString& text);
// A name that can be a file name anywhere the favorites are shared: CleanTitle, control
// characters dropped, spaces and dots trimmed from the end and spaces from the start, at most
// 255 bytes (cut between characters). Empty when nothing is left.
QString ValidFavoriteName(const QString& text);
// The name of a favorite that has no title of its own: its address's host, or the first 60
// characters of an address without one, made a valid name.
QString FavoriteNameOfAddress(const QString& url);

// The first of "base" + extension, "base (1)" + extension, "base (2)" + extension, ... that
// names nothing in the folder, the base cut so that each fits the file system's 255 bytes.
QString UniqueEntryName(const QString& folderPath, const QString& base, const QString& extension);

// The file operations. Each returns false with the system's reason and leaves the disk as it
// was when it fails; a target that exists already is a failure, never replaced.
bool MakeFavoritesFolder(const QString& path, QString* error = nullptr);
bool RenameEntry(const QString& from, const QString& to, QString* error = nullptr);
// Copies a file, or a folder with everything in it; links inside are not followed.
bool CopyEntry(const QString& from, const QString& to, QString* error = nullptr);
// Moves within one disk; across disks a copy and a delete of the original.
bool MoveEntry(const QString& from, const QString& to, QString* error = nullptr);
// Moves the entry to the desktop's trash, from where the user can bring it back.
bool TrashEntry(const QString& path, QString* error = nullptr);

// Makes the Favorites folder with its Links subfolder and a few useful favorites when there is
// no Favorites folder yet. False when it exists already or could not be made.
bool SeedFavoritesFolder(const QString& favoritesPath, const QString& linksName);

// Watches folders (each one alone, not its subfolders) and reports each folder that changed
// once per burst of changes.
class FolderMonitor : public QObject {
    Q_OBJECT
public:
    explicit FolderMonitor(QObject* parent = nullptr);
    ~FolderMonitor() override;

    // The folders to watch from now on; those not named are no longer watched.
    void watch(const QStringList& folders);
    QStringList watched() const;
    // While inactive changes are not reported (the program's own changes).
    void setActive(bool active);
    bool active() const { return m_active; }

signals:
    void folderChanged(const QString& path);

private:
    void noteChange(const QString& path);
    void reportChanges();

    QFileSystemWatcher* m_watcher;
    QTimer* m_burst;
    QSet<QString> m_changed;
    bool m_active = false;
};
