// The page groups: named lists of links kept in "groups.dat" that open together. This component
// fills the Groups menu with one entry per group, the "Add the Current to" submenu and the tab
// menu's "Add To Group" submenu, opens groups, adds pages to them, and runs the create, organize
// and import commands.
#pragma once

#include "finding/GroupsStore.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class CommandTable;
class FileDialogs;
class PageManager;
class Prompts;
class QAction;
class QDialog;
class QMenu;
class QWidget;
class Registry;

class PageGroups : public QObject {
    Q_OBJECT
public:
    // The most groups one menu lists; more come in ranges of this many.
    static constexpr int kGroupsPerMenu = 500;

    PageGroups(PageManager& pages, Prompts& prompts, FileDialogs& dialogs, Registry* registry,
               const QString& profileFolder, QObject* parent = nullptr);
    ~PageGroups() override;

    // EnableOpenIdvGroup and EnableOpenAllGroup (part of the main window's settings load).
    void LoadSettings();
    // The main menu's Groups menu: its first four items (two commands, "Add the Current to" and a
    // separator) stay, the groups follow.
    void setGroupsMenu(QMenu* mGroups);
    QMenu* mAddToGroup() const { return m_addMenu; }
    // The tab menu's submenu: it adds the page whose tab menu is open.
    QMenu* mCAddToGroup() const { return m_tabAddMenu; }
    void registerCommands(CommandTable& commands);

    const GroupsStore& store() const { return m_store; }

    // Rebuilds every group menu from the file; with no file the menus stay as they are.
    void BuildGroupsMenu();
    // Opens every link of the group, each in a new page, in their order, each loading at once.
    // Script links are not run from here; the user is told how many were left out.
    void OpenGroup(const QString& group);
    // Adds a link to the group when it exists and tells the user; the menus are rebuilt.
    void AddLinkToGroup(const QString& title, const QString& url, const QString& group);
    bool GroupExists(const QString& name) const;
    // Asks for group files and imports each; false when the user cancelled.
    bool ImportGroupFiles(QWidget* parent);

    void actCreateGroupsExecute();
    void actOrganizeGroupsExecute();
    void actImportGroupsExecute();

    // Runs a dialog and returns its result; tests drive the dialog instead of exec().
    using DialogRunner = std::function<int(QDialog&)>;
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

private:
    QWidget* window() const;
    void addPageToGroup(bool tabMenuPage, const QString& group);
    // The three lists of group items: the Groups menu's, and the two that add a page.
    enum class Items { Open = 0, Add = 1, TabAdd = 2 };
    QMenu* topMenu(Items kind) const;
    QAction* groupItem(Items kind, const QString& group, QObject* owner);
    // One item per group, or with more than kGroupsPerMenu groups one item per range of them.
    void fillGroups(Items kind, QMenu* menu, QObject* owner);
    // Fills a range's menu for the range item it opens from.
    void fillRange(Items kind);
    // Fills the links menu for the group item it opens from.
    void fillLinksMenu();
    void fillAddMenu(bool tabMenuPage);
    // One menu serves many items: when the pointer moves on to another item of the same menu,
    // the open one closes, so that it opens again, filled and placed for the new item.
    void followHover(QMenu* parent);

    PageManager& m_pages;
    Prompts& m_prompts;
    FileDialogs& m_dialogs;
    Registry* m_registry;
    GroupsStore m_store;
    QMenu* m_groupsMenu = nullptr;
    QMenu* m_addMenu;
    QMenu* m_tabAddMenu;
    // The links of the group whose item it opens from; one for all groups.
    QMenu* m_linksMenu;
    // The file as the menus show it, from their last build.
    GroupsDocument m_shown;
    QStringList m_groupNames;
    // The groups of one range of a long list, filled for the range item they open from.
    QMenu* m_rangeMenus[3] = {};
    QIcon m_groupIcon;
    // The item each shared menu was last filled for.
    QHash<const QMenu*, QPointer<QAction>> m_filledFor;
    bool m_addMenuStale = true;
    bool m_tabAddMenuStale = true;
    // The group items of the Groups menu from its last build.
    QPointer<QObject> m_groupItems;
    bool m_individual = true;
    bool m_openAll = true;
    DialogRunner m_runDialog;
};
