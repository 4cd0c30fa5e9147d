// The changes the user makes to the Favorites folder from the tree: a new folder, renaming,
// moving to the trash, and dragging entries to a new place (moved, or copied with Ctrl). Each
// changes the disk first and the tree after, with the folder monitor paused.
#pragma once

#include "finding/VTFavorites.h"

#include <QObject>
#include <QString>

class FavoritesModel;
class FavoritesMonitor;
class Prompts;
class QWidget;
struct FavoriteNode;

class FavoritesEditor : public QObject {
    Q_OBJECT
public:
    struct Services {
        FavoritesModel* model = nullptr;
        FavoritesMonitor* monitor = nullptr;
        Prompts* prompts = nullptr;
        QWidget* window = nullptr;  // the owner of the messages
        VTFavorites* tree = nullptr;
    };
    explicit FavoritesEditor(Services services, QObject* parent = nullptr);

    // A new folder next to the focused entry (in the Favorites folder when none is).
    FavoriteNode* NewFolder(FavoriteNode* focused);
    bool Rename(FavoriteNode* node, const QString& text);
    bool Delete(FavoriteNode* node);
    bool Drop(FavoriteNode* dragged, FavoriteNode* target, VTFavorites::DropMode mode, bool copy);

private:
    void tell(const QString& text) const;

    Services m_services;
    FavoritesModel& m_model;
};
