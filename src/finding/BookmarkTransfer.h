// Import and export of the favorites in the bookmark HTML format, and the bookmarks of the
// other browsers of this computer (their bookmark files and places databases). An import reads
// and writes off the window's thread behind a progress dialog whose Cancel leaves nothing of it.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class FavoritesModel;
class FavoritesMonitor;
class Prompts;
class QWidget;
struct BookmarkItem;
struct BookmarkWriteResult;

class BookmarkTransfer : public QObject {
    Q_OBJECT
public:
    struct Services {
        FavoritesModel* model = nullptr;
        FavoritesMonitor* monitor = nullptr;
        Prompts* prompts = nullptr;
        QWidget* window = nullptr;  // the owner of the questions and messages
    };
    explicit BookmarkTransfer(Services services, QObject* parent = nullptr);

    // The progress dialog of an import, found by this name.
    static constexpr const char* kProgressName = "dlgImportProgress";

    // Writes the bookmarks under `folderPath` (inside the Favorites folder); `added` counts
    // the favorites written. False when the import was cancelled (nothing of it is left).
    bool ImportBookmarks(const BookmarkItem& root, const QString& folderPath, int* added = nullptr);
    bool ImportBookmarkFile(const QString& path);
    bool ExportBookmarkFile(const QString& path);
    // The whole Favorites folder as a tree of bookmarks, in the order the tree shows.
    BookmarkItem BookmarksOfFolder() const;
    void ImportFromOtherBrowsers(const QString& homeFolder);

private:
    // What the work off the window's thread hands back.
    struct Run;
    using Work = std::function<void(Run& run, const std::atomic_bool& stop)>;
    // Runs the work on a thread of its own while the progress dialog shows; returns when it is
    // done or was stopped (by Cancel, or the program ending).
    void runImport(Run& run, const Work& work);
    // Writes the orders of the folders the import filled and brings the tree in step.
    void finishImport(const BookmarkWriteResult& written);
    // "n favorites were imported", what was left out and what could not be written.
    static QString summary(int added, int queries, int unwritten, const QString& error);
    QString favoritesPath() const;
    void tell(const QString& text) const;

    Services m_services;
    FavoritesModel& m_model;
};
