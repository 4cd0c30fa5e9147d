/*
 * Builds the Favorites menu, its submenus and the links bar from the favorites model. Menus are
 * filled when they are about to show, so a folder is listed when its menu is first opened, while
 * the bar is rebuilt from a timer after the model reports a change. Items hold the id of a node
 * instead of a pointer and look it up when used, because the node may be gone by then. Opening is
 * passed on through the hooks. Items made here carry a marking property that tells the cleanup
 * what it may delete.
 */
#include "finding/FavoritesMenus.h"

#include "app/Icons.h"
#include "app/MessageTexts.h"
#include "app/TextHelpers.h"
#include "finding/FavoritesModel.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {
// The dynamic property that marks items created here. Unmarked ones, such as the add and organize
// commands, are taken out of a menu or bar but not deleted.
const char* const kItem = "favoritesItem";

QIcon folderIcon()
{
    // Made at the first call and shared afterwards, so an item costs no new icon lookup and none
    // is made before the application object exists.
    static const QIcon icon = CommandIcon(QStringLiteral("folder"));
    return icon;
}

QIcon favoriteIcon()
{
    static const QIcon icon = CommandIcon(QStringLiteral("text-html"));
    return icon;
}
}  // namespace

QString MenuCaption(const QString& name)
{
    return ShortenForMenu(name, 30);
}

FavoritesMenus::FavoritesMenus(FavoritesModel& model, QMenu* mFavorites, QObject* parent)
    : QObject(parent), m_model(model), m_root(mFavorites), m_links(new QToolBar)
{
    m_links->setObjectName("tbtLinks");
    m_links->setWindowTitle(tr("Links"));
    m_links->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (m_root) {
        m_root->setToolTipsVisible(true);
        // The first three items belong to the menu's owner and are kept at each refill.
        connect(m_root, &QMenu::aboutToShow, this, [this] { fill(m_root, m_model.root(), 3); });
    }
    connect(&m_model, &FavoritesModel::folderChanged, this, [this](FavoriteNode* folder) {
        FavoriteNode* links = m_hooks.linksNode ? m_hooks.linksNode() : nullptr;
        // A change in the root matters too, since the Links folder itself can appear or vanish
        // there.
        if (folder == m_model.root() || (links && folder == links))
            scheduleLinksBar();
    });
    connect(&m_model, &QAbstractItemModel::modelReset, this, &FavoritesMenus::scheduleLinksBar);
}

FavoritesMenus::~FavoritesMenus()
{
    // The bar is the main window's once it is placed there; until then it is this one's.
    if (m_links && !m_links->parent())
        delete m_links;
}

// Either command may be null. Both stay the caller's, and they show up at the next fill or
// rebuild, as nothing is refreshed here.
void FavoritesMenus::setLinkCommands(QAction* addLink, QAction* organizeLinks)
{
    m_addLink = addLink;
    m_organizeLinks = organizeLinks;
}

void FavoritesMenus::clearFrom(QMenu* menu, int first)
{
    // This is a copy of the list, so removing actions does not shift the indexes. With 3 kept
    // items and 5 more, the loop runs from 7 down to 3.
    const QList<QAction*> actions = menu->actions();
    // Last first, as the items were added.
    for (qsizetype i = actions.size() - 1; i >= first; --i) {
        QAction* action = actions.at(i);
        if (!action->property(kItem).toBool()) {
            menu->removeAction(action);
            continue;
        }
        if (QMenu* sub = action->menu()) {
            menu->removeAction(action);
            // Deleting the submenu also deletes its menu action, which it owns. Deletion waits for
            // the event loop, since a signal of the menu or action may still be running.
            sub->deleteLater();
        } else {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
}

QAction* FavoritesMenus::favoriteAction(FavoriteNode* node, QObject* owner)
{
    auto* action = new QAction(favoriteIcon(), MenuCaption(node->name.isEmpty() ? node->url : node->name), owner);
    action->setProperty(kItem, true);
    const quint64 id = node->id;
    action->setStatusTip(node->name);
    // The address is read when the item is first pointed at, not for every item of the menu.
    connect(action, &QAction::hovered, this, [this, action, id] {
        // Qt derives a tool tip from the text when none is set, so one equal to the text counts as
        // not yet filled in.
        if (!action->toolTip().isEmpty() && action->toolTip() != action->text())
            return;
        if (FavoriteNode* at = m_model.nodeById(id)) {
            if (!at->loaded)
                m_model.resolve(at);
            action->setToolTip(at->url);
            action->setStatusTip(at->url);
        }
    });
    connect(action, &QAction::triggered, this, [this, id] {
        // If the node was removed while the menu was open, the lookup gives null and the click
        // does nothing.
        if (FavoriteNode* at = m_model.nodeById(id); at && m_hooks.open)
            m_hooks.open(at);
    });
    return action;
}

QMenu* FavoritesMenus::folderMenu(FavoriteNode* node, QWidget* parent)
{
    auto* menu = new QMenu(MenuCaption(node->name), parent);
    menu->setIcon(folderIcon());
    menu->setToolTipsVisible(true);
    menu->menuAction()->setProperty(kItem, true);
    menu->menuAction()->setToolTip(node->name);
    menu->menuAction()->setStatusTip(node->name);
    // Until it is opened the submenu holds one disabled "[Empty]" item.
    menu->addAction(MessageText("sEmpty"))->setEnabled(false);
    // Marked like the other items, so that the first fill clears it away.
    menu->actions().constFirst()->setProperty(kItem, true);
    const quint64 id = node->id;
    // Nothing is kept here, so the whole submenu is replaced each time it opens. If the folder has
    // gone, fill gets null and shows the empty item.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, id] { fill(menu, m_model.nodeById(id), 0); });
    return menu;
}

// Rebuilds a menu after its first keep items. The order matters: old items go first, then the link
// commands are added, and the folder is listed before its children are counted.
void FavoritesMenus::fill(QMenu* menu, FavoriteNode* folder, int keep)
{
    if (!menu)
        return;
    clearFrom(menu, keep);
    auto addItem = [menu](QAction* action) { menu->addAction(action); };
    FavoriteNode* links = m_hooks.linksNode ? m_hooks.linksNode() : nullptr;
    // The link commands come before the empty check, so they can be reached even when the Links
    // folder holds nothing.
    if (folder && folder == links) {
        for (QAction* command : {m_addLink, m_organizeLinks})
            if (command)
                menu->addAction(command);
    }
    if (folder && folder->isFolder() && !folder->loaded)
        m_model.list(folder);
    if (!folder || folder->children.empty()) {
        QAction* empty = menu->addAction(MessageText("sEmpty"));
        empty->setEnabled(false);
        empty->setProperty(kItem, true);
        return;
    }
    if (m_openAllShown) {
        auto* openAll = new QAction(MessageText("COAF"), menu);
        openAll->setProperty(kItem, true);
        // The id outlives the node, as with the single favorites, so a folder removed meanwhile
        // opens nothing.
        const quint64 id = folder->id;
        connect(openAll, &QAction::triggered, this, [this, id] {
            if (FavoriteNode* at = m_model.nodeById(id); at && m_hooks.openAll)
                m_hooks.openAll(at);
        });
        addItem(openAll);
        menu->addSeparator()->setProperty(kItem, true);
    }
    for (const auto& child : folder->children) {
        if (child->isPlaceholder())
            continue;
        if (child->isFolder())
            menu->addMenu(folderMenu(child.get(), menu));
        else
            addItem(favoriteAction(child.get(), menu));
    }
}

// Merges bursts of changes: three signals before control returns to the event loop start one timer
// and give one rebuild.
void FavoritesMenus::scheduleLinksBar()
{
    if (m_linksPending)
        return;
    m_linksPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so that a change signalled while it runs schedules another
        // one instead of being lost.
        m_linksPending = false;
        rebuildLinksBar();
    });
}

// Empties the bar and fills it again from the Links folder. Without that folder the add command is
// all that remains, provided it was set.
void FavoritesMenus::rebuildLinksBar()
{
    if (!m_links)
        return;
    // The loop walks a copy of the action list, so removing from the bar inside it does not
    // disturb it.
    for (QAction* action : m_links->actions()) {
        m_links->removeAction(action);
        if (action->property(kItem).toBool()) {
            if (QMenu* sub = action->menu())
                sub->deleteLater();
            else
                action->deleteLater();
        }
    }
    if (m_addLink)
        m_links->addAction(m_addLink);
    FavoriteNode* links = m_hooks.linksNode ? m_hooks.linksNode() : nullptr;
    if (!links)
        return;
    if (m_organizeLinks)
        m_links->addAction(m_organizeLinks);
    if (!links->loaded)
        m_model.list(links);
    // The links node may have been replaced while listing the root; ask again.
    links = m_hooks.linksNode ? m_hooks.linksNode() : nullptr;
    if (!links || links->children.empty())
        return;
    if (m_openAllShown) {
        auto* openAll = new QAction(MessageText("COAF"), m_links);
        openAll->setProperty(kItem, true);
        const quint64 id = links->id;
        connect(openAll, &QAction::triggered, this, [this, id] {
            if (FavoriteNode* at = m_model.nodeById(id); at && m_hooks.openAll)
                m_hooks.openAll(at);
        });
        m_links->addAction(openAll);
        m_links->addSeparator()->setProperty(kItem, true);
    }
    for (const auto& child : links->children) {
        if (child->isPlaceholder())
            continue;
        if (child->isFolder()) {
            // The bar is the parent of the submenu, which lives until the next rebuild deletes it
            // through its marked action.
            QMenu* menu = folderMenu(child.get(), m_links);
            m_links->addAction(menu->menuAction());
            // The tool button exists once the action is on the bar. With InstantPopup a plain
            // click opens the folder's menu, where the default mode would need the button held
            // down.
            if (auto* button = qobject_cast<QToolButton*>(m_links->widgetForAction(menu->menuAction())))
                button->setPopupMode(QToolButton::InstantPopup);
        } else {
            m_links->addAction(favoriteAction(child.get(), m_links));
        }
    }
}
