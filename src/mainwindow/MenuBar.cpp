/*
 * Builds the menu tree inside a toolbar, drawing titles and items from the command table by name.
 * The constructor works from left to right: top() opens a menu on the bar, sub() hangs a submenu
 * in it, and items() adds commands, so the order of the calls is the order on screen. Each menu is
 * also recorded by name in m_menus, which serves later lookups and tells the end of the
 * constructor which external menus already have a place. Titles keep following their commands
 * through QAction::changed.
 */
#include "mainwindow/MenuBar.h"

#include "app/AccessKeys.h"
#include "app/CommandTable.h"
#include "app/FillMenu.h"
#include "app/FormTexts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

// The external menus are copied into m_external before the body runs, since sub() looks there
// first. Adding a menu to another does not transfer ownership in Qt, so external menus stay with
// their makers and must outlive their use here.
MenuBar::MenuBar(CommandTable& commands, const QHash<QString, QMenu*>& external, QWidget* parent)
    : QToolBar(parent), m_commands(commands), m_external(external), m_bar(new QMenuBar(this))
{
    // QMainWindow identifies toolbars by object name when it saves and restores their layout, so
    // this name has to stay stable.
    setObjectName("tbtMainMenu");
    setWindowTitle(tr("Menu Bar"));
    setFloatable(false);
    m_bar->setObjectName("MainMenu");
    // A native menu bar would leave this toolbar for the desktop's global bar on platforms that
    // have one.
    m_bar->setNativeMenuBar(false);
    addWidget(m_bar);
    // The menus of the bar and their submenus give their command items access keys.
    GiveAccessKeys(m_bar);

    // A null name is a separator.
    constexpr const char* _ = nullptr;

    QMenu* file = top("actMFile", "mFile");
    QMenu* mNew = sub(file, "actDummyNew", "mNew");
    items(mNew, {"actNewBlank", "actNewCurrent", "actNewHomepage", _, "actNewClipboard"});
    items(file, {"actOpen", "actOpenLink"});
    sub(file, "actRecents", "mRecents");
    // A command can stand in several menus: actSendLink is here and in the Mail submenu as the
    // same action, so its state is shared.
    items(file, {"actSave", _, "actClose", "actCloseAll", "actCloseExcept", "actCloseChecked", _, "actOffline",
                 "actProperties", _, "actPageSetup", "actPrintPreview", "actPrintDlg", _, "actSendLink", "actSendPage"});
    QMenu* importExport = sub(file, "actDummyImportExport", "mImportExport");
    items(importExport, {"actImportFavorites", "actImportGroups", _, "actExportFavorites"});
    items(file, {_, "actSaveExit", "actExit"});

    QMenu* edit = top("actMEdit", "mEdit");
    items(edit, {"actCopy", "actCut", "actPaste", _, "actSelectAll", _, "actFind"});

    QMenu* view = top("actMView", "mView");
    items(view, {"actStandardButtons", "actAddressBar", "actSearchBar", "actLinksBar", "actRoboFormBar",
                 "actGoogle", "actYahoo", "actUCmore", "actTabsBar", "actStatusBar", _, "actLockToolbars",
                 "actCustomizeBtn", _, "actSearchBand", "actFavoritesBand", "actHistoryBand", _});
    QMenu* textSize = sub(view, "actTextSize", "mTextSize");
    items(textSize, {"actTSLargest", "actTSLarger", "actTSMedium", "actTSSmaller", "actTSSmallest"});
    QMenu* encoding = sub(view, "actEncoding", "mEncoding");
    items(encoding, {"actLEnglish", _, "actLCentralEuropean", "actLWesternEuropean", _, "actLChineseSimplified",
                     "actLChineseTraditional", _, "actLJapanese", "actLKorean", "actLThai", _, "actLArabic",
                     "actLBaltic", "actLCyrillic", "actLGreek", "actLHebrew", "actLTurkish", "actLVietnamese"});
    items(view, {_, "actSource", "actFullScreen", "actFullDesktop"});

    QMenu* navigation = top("actMNavigation", "mNavigation");
    items(navigation, {"actBack", "actForward", _, "actHome", _, "actStop", "actStopAll", "actRefresh",
                       "actRefreshAll"});
    // The automatic refresh fills these two.
    sub(navigation, "actDummyARC", "mAutoRefreshCurrent");
    sub(navigation, "actDummyARA", "mAutoRefreshAll");
    items(navigation, {_, "actPreviousPage", "actNextPage"});

    QMenu* groups = top("actMGroups", "mGroups");
    items(groups, {"actCreateGroups", "actOrganizeGroups"});
    sub(groups, "actAddToGroup", "mAddToGroup");
    // With no groups listed this separator is last in the menu, and QMenu hides a trailing
    // separator by default.
    items(groups, {_});  // the groups follow

    QMenu* favorites = top("actMFavorites", "mFavorites");
    items(favorites, {"actAddFavorites", "actOrganizeFavorites", _});  // the favorites follow

    QMenu* tools = top("actMTools", "mTools");
    QMenu* mail = sub(tools, "actMailMenu", "mMail");
    items(mail, {"actNewMessage", "actSendLink", "actSendPage", _, "actReadMail"});
    // The web-mail item stands for the Mail command in this menu alone: hiding it leaves the
    // toolbar's Mail button alone.
    if (QAction* mailCommand = m_commands.action(QStringLiteral("actMail"))) {
        m_webmail = new QAction(this);
        m_webmail->setObjectName("mWebmail");
        m_webmail->setProperty(kTranslateProperty, QStringLiteral("none"));
        m_webmail->setProperty(kAutoAccessKeyProperty, true);
        // Copies the command's look to the item. The text is set only when the captions differ, so
        // a mere change of icon or enabled state does not rewrite it. Visibility is left out
        // because setMailProgram() decides it.
        const auto follow = [this, mailCommand] {
            if (CommandCaption(*m_webmail) != CommandCaption(*mailCommand))
                m_webmail->setText(CommandCaption(*mailCommand));
            m_webmail->setIcon(mailCommand->icon());
            m_webmail->setToolTip(mailCommand->toolTip());
            m_webmail->setStatusTip(mailCommand->statusTip());
            m_webmail->setEnabled(mailCommand->isEnabled());
        };
        // The first call fills the item at once; the connection covers only later changes.
        follow();
        connect(mailCommand, &QAction::changed, m_webmail, follow);
        connect(m_webmail, &QAction::triggered, mailCommand, &QAction::trigger);
        tools->addAction(m_webmail);
    }
    // This must follow the creation of the web-mail item, which would otherwise show beside the
    // Mail submenu until the next call.
    setMailProgram(true);
    QMenu* clear = sub(tools, "actClearRecords", "mClearRecords");
    items(clear, {"actClearTypedAddress", "actClearRecents", "actClearACPW", "actClearCookies", "actClearHistory",
                  "actClearTemp", "actClearSearchKeywords", _, "actClearAll"});
    QMenu* proxy = sub(tools, "actDummyProxy", "mProxy");
    items(proxy, {"actCustomizeProxy", _, "actIEConnection", "actCNTDirect", _});  // the listed proxies follow
    sub(tools, "actDummySkins", "mSkins");
    sub(tools, "actDummyInterfaceLanguage", "mInterfaceLanguage");
    items(tools, {_, "actBlock", "actKPPlaySound", "actPopupForeground", "actAllowPictures", "actAllowFlash",
                  "actAllowSounds", "actAllowVideos", "actEnableActiveX", "actEnableScripts",
                  "actEnableJavaApplets", _, "actOBrowserOptions", "actInternetOptions"});

    QMenu* windows = top("actMWindows", "mWindows");
    items(windows, {"actCascade", "actTileHorizontally", "actTileVertically", "actArrangeIcons", _,
                    "actMaximizeAll", "actRestoreAll", "actMinimizeAll", _, "actCloseAll", "actCloseExcept",
                    "actCloseChecked"});

    QMenu* help = top("actMHelp", "mHelp");
    items(help, {"actHelp", "actTips", _, "actDonate", _, "actCheckNew", "actDLRoboForm", _, "actOBrowserHOME", _,
                 "actComments", _, "actAbout"});
    // Hiding the action itself removes it from every place that shows it, not just from Help.
    if (QAction* robo = m_commands.action("actDLRoboForm"))
        robo->setVisible(false);

    // The drop-down menus of toolbar buttons live here, out of sight.
    auto* dummies = new QMenu(tr("Dummies"), this);
    dummies->setObjectName("mDummies");
    // Only the entry on the bar is hidden; the menus inside remain usable as drop-downs of
    // buttons.
    dummies->menuAction()->setVisible(false);
    m_bar->addMenu(dummies);
    m_menus.insert("mDummies", dummies);
    for (auto it = external.constBegin(); it != external.constEnd(); ++it) {
        // For example, mRecents was taken by sub() for the File menu and is skipped, while mBack
        // has no place in the tree and goes into the hidden menu.
        if (m_menus.contains(it.key()))
            continue;  // it has its place in the tree
        dummies->addMenu(it.value());
        m_menus.insert(it.key(), it.value());
    }
    auto holder = [&](const char* name, std::initializer_list<const char*> entries) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(name));
        items(menu, entries);
        dummies->addMenu(menu);
        m_menus.insert(QString::fromLatin1(name), menu);
    };
    // These four get an empty menu only when no external one was given, so menu() finds something
    // under each of the names either way.
    for (const char* name : {"mUpDir", "mEditors", "mGo", "mSearch"})
        if (!m_menus.contains(QString::fromLatin1(name)))
            holder(name, {});
    holder("mStop", {"actStopAll"});
    holder("mRefresh", {"actRefreshAll"});
    holder("mFullScreen", {"actFullDesktop"});
}

void MenuBar::setMailProgram(bool program)
{
    // Hiding the submenu's own entry leaves its commands alone, so actSendLink still shows in
    // File.
    if (QMenu* mail = menu(QStringLiteral("mMail")))
        mail->menuAction()->setVisible(program);
    if (m_webmail)
        m_webmail->setVisible(!program);
}

QMenu* MenuBar::top(const char* holder, const char* name)
{
    // Without a command of this name the menu is still built and recorded, but with an empty title
    // that nothing updates. External menus are not consulted at this level.
    QAction* command = m_commands.action(QString::fromLatin1(holder));
    auto* menu = new QMenu(command ? CommandCaption(*command) : QString(), this);
    menu->setObjectName(QString::fromLatin1(name));
    followCommand(menu, command);
    GiveAccessKeys(menu);
    m_bar->addMenu(menu);
    m_menus.insert(menu->objectName(), menu);
    return menu;
}

QMenu* MenuBar::sub(QMenu* parent, const char* holder, const char* name)
{
    QAction* command = m_commands.action(QString::fromLatin1(holder));
    // A menu another component keeps (the recent pages, the automatic refresh) takes the place.
    QMenu* menu = m_external.value(QString::fromLatin1(name));
    if (!menu)
        menu = new QMenu(this);
    // An external menu that already has a title keeps it for now, but the next change of the
    // command replaces it if the captions differ.
    if (menu->title().isEmpty() && command)
        menu->setTitle(CommandCaption(*command));
    menu->setObjectName(QString::fromLatin1(name));
    if (command)
        menu->setIcon(command->icon());
    // The entry gets a name of its own, such as actDummyNewItem for the holder actDummyNew,
    // distinct from that of the command.
    menu->menuAction()->setObjectName(QString::fromLatin1(holder) + QStringLiteral("Item"));
    followCommand(menu, command);
    GiveAccessKeys(menu);
    parent->addMenu(menu);
    m_menus.insert(menu->objectName(), menu);
    return menu;
}

void MenuBar::followCommand(QMenu* menu, QAction* command)
{
    // The menu shows its command's caption, in every language, and its item may get an access key.
    if (!command)
        return;
    menu->setProperty(kTranslateProperty, QStringLiteral("none"));
    menu->menuAction()->setProperty(kAutoAccessKeyProperty, true);
    // The menu is the context of the connection, so Qt drops it when either the menu or the
    // command is destroyed, and the captured pointers are not used after that. Only the caption is
    // followed; the icon set in sub() is not refreshed.
    connect(command, &QAction::changed, menu, [menu, command] {
        if (CommandCaption(*menu->menuAction()) != CommandCaption(*command))
            menu->setTitle(CommandCaption(*command));
    });
}

void MenuBar::items(QMenu* menu, std::initializer_list<const char*> names)
{
    FillMenu(*menu, m_commands, names);
}
