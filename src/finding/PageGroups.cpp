#include "finding/PageGroups.h"

#include "app/CommandTable.h"
#include "app/Icons.h"
#include "app/MessageTexts.h"
#include "app/SettingsStore.h"
#include "app/TextHelpers.h"
#include "finding/TfrmCreateGroup.h"
#include "finding/TfrmOrganizeGroups.h"
#include "finding/TypedAddresses.h"
#include "pages/PageImages.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"
#include "platform/FileDialogs.h"
#include "platform/Prompts.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"

#include <QDir>
#include <QMdiArea>
#include <QMenu>

namespace {
// A text as a menu item shows it: control characters (a tab would start the shortcut column)
// become spaces, and no character of it is taken as an accelerator.
QString menuText(const QString& text, int cut)
{
    QString plain = WithoutDirectionControls(text);
    for (QChar& c : plain)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return ShortenForMenu(plain, cut);
}

// Removes the menu's items from `first` on. They go once control is back in the event loop:
// an item may be the one whose click is being handled.
void clearSubmenu(QMenu* menu, int first)
{
    if (!menu)
        return;
    const QList<QAction*> items = menu->actions();
    for (qsizetype i = items.size() - 1; i >= first; --i) {
        QAction* item = items.at(i);
        menu->removeAction(item);
        if (item->parent() == menu)
            item->deleteLater();
        else if (QMenu* sub = item->menu(); sub && sub->parent() == menu)
            sub->deleteLater();
    }
}
}  // namespace

PageGroups::PageGroups(PageManager& pages, Prompts& prompts, FileDialogs& dialogs, Registry* registry,
                       const QString& profileFolder, QObject* parent)
    : QObject(parent), m_pages(pages), m_prompts(prompts), m_dialogs(dialogs), m_registry(registry),
      m_store(profileFolder + QStringLiteral("groups.dat")), m_addMenu(new QMenu), m_tabAddMenu(new QMenu),
      m_linksMenu(new QMenu),
      m_runDialog([](QDialog& dialog) { return dialog.exec(); })
{
    m_addMenu->setObjectName("mAddToGroup");
    m_addMenu->setTitle(tr("Add the Current to"));
    m_addMenu->setToolTipsVisible(true);
    m_tabAddMenu->setObjectName("mCAddToGroup");
    m_tabAddMenu->setTitle(tr("Add To Group"));
    m_tabAddMenu->setToolTipsVisible(true);
    m_linksMenu->setObjectName("mGroupLinks");
    m_linksMenu->setToolTipsVisible(true);
    connect(m_linksMenu, &QMenu::aboutToShow, this, &PageGroups::fillLinksMenu);
    connect(m_addMenu, &QMenu::aboutToShow, this, [this] { fillAddMenu(false); });
    connect(m_tabAddMenu, &QMenu::aboutToShow, this, [this] { fillAddMenu(true); });
    for (int kind = 0; kind < 3; ++kind) {
        m_rangeMenus[kind] = new QMenu;
        m_rangeMenus[kind]->setToolTipsVisible(true);
        connect(m_rangeMenus[kind], &QMenu::aboutToShow, this, [this, kind] { fillRange(Items(kind)); });
    }
    m_groupIcon = CommandIcon(QStringLiteral("folder"));
    m_filledFor.insert(m_linksMenu, nullptr);
    for (QMenu* shared : {m_addMenu, m_tabAddMenu, m_rangeMenus[0], m_rangeMenus[1], m_rangeMenus[2]})
        followHover(shared);
    for (QMenu* range : m_rangeMenus)
        m_filledFor.insert(range, nullptr);
}

PageGroups::~PageGroups()
{
    // The group items go before the menu they point to.
    delete m_groupItems;
    delete m_addMenu;
    delete m_tabAddMenu;
    // The items of the ranges point to the links menu too.
    for (QMenu* range : m_rangeMenus)
        delete range;
    delete m_linksMenu;
}

void PageGroups::setGroupsMenu(QMenu* mGroups)
{
    m_groupsMenu = mGroups;
    followHover(mGroups);
}

void PageGroups::followHover(QMenu* parent)
{
    if (!parent)
        return;
    connect(parent, &QMenu::hovered, this, [this](QAction* item) {
        QMenu* shared = item ? item->menu() : nullptr;
        if (shared && m_filledFor.contains(shared) && shared->isVisible() && m_filledFor.value(shared) != item)
            shared->hide();
    });
}

void PageGroups::LoadSettings()
{
    m_individual = ReadBool(QStringLiteral("EnableOpenIdvGroup"));
    m_openAll = ReadBool(QStringLiteral("EnableOpenAllGroup"));
}

QWidget* PageGroups::window() const
{
    return m_pages.mdiArea()->window();
}

void PageGroups::registerCommands(CommandTable& commands)
{
    commands.onExecute("actCreateGroups", [this] { actCreateGroupsExecute(); });
    commands.onUpdate("actCreateGroups", [this](QAction& a) { a.setEnabled(m_pages.pageCount() > 0); });
    commands.onExecute("actOrganizeGroups", [this] { actOrganizeGroupsExecute(); });
    commands.onExecute("actImportGroups", [this] { actImportGroupsExecute(); });
    commands.onUpdate("actAddToGroup", [this](QAction& a) {
        const TfrmPage* page = m_pages.activePage();
        a.setEnabled(page && !page->WB()->locationUrl().isEmpty() && !m_groupNames.isEmpty());
    });
}

bool PageGroups::GroupExists(const QString& name) const
{
    return m_store.readOrEmpty().hasGroup(name);
}

void PageGroups::BuildGroupsMenu()
{
    if (!m_store.exists())
        return;
    m_shown = m_store.readOrEmpty();
    m_groupNames = m_shown.groups();
    clearSubmenu(m_groupsMenu, 4);
    // The two menus that add a page are filled as they open, from the same reading.
    m_addMenuStale = true;
    m_tabAddMenuStale = true;
    clearSubmenu(m_addMenu, 0);
    clearSubmenu(m_tabAddMenu, 0);
    if (!m_groupsMenu)
        return;
    // An item may be the one whose click is being handled: the items of the last build go once
    // control is back in the event loop (they are out of the menu already).
    if (m_groupItems)
        m_groupItems->deleteLater();
    m_groupItems = new QObject(this);
    fillGroups(Items::Open, m_groupsMenu, m_groupItems);
}

QMenu* PageGroups::topMenu(Items kind) const
{
    switch (kind) {
    case Items::Open:
        return m_groupsMenu;
    case Items::Add:
        return m_addMenu;
    case Items::TabAdd:
        return m_tabAddMenu;
    }
    return nullptr;
}

QAction* PageGroups::groupItem(Items kind, const QString& group, QObject* owner)
{
    auto* item = new QAction(m_groupIcon, menuText(group, 0), owner);
    item->setToolTip(group);
    item->setStatusTip(group);
    item->setData(group);
    if (kind == Items::Open && m_individual)
        item->setMenu(m_linksMenu);
    else if (kind == Items::Open)
        connect(item, &QAction::triggered, this, [this, group] { OpenGroup(group); });
    else
        connect(item, &QAction::triggered, this,
                [this, group, tab = kind == Items::TabAdd] { addPageToGroup(tab, group); });
    return item;
}

void PageGroups::fillGroups(Items kind, QMenu* menu, QObject* owner)
{
    const int count = int(m_groupNames.size());
    QList<QAction*> items;
    if (count <= kGroupsPerMenu) {
        for (const QString& group : std::as_const(m_groupNames))
            items << groupItem(kind, group, owner);
    } else {
        // A menu of thousands of entries takes long to open and cannot be read: the groups come
        // in menus of kGroupsPerMenu each, filled as they open.
        for (int first = 0; first < count; first += kGroupsPerMenu) {
            const int last = qMin(count, first + kGroupsPerMenu);
            auto* range = new QAction(m_groupIcon, tr("Groups %1 to %2").arg(first + 1).arg(last), owner);
            range->setToolTip(QStringLiteral("%1 ... %2").arg(m_groupNames.at(first), m_groupNames.at(last - 1)));
            range->setProperty("groupsFrom", first);
            range->setMenu(m_rangeMenus[int(kind)]);
            items << range;
        }
    }
    menu->addActions(items);
}

void PageGroups::fillRange(Items kind)
{
    QMenu* range = m_rangeMenus[int(kind)];
    clearSubmenu(range, 0);
    const QMenu* top = topMenu(kind);
    QAction* from = top ? top->activeAction() : nullptr;
    if (!from || from->menu() != range)
        return;
    m_filledFor.insert(range, from);
    const int first = from->property("groupsFrom").toInt();
    const int last = qMin(int(m_groupNames.size()), first + kGroupsPerMenu);
    QList<QAction*> items;
    for (int i = first; i < last; ++i)
        items << groupItem(kind, m_groupNames.at(i), range);
    range->addActions(items);
}

void PageGroups::fillAddMenu(bool tabMenuPage)
{
    bool& stale = tabMenuPage ? m_tabAddMenuStale : m_addMenuStale;
    QMenu* menu = tabMenuPage ? m_tabAddMenu : m_addMenu;
    if (!stale)
        return;
    stale = false;
    clearSubmenu(menu, 0);
    fillGroups(tabMenuPage ? Items::TabAdd : Items::Add, menu, menu);
}

void PageGroups::fillLinksMenu()
{
    clearSubmenu(m_linksMenu, 0);
    // The links menu opens from a group item of the Groups menu, or of one of its ranges.
    const QMenu* parent = m_groupNames.size() > kGroupsPerMenu ? m_rangeMenus[int(Items::Open)] : m_groupsMenu;
    QAction* from = parent ? parent->activeAction() : nullptr;
    if (!from || from->menu() != m_linksMenu)
        return;
    m_filledFor.insert(m_linksMenu, from);
    const QString group = from->data().toString();
    if (m_openAll) {
        QAction* all = m_linksMenu->addAction(MessageText("COAG"));
        all->setToolTip(group);
        all->setStatusTip(group);
        connect(all, &QAction::triggered, this, [this, group] { OpenGroup(group); });
        m_linksMenu->addSeparator();
    }
    const QIcon linkIcon(PageImage(PageImageAtRest));
    for (const GroupLink& link : m_shown.links(group)) {
        QAction* item = m_linksMenu->addAction(linkIcon, menuText(link.name, 50));
        item->setToolTip(link.link);
        item->setStatusTip(link.link);
        const QString url = link.link;
        connect(item, &QAction::triggered, &m_pages, [this, url] { m_pages.OpenMenuItemURL(url); });
    }
}

void PageGroups::OpenGroup(const QString& group)
{
    // Each link in a new page of its own, loading at once. A group file may hold script links:
    // they run only when the user picks their own item.
    QStringList links;
    for (const GroupLink& link : m_store.readOrEmpty().links(group))
        links << link.link;
    const int scripts = m_pages.OpenAll(links, true);
    if (scripts > 0)
        m_prompts.inform(window(), tr("%n script link(s) of the group \"%1\" were not run.", nullptr, scripts).arg(group));
}

void PageGroups::addPageToGroup(bool tabMenuPage, const QString& group)
{
    TfrmPage* page = tabMenuPage ? m_pages.tabMenuTarget() : m_pages.activePage();
    if (!page)
        return;
    // A page that has not loaded yet (it waits to be shown) has its address already.
    QString url = page->WB()->locationUrl();
    if (url.isEmpty())
        url = page->address();
    if (url.isEmpty())
        return;
    const QString title = tabMenuPage ? page->WB()->locationName() : page->caption();
    AddLinkToGroup(title, url, group);
}

void PageGroups::AddLinkToGroup(const QString& title, const QString& url, const QString& group)
{
    QString name;
    QString spelled;
    const bool added = m_store.change([&](GroupsDocument& document) {
        spelled = document.spelling(group);
        name = title.isEmpty() ? url : title;
        return document.addLink(group, name, url) > 0;
    });
    if (added)
        m_prompts.inform(window(), QStringLiteral("\"%1\" %2 \"%3\"").arg(name, MessageText("sHasAdded"), spelled));
    BuildGroupsMenu();
}

bool PageGroups::ImportGroupFiles(QWidget* parent)
{
    const QStringList files = m_dialogs.openFiles(parent, tr("Import Groups"), QDir::homePath(),
                                                  QStringLiteral("ZelmoGroup Files (*.zgp);;All Files (*)"));
    if (files.isEmpty())
        return false;
    std::optional<GroupsDocument> document = m_store.read();
    if (!document)
        return true;  // told already; the file is left as it is
    bool changed = false;
    for (const QString& file : files) {
        const QString shown = QDir::toNativeSeparators(file);
        const FileReadResult read = ReadRegularFile(file, kMaxDataFileBytes);
        if (!read.ok()) {
            const QString reason = read.status == FileStatus::Missing ? QStringLiteral("it is not there") : read.error;
            ReportFileProblem(file, UnreadableFileText(file, reason) + QStringLiteral(" No group was imported from it."));
            continue;
        }
        const GroupFileRead group = ParseGroupFile(read.bytes);
        if (!group.hasSection) {
            ReportFileProblem(file, QStringLiteral("\"%1\" holds no group: nothing was imported from it.").arg(shown));
            continue;
        }
        QString name = GroupNameOfFile(file);
        if (name.isEmpty())
            name = MessageText("sGroup");
        name = document->freeName(name);
        if (group.damaged > 0)
            ReportFileProblem(file, QStringLiteral("%1 lines of \"%2\" could not be read and are not in the group \"%3\".")
                                        .arg(group.damaged)
                                        .arg(shown, name));
        document->writeGroup(name, group.links);
        changed = true;
    }
    if (changed)
        m_store.write(*document);
    return true;
}

void PageGroups::actCreateGroupsExecute()
{
    QList<TfrmCreateGroup::Page> pages;
    for (TfrmPage* page : m_pages.pagesInZOrder()) {
        const QString location = page->WB()->locationName();
        const bool named = !location.isEmpty() && location != QLatin1String("about:blank");
        pages.append({named ? page->caption() : page->address(), page->address()});
    }
    TfrmCreateGroup dialog(m_store, m_prompts, pages, window());
    if (m_runDialog(dialog) == QDialog::Accepted)
        BuildGroupsMenu();
}

void PageGroups::actOrganizeGroupsExecute()
{
    TfrmOrganizeGroups dialog(
        m_store, m_prompts, m_dialogs, [this] { return ImportGroupFiles(window()); },
        TypedAddresses(m_registry).load(), window());
    m_runDialog(dialog);
    BuildGroupsMenu();
}

void PageGroups::actImportGroupsExecute()
{
    if (ImportGroupFiles(window()))
        BuildGroupsMenu();
}
