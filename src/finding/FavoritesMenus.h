// The Favorites menu and the links bar, built from the favorites tree: one submenu per folder,
// each filled when it is about to open (its folder listed then if it was not), and the links
// bar `tbtLinks` showing the Links folder with the two links commands in front.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QToolBar>
#include <functional>

class FavoritesModel;
class QAction;
class QMenu;
struct FavoriteNode;

// A favorite's caption in a menu: its first 30 characters and "..." when longer, every "&"
// doubled so that it shows as itself.
QString MenuCaption(const QString& name);

class FavoritesMenus : public QObject {
    Q_OBJECT
public:
    FavoritesMenus(FavoritesModel& model, QMenu* mFavorites, QObject* parent = nullptr);
    ~FavoritesMenus() override;

    struct Hooks {
        std::function<void(FavoriteNode*)> open;
        std::function<void(FavoriteNode*)> openAll;
        std::function<FavoriteNode*()> linksNode;
    };
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // actAddLink and actOrganizeLinks, first on the links bar and in the Links submenu.
    void setLinkCommands(QAction* addLink, QAction* organizeLinks);
    void setOpenAllShown(bool shown) { m_openAllShown = shown; }

    QMenu* mFavorites() const { return m_root; }
    QToolBar* tbtLinks() const { return m_links; }

    // Fills a menu from a folder, keeping its first `keep` items; a folder not listed yet is
    // listed first. Its subfolders' submenus are filled when they open.
    void fill(QMenu* menu, FavoriteNode* folder, int keep);
    // The links bar from the Links folder, listing it if needed; only "Add to Links..." when
    // there is no Links folder.
    void rebuildLinksBar();

private:
    void clearFrom(QMenu* menu, int first);
    QAction* favoriteAction(FavoriteNode* node, QObject* owner);
    QMenu* folderMenu(FavoriteNode* node, QWidget* parent);
    void scheduleLinksBar();

    FavoritesModel& m_model;
    QMenu* m_root;
    QPointer<QToolBar> m_links;
    QAction* m_addLink = nullptr;
    QAction* m_organizeLinks = nullptr;
    Hooks m_hooks;
    bool m_openAllShown = true;
    bool m_linksPending = false;
};
