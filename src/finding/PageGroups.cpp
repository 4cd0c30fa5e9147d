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
        if (QMenu* sub = item->menu())
            sub->deleteLater();
        else if (item->parent() == menu)
            item->deleteLater();
    }
}
}  // namespace

PageGroups::PageGroups(PageManager& pages, Prompts& prompts, FileDialogs& dialogs, Registry* registry,
                       const QString& profileFolder, QObject* parent)
    : QObject(parent), m_pages(pages), m_prompts(prompts), m_dialogs(dialogs), m_registry(registry),
      m_store(profileFolder + QStringLiteral("groups.dat")), m_addMenu(new QMenu), m_tabAddMenu(new QMenu),
      m_runDialog([](QDialog& dialog) { return dialog.exec(); })
{
    m_addMenu->setObjectName("mAddToGroup");
    m_addMenu->setTitle(tr("Add the Current to"));
    m_addMenu->setToolTipsVisible(true);
    m_tabAddMenu->setObjectName("mCAddToGroup");
    m_tabAddMenu->setTitle(tr("Add To Group"));
    m_tabAddMenu->setToolTipsVisible(true);
}

PageGroups::~PageGroups()
{
    delete m_addMenu;
    delete m_tabAddMenu;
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
        a.setEnabled(page && !page->WB()->locationUrl().isEmpty() && !m_addMenu->isEmpty());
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
    const GroupsDocument document = m_store.readOrEmpty();
    clearSubmenu(m_groupsMenu, 4);
    clearSubmenu(m_addMenu, 0);
    clearSubmenu(m_tabAddMenu, 0);

    const QIcon groupIcon = CommandIcon(QStringLiteral("folder"));
    const QIcon linkIcon(PageImage(PageImageAtRest));
    for (const QString& group : document.groups()) {
        const QString caption = menuText(group, 0);
        if (m_groupsMenu && m_individual) {
            auto* sub = new QMenu(caption, m_groupsMenu);
            sub->setIcon(groupIcon);
            sub->setToolTipsVisible(true);
            sub->menuAction()->setToolTip(group);
            sub->menuAction()->setStatusTip(group);
            if (m_openAll) {
                QAction* all = sub->addAction(MessageText("COAG"));
                all->setToolTip(group);
                all->setStatusTip(group);
                connect(all, &QAction::triggered, this, [this, group] { OpenGroup(group); });
                sub->addSeparator();
            }
            for (const GroupLink& link : document.links(group)) {
                QAction* item = sub->addAction(linkIcon, menuText(link.name, 50));
                item->setToolTip(link.link);
                item->setStatusTip(link.link);
                const QString url = link.link;
                connect(item, &QAction::triggered, &m_pages, [this, url] { m_pages.OpenMenuItemURL(url); });
            }
            m_groupsMenu->addMenu(sub);
        } else if (m_groupsMenu) {
            QAction* item = m_groupsMenu->addAction(groupIcon, caption);
            item->setToolTip(group);
            item->setStatusTip(group);
            connect(item, &QAction::triggered, this, [this, group] { OpenGroup(group); });
        }
        QAction* add = m_addMenu->addAction(groupIcon, caption);
        add->setToolTip(group);
        add->setStatusTip(group);
        connect(add, &QAction::triggered, this, [this, group] { addPageToGroup(false, group); });
        QAction* tabAdd = m_tabAddMenu->addAction(groupIcon, caption);
        tabAdd->setToolTip(group);
        tabAdd->setStatusTip(group);
        connect(tabAdd, &QAction::triggered, this, [this, group] { addPageToGroup(true, group); });
    }
}

void PageGroups::OpenGroup(const QString& group)
{
    // Each link opens as an address the user typed would, in a new page of its own; only the
    // page that ends up in front loads now.
    for (const GroupLink& link : m_store.readOrEmpty().links(group)) {
        if (link.link.trimmed().isEmpty())
            continue;
        if (TfrmPage* page = m_pages.CreatePage(false, true))
            page->NavigateWhenShown(link.link);
    }
    if (TfrmPage* active = m_pages.activePage(); active && active->waitingForShow())
        active->LoadIfWaiting();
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
