#include "finding/Favorites.h"

#include "app/CommandTable.h"
#include "app/MessageTexts.h"
#include "app/SettingsStore.h"
#include "app/TextHelpers.h"
#include "finding/FavoritesMenus.h"
#include "finding/FavoritesModel.h"
#include "finding/TfrmAddFavorite.h"
#include "finding/TfrmOrganizeFavorites.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/BookmarkFiles.h"
#include "platform/FavoritesFolder.h"
#include "platform/FileDialogs.h"
#include "platform/Prompts.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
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

// A bookmark's address longer than this is no address people keep (and would be a huge file).
constexpr qsizetype kMaxImportedUrl = 32 * 1024;

QString hostName(const QString& url)
{
    const QString host = QUrl(url).host();
    return host.isEmpty() ? url.left(60) : host;
}
}  // namespace

Favorites::Favorites(QString favoritesPath, Services services, QObject* parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_model(new FavoritesModel(std::move(favoritesPath), this)),
      m_monitor(new FolderMonitor(this)),
      m_menus(new FavoritesMenus(*m_model, m_services.mFavorites, this))
{
    m_model->renameHandler = [this](FavoriteNode* node, const QString& text) { return Rename(node, text); };
    m_menus->setHooks({[this](FavoriteNode* node) { OpenFavorite(node); },
                       [this](FavoriteNode* folder) { OpenAllInFolder(folder); }, [this] { return linksNode(); }});
    connect(m_monitor, &FolderMonitor::folderChanged, this, &Favorites::folderChanged);
    connect(m_model, &FavoritesModel::folderListed, this, [this] {
        if (m_watchPending)
            return;
        m_watchPending = true;
        QTimer::singleShot(0, this, [this] {
            m_watchPending = false;
            watchListedFolders();
        });
    });
    m_addDialog = [this](QWidget* parent, AddFavoriteRequest& request) {
        TfrmAddFavorite dialog(m_model->favoritesPath(), request.name, request.folderPath, m_services.dialogs, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        request.name = dialog.name();
        request.folderPath = dialog.folderPath();
        return true;
    };
    buildPanel();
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

QString Favorites::linksPath() const
{
    return favoritesPath() + QLatin1Char('/') + m_linksName;
}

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

void Favorites::LoadSettings()
{
    m_model->setSortByName(ReadBool(QStringLiteral("SortFA")));
    m_openAllShown = ReadBool(QStringLiteral("EnableOpenAllFavo"));
    m_newFavorite = ReadBool(QStringLiteral("NewFavorite"));
    const QString links = ValidFavoriteName(ReadSetting(QStringLiteral("LinksFolderName"), QStringLiteral("Links")));
    m_linksName = links.isEmpty() ? QStringLiteral("Links") : links;
    m_menus->setOpenAllShown(m_openAllShown);
}

void Favorites::registerCommands(CommandTable& commands)
{
    m_commands = &commands;
    commands.add(kRows);
    m_menus->setLinkCommands(commands.action(QStringLiteral("actAddLink")),
                             commands.action(QStringLiteral("actOrganizeLinks")));

    PageManager* pages = m_services.pages;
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
        if (!node->loaded)
            m_model->list(node);
        const QModelIndex at = m_model->indexOf(node);
        if (m_model->rowCount(at) > 0)
            m_tree->setExpanded(at, !m_tree->isExpanded(at));
    });
    commands.onExecute("actCollapseFavorites", [this] {
        const QModelIndex at = m_model->indexOf(m_tree->focusedNode());
        if (at.isValid())
            m_tree->setExpanded(at, !m_tree->isExpanded(at));
    });
    commands.onExecute("actOpenAllFavorites", [this] { OpenAllInFolder(m_tree->focusedNode()); });
    commands.onExecute("actNewFavoFolder", [this] {
        if (FavoriteNode* made = NewFolder(m_tree->focusedNode())) {
            m_tree->focusNode(made);
            m_tree->edit(m_model->indexOf(made));
        }
    });
    commands.onExecute("actRenameFavo", [this] {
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
        QAction* first = tabMenu->actions().isEmpty() ? nullptr : tabMenu->actions().constFirst();
        tabMenu->insertAction(first, commands.action(QStringLiteral("actCAddFavorites")));
        tabMenu->insertAction(first, commands.action(QStringLiteral("actCAddLinks")));
        tabMenu->insertSeparator(first);
    }
}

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
    SeedFavoritesFolder(favoritesPath(), m_linksName);
    const bool state = PauseFolderMonitor();
    m_model->clear();
    m_model->list(m_model->root());
    if (FavoriteNode* links = linksNode())
        m_model->list(links);
    m_menus->rebuildLinksBar();
    watchListedFolders();
    ResumeFolderMonitor(state);
    // From here a change made by another program shows without a restart.
    m_monitorActive = true;
    m_monitor->setActive(true);
}

bool Favorites::PauseFolderMonitor()
{
    const bool was = m_monitorActive;
    m_monitorActive = false;
    m_monitor->setActive(false);
    return was;
}

void Favorites::ResumeFolderMonitor(bool state)
{
    m_monitor->setActive(state);
    m_monitorActive = state;
}

void Favorites::watchListedFolders()
{
    QStringList folders;
    if (m_model->root()->loaded) {
        std::vector<FavoriteNode*> pending{m_model->root()};
        while (!pending.empty()) {
            FavoriteNode* folder = pending.back();
            pending.pop_back();
            folders << m_model->pathOf(folder);
            for (const auto& child : folder->children)
                if (child->kind == FavoriteNode::Kind::Folder && child->loaded)
                    pending.push_back(child.get());
        }
    }
    m_monitor->watch(folders);
}

FavoriteNode* Favorites::nodeForPath(const QString& path) const
{
    const QString relative = QDir(favoritesPath()).relativeFilePath(path);
    FavoriteNode* node = m_model->root();
    if (relative.isEmpty() || relative == QLatin1String("."))
        return node;
    if (relative.startsWith(QLatin1String("..")))
        return nullptr;
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        node = m_model->findChild(node, part);
        if (!node)
            return nullptr;
    }
    return node;
}

void Favorites::folderChanged(const QString& path)
{
    if (shuttingDown() || !m_monitorActive)
        return;
    FavoriteNode* node = nodeForPath(path);
    if (!node || !node->isFolder() || !node->loaded)
        return;
    if (!m_model->refresh(node) && node == m_model->root())
        m_model->clear();
    watchListedFolders();
}

bool Favorites::ensureListed(FavoriteNode* folder)
{
    if (!folder || !folder->isFolder())
        return false;
    return folder->loaded || m_model->list(folder);
}

void Favorites::tell(const QString& text) const
{
    if (m_services.prompts)
        m_services.prompts->inform(m_services.window, text);
}

// ---- Opening ----------------------------------------------------------------------------------

void Favorites::OpenFavorite(FavoriteNode* node, bool newPage)
{
    if (!node || !node->isFavorite() || !m_services.pages)
        return;
    // The file is read again at every open: another program may have changed it.
    QString error;
    if (!m_model->resolve(node, &error)) {
        tell(MessageText("sFavoriteNotOpened").arg(node->name, error));
        return;
    }
    const QString url = node->url;
    PageManager& pages = *m_services.pages;
    TfrmPage* active = pages.activePage();
    if (newPage || !active || (pages.heldModifiers() & Qt::ShiftModifier) || m_newFavorite)
        pages.CreatePage(false, true)->NavigatePage(url);
    else
        active->NavigatePage(url);
    emit favoriteOpened(url);
}

void Favorites::OpenAllInFolder(FavoriteNode* folder)
{
    if (!folder || !folder->isFolder() || !m_services.pages || !ensureListed(folder))
        return;
    QStringList urls;
    int unreadable = 0;
    int scripts = 0;
    for (const auto& child : folder->children) {
        if (child->isPlaceholder())
            break;
        if (!child->isFavorite())
            continue;
        if (!m_model->resolve(child.get())) {
            ++unreadable;
            continue;
        }
        // A script runs only when the user clicks its own favorite.
        if (IsScriptAddress(child->url)) {
            ++scripts;
            continue;
        }
        urls << child->url;
    }
    if (urls.size() > 100
        && !(m_services.prompts
             && m_services.prompts->askYesNo(m_services.window,
                                             MessageText("scfmOpenAllFavorites")
                                                 .arg(folder == m_model->root() ? MessageText("sFavorites") : folder->name)
                                                 .arg(urls.size()))))
        return;
    PageManager& pages = *m_services.pages;
    // Behind the active page, each loading when it is first shown; a page that ends up in front
    // loads now.
    for (const QString& url : urls)
        pages.CreatePage(false, false)->NavigateWhenShown(url);
    if (TfrmPage* active = pages.activePage(); active && active->waitingForShow())
        active->NavigatePage(active->address());
    if (unreadable > 0 || scripts > 0) {
        QStringList parts;
        if (unreadable > 0)
            parts << tr("%n favorite(s) could not be read", nullptr, unreadable);
        if (scripts > 0)
            parts << tr("%n script favorite(s) were not run", nullptr, scripts);
        tell(parts.join(tr("; ")) + QLatin1Char('.'));
    }
}

// ---- Adding -----------------------------------------------------------------------------------

void Favorites::AddFavorite(const QString& url, const QString& title)
{
    ShowAddFavoriteDialog(title, url, favoritesPath());
}

void Favorites::ShowAddFavoriteDialog(const QString& title, const QString& url, const QString& folderPath)
{
    if (url.trimmed().isEmpty() || !m_addDialog)
        return;
    AddFavoriteRequest request;
    request.name = ValidFavoriteName(title.isEmpty() ? url : title);
    if (request.name.isEmpty())
        request.name = ValidFavoriteName(hostName(url));
    request.folderPath = folderPath;
    if (!m_addDialog(m_services.window, request))
        return;
    const QString name = ValidFavoriteName(request.name);
    const QString folder = QDir::cleanPath(request.folderPath.isEmpty() ? favoritesPath() : request.folderPath);
    const QString relative = QDir(favoritesPath()).relativeFilePath(folder);
    if (name.isEmpty() || relative.startsWith(QLatin1String("..")))
        return;
    if (!QFileInfo(folder).isDir() && !MakeFavoritesFolder(folder))
        return;
    // A name in use is never replaced: the new favorite gets the next free "name (n)".
    const QString file = folder + QLatin1Char('/') + UniqueEntryName(folder, name, QStringLiteral(".url"));
    QString error;
    const bool state = PauseFolderMonitor();
    if (WriteNewInternetShortcut(file, url, &error)) {
        m_lastAdded = file;
        if (FavoriteNode* node = nodeForPath(folder); node && node->loaded)
            m_model->refresh(node);
    } else {
        tell(MessageText("sFavoriteNotAdded").arg(error));
    }
    ResumeFolderMonitor(state);
}

void Favorites::actAddFavoritesExecute(bool forTab)
{
    TfrmPage* page = forTab ? m_services.pages->tabMenuTarget() : m_services.pages->activePage();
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
        QString error;
        if (!MakeFavoritesFolder(linksPath(), &error)) {
            tell(MessageText("sLinksFolderNotMade").arg(error));
            return;
        }
        const bool state = PauseFolderMonitor();
        m_model->refresh(m_model->root());
        ResumeFolderMonitor(state);
    }
    ShowAddFavoriteDialog(CleanTitle(page->caption()), page->address(), linksPath());
}

void Favorites::OrganizeFavorites(FavoriteNode* folder)
{
    TfrmOrganizeFavorites dialog(*this, folder, m_services.window);
    dialog.exec();
}

// ---- The tree commands ------------------------------------------------------------------------

FavoriteNode* Favorites::NewFolder(FavoriteNode* focused)
{
    if (focused && focused->isPlaceholder())
        focused = focused->parent;
    FavoriteNode* parent = focused && focused->parent ? focused->parent : m_model->root();
    if (!ensureListed(parent))
        return nullptr;
    const bool state = PauseFolderMonitor();
    const QString folderPath = m_model->pathOf(parent);
    const QString name = UniqueEntryName(folderPath, MessageText("sNewFolder"), QString());
    QString error;
    FavoriteNode* made = nullptr;
    if (MakeFavoritesFolder(folderPath + QLatin1Char('/') + name, &error)) {
        const int row = focused && focused->parent == parent ? focused->row : parent->childCount();
        made = m_model->insertEntry(parent, row, name, true);
        m_model->saveOrder(parent);
    } else {
        tell(MessageText("sFolderNotMade").arg(error));
    }
    ResumeFolderMonitor(state);
    return made;
}

bool Favorites::Rename(FavoriteNode* node, const QString& text)
{
    if (!node || !node->parent || node->isPlaceholder())
        return false;
    const QString name = ValidFavoriteName(text);
    if (name.isEmpty())
        return false;
    const QString extension = node->isFolder() ? QString() : node->fileName.right(4);
    const QString fileName = name + extension;
    if (fileName == node->fileName)
        return false;
    FavoriteNode* folder = node->parent;
    const QString from = m_model->pathOf(node);
    const QString to = m_model->pathOf(folder) + QLatin1Char('/') + fileName;
    const bool state = PauseFolderMonitor();
    QString error;
    const bool renamed = RenameEntry(from, to, &error);
    if (renamed) {
        m_model->eraseOrder(node);
        m_model->setFileName(node, fileName);
        m_model->saveOrder(folder);
    } else {
        // An entry of that name is there already, or the system refused: nothing is replaced.
        tell(MessageText("sFavoriteNotRenamed").arg(node->name, name, error));
    }
    ResumeFolderMonitor(state);
    return renamed;
}

bool Favorites::Delete(FavoriteNode* node)
{
    if (!node || !node->parent || node->isPlaceholder())
        return false;
    if (m_services.prompts
        && !m_services.prompts->askYesNo(m_services.window,
                                         node->isFolder()
                                             ? MessageText("scfmTrashFolder").arg(node->name)
                                             : MessageText("scfmTrashFavorite").arg(node->name)))
        return false;
    FavoriteNode* folder = node->parent;
    const QString path = m_model->pathOf(node);
    const bool state = PauseFolderMonitor();
    QString error;
    const bool trashed = TrashEntry(path, &error) && !QFileInfo::exists(path);
    if (trashed) {
        m_model->eraseOrder(node);
        m_model->removeNode(node);
        m_model->saveOrder(folder);
    } else {
        tell(MessageText("sFavoriteNotTrashed").arg(node->name, error));
    }
    ResumeFolderMonitor(state);
    return trashed;
}

bool Favorites::Drop(FavoriteNode* d, FavoriteNode* s, VTFavorites::DropMode mode, bool copy)
{
    if (!d || !s || d == s || !d->parent || d->isPlaceholder())
        return false;
    const bool state = PauseFolderMonitor();
    struct Resume {
        Favorites* self;
        bool state;
        ~Resume() { self->ResumeFolderMonitor(state); }
    } resume{this, state};

    // Where it goes: the folder T and the place among T's children before which it goes.
    FavoriteNode* target = s->parent;
    int before = 0;
    if (s->isPlaceholder()) {
        mode = VTFavorites::DropMode::On;
        s = s->parent;
    }
    switch (mode) {
    case VTFavorites::DropMode::Above:
        before = s->row;
        break;
    case VTFavorites::DropMode::Below:
        before = s->row + 1;
        break;
    case VTFavorites::DropMode::On:
        if (s == d->parent)
            return false;
        if (s->isFolder()) {
            target = s;
            before = 0;
        } else {
            before = d->row < s->row ? s->row + 1 : s->row;
        }
        break;
    }
    if (!target)
        return false;
    m_tree->suppressNextClick();

    if (target == d->parent) {
        // A new place inside its folder: only the order changes.
        const int row = before > d->row ? before - 1 : before;
        m_model->moveNode(d, target, row);
        m_model->saveOrder(target);
        return true;
    }
    // No folder goes into itself or one of its own subfolders.
    for (const FavoriteNode* at = target; at; at = at->parent)
        if (at == d)
            return false;
    if (!ensureListed(target))
        return false;
    const QString base = d->isFolder() ? d->fileName : d->fileName.left(d->fileName.size() - 4);
    const QString extension = d->isFolder() ? QString() : d->fileName.right(4);
    const QString targetPath = m_model->pathOf(target);
    // An entry of the same name in the folder is never replaced: this one gets "name (n)".
    const QString fileName = UniqueEntryName(targetPath, base, extension);
    const QString from = m_model->pathOf(d);
    const QString to = targetPath + QLatin1Char('/') + fileName;
    QString error;
    if (copy) {
        if (!CopyEntry(from, to, &error)) {
            tell(MessageText("sFavoriteNotCopied").arg(d->name, error));
            return false;
        }
        m_model->insertEntry(target, before, fileName, d->isFolder());
        m_model->saveOrder(target);
        return true;
    }
    if (!MoveEntry(from, to, &error)) {
        tell(MessageText("sFavoriteNotMoved").arg(d->name, error));
        return false;
    }
    FavoriteNode* oldParent = d->parent;
    m_model->eraseOrder(d);
    m_model->moveNode(d, target, before);
    m_model->setFileName(d, fileName);
    m_model->saveOrder(oldParent, false);
    m_model->saveOrder(target);
    return true;
}

// ---- Import and export ------------------------------------------------------------------------

bool Favorites::ImportBookmarks(const BookmarkItem& root, const QString& folderPath, int* added)
{
    int count = 0;
    const bool state = PauseFolderMonitor();
    // The folders are listed in a model of their own, which also writes their orders: what was
    // there keeps its place, what is imported follows in the order of the import.
    FavoritesModel scratch(favoritesPath());
    QStringList touched;
    struct Job {
        const BookmarkItem* item;
        QString path;
    };
    std::vector<Job> jobs{{&root, QDir::cleanPath(folderPath)}};
    while (!jobs.empty()) {
        const Job job = jobs.back();
        jobs.pop_back();
        if (!QFileInfo(job.path).isDir() && !MakeFavoritesFolder(job.path))
            continue;
        // The names and addresses already in the folder: the same favorite is not imported twice.
        QHash<QString, QString> existing;
        QSet<QString> folders;
        for (const FavoriteEntry& entry : ListFavoritesFolder(job.path).entries) {
            if (entry.folder)
                folders.insert(entry.fileName);
            else
                existing.insert(entry.fileName, QString());
        }
        QStringList order;
        for (const BookmarkItem& item : job.item->children) {
            if (item.folder) {
                QString name = ValidFavoriteName(item.title);
                if (name.isEmpty())
                    name = tr("Imported Folder");
                // A folder of the same name takes the bookmarks in; a file of that name does not.
                if (!folders.contains(name))
                    name = UniqueEntryName(job.path, name, QString());
                if (!folders.contains(name) && MakeFavoritesFolder(job.path + QLatin1Char('/') + name)) {
                    folders.insert(name);
                    order << name;
                }
                if (folders.contains(name))
                    jobs.push_back({&item, job.path + QLatin1Char('/') + name});
                continue;
            }
            if (item.url.isEmpty() || item.url.size() > kMaxImportedUrl)
                continue;
            QString name = ValidFavoriteName(item.title);
            if (name.isEmpty())
                name = ValidFavoriteName(hostName(item.url));
            if (name.isEmpty())
                name = tr("Favorite");
            const QString plain = name + QStringLiteral(".url");
            if (existing.contains(plain)) {
                QString& known = existing[plain];
                if (known.isNull())
                    known = ReadFavoriteShortcut(job.path + QLatin1Char('/') + plain).url;
                if (known == item.url.trimmed())
                    continue;
            }
            const QString fileName = UniqueEntryName(job.path, name, QStringLiteral(".url"));
            if (WriteNewInternetShortcut(job.path + QLatin1Char('/') + fileName, item.url)) {
                existing.insert(fileName, item.url.trimmed());
                order << fileName;
                ++count;
            }
        }
        if (order.isEmpty())
            continue;
        touched << job.path;
        // The folder's order: what it showed before, then the imported entries as they came.
        FavoriteNode* node = scratch.root();
        const QString relative = QDir(favoritesPath()).relativeFilePath(job.path);
        bool found = scratch.list(node);
        if (relative != QLatin1String(".") && !relative.startsWith(QLatin1String(".."))) {
            for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
                node = found ? scratch.findChild(node, part) : nullptr;
                found = node && scratch.list(node);
            }
        } else if (relative.startsWith(QLatin1String(".."))) {
            found = false;
        }
        if (!found)
            continue;
        const QSet<QString> imported(order.begin(), order.end());
        int place = 0;
        for (const auto& child : node->children)
            if (!imported.contains(child->fileName))
                ++place;
        for (const QString& name : order)
            if (FavoriteNode* child = scratch.findChild(node, name))
                scratch.moveNode(child, node, place++);
        scratch.saveOrder(node, false);
    }
    FlushSettings();
    for (const QString& path : touched)
        if (FavoriteNode* node = nodeForPath(path); node && node->loaded)
            m_model->refresh(node);
    if (FavoriteNode* root = m_model->root(); root->loaded)
        m_model->refresh(root);
    ResumeFolderMonitor(state);
    if (added)
        *added = count;
    return true;
}

bool Favorites::ImportBookmarkFile(const QString& path)
{
    BookmarkRead read;
    const FileReadResult file = ReadRegularFile(path, kMaxDataFileBytes);
    if (file.status == FileStatus::TooLarge && QFileInfo(path).fileName() == QLatin1String("places.sqlite")) {
        read = ReadFirefoxPlaces(path);
    } else if (!file.ok()) {
        tell(UnreadableFileText(path, file.error));
        return false;
    } else if (file.bytes.startsWith(QByteArrayLiteral("SQLite format 3"))) {
        read = ReadFirefoxPlaces(path);
    } else if (file.bytes.trimmed().startsWith('{')) {
        read = ParseChromiumBookmarks(file.bytes);
    } else {
        read = ParseBookmarkHtml(file.bytes);
    }
    if (!read.ok) {
        tell(MessageText("sBookmarksNotRead").arg(QDir::toNativeSeparators(path), read.error));
        return false;
    }
    int added = 0;
    ImportBookmarks(read.root, favoritesPath(), &added);
    tell(tr("%n favorite(s) were imported.", nullptr, added));
    return true;
}

BookmarkItem Favorites::BookmarksOfFolder() const
{
    BookmarkItem root;
    root.folder = true;
    FavoritesModel scratch(favoritesPath());
    scratch.setSortByName(m_model->sortByName());
    // Each folder once: a link inside the folder that leads back up does not loop.
    QSet<QString> seen;
    struct Job {
        FavoriteNode* node;
        BookmarkItem* item;
        int depth;
    };
    std::vector<Job> jobs{{scratch.root(), &root, 0}};
    while (!jobs.empty()) {
        const Job job = jobs.back();
        jobs.pop_back();
        const QString canonical = QFileInfo(scratch.pathOf(job.node)).canonicalFilePath();
        if (canonical.isEmpty() || seen.contains(canonical) || !scratch.list(job.node))
            continue;
        seen.insert(canonical);
        // The items of the folder are all made before any is handed on, so that the places
        // handed on stay where they are.
        std::vector<std::pair<FavoriteNode*, size_t>> subfolders;
        for (const auto& child : job.node->children) {
            if (child->isFolder()) {
                subfolders.emplace_back(child.get(), job.item->children.size());
                job.item->children.push_back(BookmarkItem{child->name, QString(), true, {}});
            } else if (child->isFavorite() && scratch.resolve(child.get())) {
                job.item->children.push_back(BookmarkItem{child->name, child->url, false, {}});
            }
        }
        if (job.depth + 1 >= kMaxBookmarkDepth)
            continue;
        for (const auto& [node, index] : subfolders)
            jobs.push_back({node, &job.item->children[index], job.depth + 1});
    }
    return root;
}

bool Favorites::ExportBookmarkFile(const QString& path)
{
    const FileWriteResult written = WriteFileAtomically(path, BookmarkHtmlText(BookmarksOfFolder()));
    if (!written.ok())
        tell(MessageText("sFavoritesNotExported").arg(QDir::toNativeSeparators(path), written.error));
    return written.ok();
}

void Favorites::ImportFromOtherBrowsers(const QString& homeFolder)
{
    const QList<BookmarkStore> stores = FindBookmarkStores(homeFolder);
    if (stores.isEmpty()) {
        tell(MessageText("sNoOtherBrowsers"));
        return;
    }
    QStringList labels;
    for (const BookmarkStore& store : stores)
        labels << store.label;
    if (!m_services.prompts
        || !m_services.prompts->askYesNo(m_services.window,
                                         tr("Import the bookmarks of %1 into the favorites? Each goes into a "
                                            "folder of its own.")
                                             .arg(labels.join(tr(", ")))))
        return;
    int total = 0;
    QStringList failed;
    for (const BookmarkStore& store : stores) {
        BookmarkRead read;
        if (store.kind == BookmarkStore::Kind::Firefox) {
            read = ReadFirefoxPlaces(store.path);
        } else {
            const FileReadResult file = ReadRegularFile(store.path, kMaxDataFileBytes);
            read = file.ok() ? ParseChromiumBookmarks(file.bytes) : BookmarkRead{false, file.error, {}, 0};
        }
        if (!read.ok) {
            failed << store.label + QStringLiteral(" (") + read.error + QLatin1Char(')');
            continue;
        }
        BookmarkItem wrapper;
        wrapper.folder = true;
        BookmarkItem folder = std::move(read.root);
        folder.title = store.label;
        wrapper.children.push_back(std::move(folder));
        int added = 0;
        ImportBookmarks(wrapper, favoritesPath(), &added);
        total += added;
    }
    QString text = tr("%n favorite(s) were imported.", nullptr, total);
    if (!failed.isEmpty())
        text += QLatin1Char(' ') + tr("Not read: %1.").arg(failed.join(tr("; ")));
    tell(text);
}
