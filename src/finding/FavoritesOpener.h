// Opening favorites in pages: one by the favorites rule, or every favorite of a folder at once.
#pragma once

#include <QObject>
#include <QString>

class FavoritesModel;
class PageManager;
class Prompts;
class QWidget;
struct FavoriteNode;

class FavoritesOpener : public QObject {
    Q_OBJECT
public:
    struct Services {
        FavoritesModel* model = nullptr;
        PageManager* pages = nullptr;
        Prompts* prompts = nullptr;
        QWidget* window = nullptr;  // the owner of the questions and messages
    };
    explicit FavoritesOpener(Services services, QObject* parent = nullptr);

    // NewFavorite: every favorite opens in a new page.
    void setNewFavorite(bool on) { m_newFavorite = on; }
    // A new page when no page is open, Shift is held, NewFavorite is on or `newPage`; else the
    // active page.
    void OpenFavorite(FavoriteNode* node, bool newPage = false);
    // Every favorite of the folder (not those of its subfolders) in new pages behind the active
    // one, each loading at once. Script addresses are not run from here.
    void OpenAllInFolder(FavoriteNode* folder);

signals:
    void favoriteOpened(const QString& url);

private:
    void tell(const QString& text) const;

    Services m_services;
    FavoritesModel& m_model;
    bool m_newFavorite = false;
};
