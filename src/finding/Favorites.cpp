/*
 * Ties the favorites together: it owns the model, the panel with the tree, the menus and the
 * folder monitor, and passes the real work to helpers for opening, editing, adding and transfer.
 * Commands, tree signals and menu hooks all end in the same methods here, so an action behaves
 * alike wherever it starts. LoadSettings comes before RebuildFavorites, which seeds and looks up
 * the Links folder by the name read there. registerCommands must have run before the tree menu can
 * show. Listing and refreshing the model here happens with the monitor paused, except when a
 * folder is expanded.
 */
#include "finding/Favorites.h"

#include "app/CommandTable.h"
#include "app/MessageTexts.h"
#include "app/SettingsStore.h"
#include "app/TextHelpers.h"
#include "finding/BookmarkTransfer.h"
#include "finding/FavoriteAdder.h"
#include "finding/FavoritesEditor.h"
#include "finding/FavoritesMenus.h"
#include "finding/FavoritesModel.h"
#include "finding/FavoritesMonitor.h"
#include "finding/FavoritesOpener.h"
#include "finding/TfrmOrganizeFavorites.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/BookmarkFiles.h"
#include "platform/FavoritesFolder.h"
#include "platform/FileDialogs.h"
#include "platform/Prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// name, caption, hint, shortcut, image, tag, group, auto-check
const CommandRow kRows[] = {
    {"actFavoOpen", "Open", "Open the favorite", "", "", 0, 0, false},
    {"actFavoOpenNew", "Open in New Window", "Open the favorite in a new page", "", "window-new", 0, 0, false},
    {"actExpandFavorites", "Expand", "Show what the folder holds", "", "", 0, 0, false},
    {"actCollapseFavorites", "Collapse", "Hide what the folder holds", "", "", 0, 0, false},
    {"actOpenAllFavorites", "Open All Favorites in This Folder", "Open every favorite of the folder", "", "", 0, 0, false},
    {"actAddLink", "Add to Links...", "Add the current page to Links", "", "bookmark-new", 0, 1513, false},
    {"actOrganizeLinks", "Organize Links...", "Organize Links", "", "", 0, 1513, false},
    {"actCAddFavorites", "Add to Favorites...", "Add this page to your Favorites list", "", "bookmark-new", 0, 0, false},
    {"actCAddLinks", "Add to Links...", "Add this page to Links", "", "", 0, 0, false},
    {"actRenameFavo", "Rename", "Rename the entry", "", "", 0, 0, false},
    {"actDeleteFavorite", "Delete", "Move the entry to the trash", "", "edit-delete", 0, 0, false},
    {"actNewFavoFolder", "Create New Folder", "Make a new folder here", "", "folder-new", 0, 0, false},
    {"actImportBrowserFavorites", "Import from Other Browsers...",
     "Import the bookmarks of the other browsers of this computer", "", "", 0, 0, false},
};
}  // namespace

// The panel is built before the editor because the editor is handed the tree. The rename handler
// and the hooks just capture this object and call its methods later, so they may lead to helpers
// that are created further down.
Favorites::Favorites(QString favoritesPath, Services services, QObject* parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_model(new FavoritesModel(std::move(favoritesPath), this)),
      m_menus(new FavoritesMenus(*m_model, m_services.mFavorites, this)),
      m_monitor(new FavoritesMonitor(*m_model, m_services.shuttingDown, this))
{
    m_opener = new FavoritesOpener({m_model, m_services.pages, m_services.prompts, m_services.window}, this);
    connect(m_opener, &FavoritesOpener::favoriteOpened, this, &Favorites::favoriteOpened);
    // Text edited in place goes through Rename and so through the editor, which has the monitor
    // and the prompts that the model lacks.
    m_model->renameHandler = [this](FavoriteNode* node, const QString& text) { return Rename(node, text); };
    m_menus->setHooks({[this](FavoriteNode* node) { OpenFavorite(node); },
                       [this](FavoriteNode* folder) { OpenAllInFolder(folder); }, [this] { return linksNode(); }});
    buildPanel();
    m_editor = new FavoritesEditor({m_model, m_monitor, m_services.prompts, m_services.window, m_tree}, this);
    m_adder = new FavoriteAdder({m_model, m_monitor, m_services.prompts, m_services.dialogs, m_services.window}, this);
    m_transfer = new BookmarkTransfer({m_model, m_monitor, m_services.prompts, m_services.window}, this);
}

Favorites::~Favorites()
{
    // The panel is the side panel's once placed there; until then it is this one's.
    if (m_panel && !m_panel->parent())
        delete m_panel;
}

QToolBar* Favorites::tbtLinks() const
{
    return m_menus->tbtLinks();
}

QString Favorites::favoritesPath() const
{
    return m_model->favoritesPath();
}

// Built from the name in the settings; the folder need not exist.
QString Favorites::linksPath() const
{
    return favoritesPath() + QLatin1Char('/') + m_linksName;
}

// Null while the root is not listed, when no entry has the name, or when the entry of that name is
// not a plain folder. Callers must handle null, as the Links folder is optional.
FavoriteNode* Favorites::linksNode() const
{
    FavoriteNode* root = m_model->root();
    if (!root->loaded)
        return nullptr;
    FavoriteNode* links = m_model->findChild(root, m_linksName);
    return links && links->kind == FavoriteNode::Kind::Folder ? links : nullptr;
}

void Favorites::buildPanel()
{
    // Made without a parent: whoever places the panel takes it over, and the destructor deletes it
    // if that did not happen.
    m_panel = new QWidget;
    m_panel->setObjectName("pnlFavorites");
    auto* add = new QPushButton(tr("Add..."), m_panel);
    add->setObjectName("bAddFavorites");
    auto* organize = new QPushButton(tr("Organize..."), m_panel);
    organize->setObjectName("bOrganizeFavorites");
    m_tree = new VTFavorites(*m_model, m_panel);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(add);
    buttons->addWidget(organize);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(buttons);
    layout->addWidget(m_tree, 1);

    // The button goes through the command, so it obeys the same enabled state as the menu item.
    // Before registerCommands there is no table and a click does nothing.
    connect(add, &QPushButton::clicked, this, [this] {
        if (m_commands)
            if (QAction* a = m_commands->action(QStringLiteral("actAddFavorites")); a && a->isEnabled())
                a->trigger();
    });
    connect(organize, &QPushButton::clicked, this, [this] { OrganizeFavorites(m_model->root()); });
    connect(m_tree, &VTFavorites::openRequested, this, [this](FavoriteNode* node) { OpenFavorite(node); });
    connect(m_tree, &VTFavorites::deleteRequested, this, [this](FavoriteNode* node) { Delete(node); });
    connect(m_tree, &VTFavorites::menuRequested, this, &Favorites::showTreeMenu);
    connect(m_tree, &VTFavorites::dropRequested, this,
            [this](FavoriteNode* dragged, FavoriteNode* target, VTFavorites::DropMode mode, bool copy) {
                Drop(dragged, target, mode, copy);
            });
}

// Sets the fields and hands the values to the model, the opener and the menus, but lists nothing;
// a changed Links name shows in the links bar after RebuildFavorites.
void Favorites::LoadSettings()
{
    m_model->setSortByName(ReadBool(QStringLiteral("SortFA")));
    m_openAllShown = ReadBool(QStringLiteral("EnableOpenAllFavo"));
    m_opener->setNewFavorite(ReadBool(QStringLiteral("NewFavorite")));
    // The name becomes part of a path, so it must be valid as a file name. A setting with nothing
    // valid in it falls back to "Links"; an empty name would make linksPath() point at the
    // Favorites folder itself.
    const QString links = ValidFavoriteName(ReadSetting(QStringLiteral("LinksFolderName"), QStringLiteral("Links")));
    m_linksName = links.isEmpty() ? QStringLiteral("Links") : links;
    m_menus->setOpenAllShown(m_openAllShown);
}

// The rows are added first, because the lookups by name that follow need their actions. The
// commands actAddFavorites, actOrganizeFavorites, actImportFavorites and actExportFavorites get
// their handlers here too, but their rows are not in kRows.
void Favorites::registerCommands(CommandTable& commands)
{
    m_commands = &commands;
    commands.add(kRows);
    m_menus->setLinkCommands(commands.action(QStringLiteral("actAddLink")),
                             commands.action(QStringLiteral("actOrganizeLinks")));

    PageManager* pages = m_services.pages;
    // A page without an address cannot be a favorite. The commands with a "C" in their name ask
    // about the page the tab menu was opened for, the others about the active page.
    auto hasAddress = [](TfrmPage* page) { return page && !page->address().isEmpty(); };
    commands.onExecute("actAddFavorites", [this] { actAddFavoritesExecute(false); });
    commands.onExecute("actCAddFavorites", [this] { actAddFavoritesExecute(true); });
    commands.onExecute("actAddLink", [this] { actAddLinkExecute(false); });
    commands.onExecute("actCAddLinks", [this] { actAddLinkExecute(true); });
    commands.onUpdate("actAddFavorites", [pages, hasAddress](QAction& a) { a.setEnabled(hasAddress(pages->activePage())); });
    commands.onUpdate("actAddLink", [pages, hasAddress](QAction& a) { a.setEnabled(hasAddress(pages->activePage())); });
    commands.onUpdate("actCAddFavorites", [pages, hasAddress](QAction& a) { a.setEnabled(hasAddress(pages->tabMenuTarget())); });
    commands.onUpdate("actCAddLinks", [pages, hasAddress](QAction& a) { a.setEnabled(hasAddress(pages->tabMenuTarget())); });
    commands.onExecute("actOrganizeFavorites", [this] { OrganizeFavorites(m_model->root()); });
    commands.onExecute("actOrganizeLinks", [this] {
        if (FavoriteNode* links = linksNode())
            OrganizeFavorites(links);
    });
    commands.onUpdate("actOrganizeLinks", [this](QAction& a) { a.setEnabled(linksNode() != nullptr); });

    commands.onExecute("actFavoOpen", [this] { OpenFavorite(m_tree->focusedNode()); });
    commands.onExecute("actFavoOpenNew", [this] { OpenFavorite(m_tree->focusedNode(), true); });
    commands.onExecute("actExpandFavorites", [this] {
        FavoriteNode* node = m_tree->focusedNode();
        if (!node || !node->isFolder())
            return;
        // An unlisted folder has no rows yet, so it is listed before the row count can tell
        // whether there is anything to expand.
        if (!node->loaded)
            m_model->list(node);
        const QModelIndex at = m_model->indexOf(node);
        if (m_model->rowCount(at) > 0)
            m_tree->setExpanded(at, !m_tree->isExpanded(at));
    });
    // Toggles like the expand command; showTreeMenu offers just the one of the two that fits the
    // current state.
    commands.onExecute("actCollapseFavorites", [this] {
        const QModelIndex at = m_model->indexOf(m_tree->focusedNode());
        if (at.isValid())
            m_tree->setExpanded(at, !m_tree->isExpanded(at));
    });
    commands.onExecute("actOpenAllFavorites", [this] { OpenAllInFolder(m_tree->focusedNode()); });
    commands.onExecute("actNewFavoFolder", [this] {
        // NewFolder gives null when no folder was made. Otherwise the new entry gets the focus and
        // opens for editing at once, so the user can type its name over the proposed one.
        if (FavoriteNode* made = NewFolder(m_tree->focusedNode())) {
            m_tree->focusNode(made);
            m_tree->edit(m_model->indexOf(made));
        }
    });
    commands.onExecute("actRenameFavo", [this] {
        // A placeholder row stands for no entry on disk, so it can be neither renamed nor deleted.
        if (FavoriteNode* node = m_tree->focusedNode(); node && !node->isPlaceholder())
            m_tree->edit(m_tree->currentIndex());
    });
    commands.onExecute("actDeleteFavorite", [this] {
        if (FavoriteNode* node = m_tree->focusedNode(); node && !node->isPlaceholder())
            Delete(node);
    });

    commands.onExecute("actImportFavorites", [this] {
        const QStringList files = m_services.dialogs->openFiles(
            m_services.window, tr("Import Favorites"), QDir::homePath(),
            tr("Bookmark files (*.html *.htm);;Bookmarks of other browsers (Bookmarks places.sqlite);;All files (*)"));
        // Files are imported one by one, with a message for each; an empty choice does nothing.
        for (const QString& file : files)
            ImportBookmarkFile(file);
    });
    commands.onExecute("actImportBrowserFavorites", [this] { ImportFromOtherBrowsers(QDir::homePath()); });
    commands.onExecute("actExportFavorites", [this] {
        const QString file = m_services.dialogs->saveFile(m_services.window, tr("Export Favorites"),
                                                          QDir::homePath() + QStringLiteral("/bookmarks.html"),
                                                          tr("Bookmark files (*.html *.htm)"), true);
        if (!file.isEmpty())
            ExportBookmarkFile(file);
    });

    // The tree menu, in its order.
    m_treeMenu = new QMenu(m_tree);
    m_treeMenu->setObjectName("tbxFavoMenu");
    // A null entry stands for a separator. showTreeMenu later hides the items that do not fit the
    // clicked node.
    const char* const items[] = {"actOpenAllFavorites", nullptr, "actNewFavoFolder", nullptr, "actFavoOpen",
                                 "actFavoOpenNew", "actExpandFavorites", "actCollapseFavorites", nullptr,
                                 "actRenameFavo", "actDeleteFavorite"};
    for (const char* name : items) {
        if (name)
            m_treeMenu->addAction(commands.action(QString::fromLatin1(name)));
        else
            m_treeMenu->addSeparator();
    }

    // The tab menu adds its page to the favorites or the links, first of all its items.
    if (QMenu* tabMenu = pages->tbxTabMenu()) {
        // All three insertions go before the same old first item, so they keep their order:
        // favorites, links, separator, then the old items. In an empty menu the null makes Qt
        // append instead.
        QAction* first = tabMenu->actions().isEmpty() ? nullptr : tabMenu->actions().constFirst();
        tabMenu->insertAction(first, commands.action(QStringLiteral("actCAddFavorites")));
        tabMenu->insertAction(first, commands.action(QStringLiteral("actCAddLinks")));
        tabMenu->insertSeparator(first);
    }
}

// The menu for a node, or for the empty area when the node is null; there just the new folder item
// is left. The actions are shared with the command table and keep their visibility, so both the
// fitting and the unfitting ones are set each time. A closed folder offers to open all, expand,
// rename, delete and create a folder.
void Favorites::showTreeMenu(FavoriteNode* node, const QPoint& at)
{
    if (!m_commands || (node && node->isPlaceholder()))
        return;
    const bool folder = node && node->isFolder();
    const bool favorite = node && node->isFavorite();
    const bool expanded = folder && m_tree->isExpanded(m_model->indexOf(node));
    auto show = [this](const char* name, bool visible) { m_commands->action(QString::fromLatin1(name))->setVisible(visible); };
    show("actOpenAllFavorites", folder);
    show("actFavoOpen", favorite);
    show("actFavoOpenNew", favorite);
    show("actExpandFavorites", folder && !expanded);
    show("actCollapseFavorites", expanded);
    show("actRenameFavo", node != nullptr);
    show("actDeleteFavorite", node != nullptr);
    show("actNewFavoFolder", true);
    m_treeMenu->popup(at);
}

// ---- Building and the folder monitor ----------------------------------------------------------

void Favorites::RebuildFavorites()
{
    // The seeding comes first so that the listing finds what it puts there.
    SeedFavoritesFolder(favoritesPath(), m_linksName);
    // The monitor is paused while the model is emptied and refilled, so it does not act on a
    // half-built tree.
    const bool state = PauseFolderMonitor();
    m_model->clear();
    // The root must be listed before linksNode() can find the Links folder, and Links before the
    // bar is rebuilt from its children. Other folders are left until something asks for them.
    m_model->list(m_model->root());
    if (FavoriteNode* links = linksNode())
        m_model->list(links);
    m_menus->rebuildLinksBar();
    // Comes after the listing, since the folders to watch are those listed by then.
    m_monitor->watchListedFolders();
    ResumeFolderMonitor(state);
    // From here a change made by another program shows without a restart.
    m_monitor->start();
}

// The returned state must be given back to ResumeFolderMonitor. Handing it back instead of simply
// switching the monitor on lets a pause inside another pause leave the outer one in force.
bool Favorites::PauseFolderMonitor()
{
    return m_monitor->pause();
}

void Favorites::ResumeFolderMonitor(bool state)
{
    m_monitor->resume(state);
}

FolderMonitor& Favorites::monitor() const
{
    return m_monitor->folderMonitor();
}

// Without a Prompts service the text is dropped.
void Favorites::tell(const QString& text) const
{
    if (m_services.prompts)
        m_services.prompts->inform(m_services.window, text);
}

// ---- Opening ----------------------------------------------------------------------------------

void Favorites::OpenFavorite(FavoriteNode* node, bool newPage)
{
    m_opener->OpenFavorite(node, newPage);
}

void Favorites::OpenAllInFolder(FavoriteNode* folder)
{
    m_opener->OpenAllInFolder(folder);
}

// ---- Adding -----------------------------------------------------------------------------------

void Favorites::AddFavorite(const QString& url, const QString& title)
{
    ShowAddFavoriteDialog(title, url, favoritesPath());
}

void Favorites::ShowAddFavoriteDialog(const QString& title, const QString& url, const QString& folderPath)
{
    m_adder->ShowAddFavoriteDialog(title, url, folderPath);
}

void Favorites::actAddFavoritesExecute(bool forTab)
{
    // The tab menu may be open over a tab that is not the active one, so its own target page is
    // used.
    TfrmPage* page = forTab ? m_services.pages->tabMenuTarget() : m_services.pages->activePage();
    // Checked again although the command is disabled without an address, because the enabled state
    // may be older than the page's present state.
    if (!page || page->address().isEmpty())
        return;
    ShowAddFavoriteDialog(CleanTitle(page->caption()), page->address(), favoritesPath());
}

void Favorites::actAddLinkExecute(bool forTab)
{
    TfrmPage* page = forTab ? m_services.pages->tabMenuTarget() : m_services.pages->activePage();
    if (!page || page->address().isEmpty())
        return;
    // The Links folder is made on first use, and the favorite goes into it at once.
    if (!QFileInfo(linksPath()).isDir()) {
        // The folder is made before the dialog, so it stays even if the user then cancels. If it
        // cannot be made, the user is told why and no dialog appears.
        QString error;
        if (!MakeFavoritesFolder(linksPath(), &error)) {
            tell(MessageText("sLinksFolderNotMade").arg(error));
            return;
        }
        const bool state = PauseFolderMonitor();
        // The root is refreshed so that the model knows the new folder and linksNode() can find
        // it; the adder itself refreshes just the folder it writes to, and only if that is listed.
        m_model->refresh(m_model->root());
        ResumeFolderMonitor(state);
    }
    ShowAddFavoriteDialog(CleanTitle(page->caption()), page->address(), linksPath());
}

// Runs as a modal dialog and returns when it is closed. It is given this object, so its changes
// can take the same way as those made in the tree.
void Favorites::OrganizeFavorites(FavoriteNode* folder)
{
    TfrmOrganizeFavorites dialog(*this, folder, m_services.window);
    dialog.exec();
}

// ---- The tree commands, import and export ----------------------------------------------------

FavoriteNode* Favorites::NewFolder(FavoriteNode* focused)
{
    return m_editor->NewFolder(focused);
}

// Reached from an edit in the tree through the model's rename handler.
bool Favorites::Rename(FavoriteNode* node, const QString& text)
{
    return m_editor->Rename(node, text);
}

// Serves both the tree's own delete request and the menu command.
bool Favorites::Delete(FavoriteNode* node)
{
    return m_editor->Delete(node);
}

// The tree reports the drop and changes nothing by itself here; the editor carries it out, with
// the mode and the copy flag passed on as they came.
bool Favorites::Drop(FavoriteNode* dragged, FavoriteNode* target, VTFavorites::DropMode mode, bool copy)
{
    return m_editor->Drop(dragged, target, mode, copy);
}

bool Favorites::ImportBookmarks(const BookmarkItem& root, const QString& folderPath, int* added)
{
    return m_transfer->ImportBookmarks(root, folderPath, added);
}

// Tells the user the outcome itself, so a caller need not add a message.
bool Favorites::ImportBookmarkFile(const QString& path)
{
    return m_transfer->ImportBookmarkFile(path);
}

bool Favorites::ExportBookmarkFile(const QString& path)
{
    return m_transfer->ExportBookmarkFile(path);
}

BookmarkItem Favorites::BookmarksOfFolder() const
{
    return m_transfer->BookmarksOfFolder();
}

void Favorites::ImportFromOtherBrowsers(const QString& homeFolder)
{
    m_transfer->ImportFromOtherBrowsers(homeFolder);
}
