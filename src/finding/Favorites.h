// The favorites: the Favorites folder in the profile folder shown three ways and kept in step,
// the tree of the favorites panel, the Favorites menu with a submenu per folder and the links
// bar of the Links folder; opening favorites, and every command that changes the folder (add,
// organize, new folder, rename, delete, drag and drop, import and export). A folder monitor
// brings the views in step when other programs change the folder. The work is done by its
// parts (the opener, the adder, the editor of the tree, the bookmark transfer and the monitor);
// this one builds the views, registers the commands and hands each to its part.
#pragma once

#include "finding/FavoriteAdder.h"
#include "finding/VTFavorites.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class BookmarkTransfer;
class CommandTable;
class FavoritesEditor;
class FavoritesMenus;
class FavoritesModel;
class FavoritesMonitor;
class FavoritesOpener;
class FileDialogs;
class FolderMonitor;
class PageManager;
class Prompts;
class QMenu;
class QToolBar;
class QWidget;
struct BookmarkItem;
struct FavoriteNode;

class Favorites : public QObject {
    Q_OBJECT
public:
    struct Services {
        PageManager* pages = nullptr;
        Prompts* prompts = nullptr;
        FileDialogs* dialogs = nullptr;
        QWidget* window = nullptr;     // the owner of the dialogs
        QMenu* mFavorites = nullptr;   // its first three items (add, organize, separator) stay
        std::function<bool()> shuttingDown;
    };
    Favorites(QString favoritesPath, Services services, QObject* parent = nullptr);
    ~Favorites() override;

    FavoritesModel& model() const { return *m_model; }
    // The favorites panel (the Add and Organize buttons over the tree), for the side panel.
    QWidget* panel() const { return m_panel; }
    VTFavorites* tree() const { return m_tree; }
    QToolBar* tbtLinks() const;
    QMenu* tbxFavoMenu() const { return m_treeMenu; }
    FavoritesMenus& menus() const { return *m_menus; }
    QString favoritesPath() const;
    QString linksFolderName() const { return m_linksName; }
    QString linksPath() const;
    // The Links folder's node once the root is listed and it exists.
    FavoriteNode* linksNode() const;

    // SortFA, EnableOpenAllFavo, NewFavorite, LinksFolderName.
    void LoadSettings();
    void registerCommands(CommandTable& commands);
    // At the end of start-up: the folder is made on the first start, then the tree, the menu
    // and the links bar are built from it and the folder monitor starts.
    void RebuildFavorites();

    // The program's own changes pause the monitor; it resumes to its previous state.
    bool PauseFolderMonitor();
    void ResumeFolderMonitor(bool state);
    FolderMonitor& monitor() const;

    // Adds an address to the favorites: the add dialog, proposing the title (the address when
    // empty) in the Favorites folder. Other components (the history panel) call it.
    void AddFavorite(const QString& url, const QString& title);
    // The same into a folder of the user's choice in the dialog, starting at `folderPath`.
    void ShowAddFavoriteDialog(const QString& title, const QString& url, const QString& folderPath);
    // Runs the dialog; tests replace it. True when the user chose a name and a folder.
    using AddDialog = FavoriteAdder::AddDialog;
    void setAddDialog(AddDialog dialog) { m_adder->setAddDialog(std::move(dialog)); }
    // Where the add dialog put the favorite last (tests, and the tree to show it).
    QString lastAdded() const { return m_adder->lastAdded(); }

    // Opening by the favorites rule: a new page when no page is open, Shift is held,
    // NewFavorite is on or `newPage`; else the active page.
    void OpenFavorite(FavoriteNode* node, bool newPage = false);
    // Opens every favorite of the folder (not those of its subfolders) in new pages behind the
    // active one, each loading at once. Script addresses are not run from here.
    void OpenAllInFolder(FavoriteNode* folder);

    // The tree commands.
    FavoriteNode* NewFolder(FavoriteNode* focused);
    bool Rename(FavoriteNode* node, const QString& text);
    bool Delete(FavoriteNode* node);
    bool Drop(FavoriteNode* dragged, FavoriteNode* target, VTFavorites::DropMode mode, bool copy);

    // Import and export in the bookmark HTML format; the bookmarks of other browsers.
    bool ImportBookmarks(const BookmarkItem& root, const QString& folderPath, int* added = nullptr);
    bool ImportBookmarkFile(const QString& path);
    bool ExportBookmarkFile(const QString& path);
    // The whole Favorites folder as a tree of bookmarks, in the order the tree shows.
    BookmarkItem BookmarksOfFolder() const;
    void ImportFromOtherBrowsers(const QString& homeFolder);

signals:
    void favoriteOpened(const QString& url);

private:
    void buildPanel();
    void showTreeMenu(FavoriteNode* node, const QPoint& at);
    void actAddFavoritesExecute(bool forTab);
    void actAddLinkExecute(bool forTab);
    void OrganizeFavorites(FavoriteNode* folder);
    void tell(const QString& text) const;

    Services m_services;
    FavoritesModel* m_model;
    FavoritesMenus* m_menus;
    FavoritesMonitor* m_monitor;
    FavoritesOpener* m_opener = nullptr;
    FavoritesEditor* m_editor = nullptr;
    FavoriteAdder* m_adder = nullptr;
    BookmarkTransfer* m_transfer = nullptr;
    QPointer<QWidget> m_panel;
    VTFavorites* m_tree = nullptr;
    QMenu* m_treeMenu = nullptr;
    CommandTable* m_commands = nullptr;
    QString m_linksName = QStringLiteral("Links");
    bool m_openAllShown = true;
};
