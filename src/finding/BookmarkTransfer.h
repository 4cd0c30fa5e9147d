// Import and export of the favorites in the bookmark HTML format, and the bookmarks of the
// other browsers of this computer (their bookmark files and places databases).
#pragma once

#include <QObject>
#include <QString>

class FavoritesModel;
class FavoritesMonitor;
class Prompts;
class QWidget;
struct BookmarkItem;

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

    // Writes the bookmarks under `folderPath` (inside the Favorites folder); `added` counts
    // the favorites written.
    bool ImportBookmarks(const BookmarkItem& root, const QString& folderPath, int* added = nullptr);
    bool ImportBookmarkFile(const QString& path);
    bool ExportBookmarkFile(const QString& path);
    // The whole Favorites folder as a tree of bookmarks, in the order the tree shows.
    BookmarkItem BookmarksOfFolder() const;
    void ImportFromOtherBrowsers(const QString& homeFolder);

private:
    QString favoritesPath() const;
    void tell(const QString& text) const;

    Services m_services;
    FavoritesModel& m_model;
};
