// The menu bar, the bars at their design places and the commands of the menus.
#include "support/FileBytes.h"
#include "support/MainWindowFixture.h"

#include "app/CommandTable.h"
#include "finding/AddressBar.h"
#include "mainwindow/HomeMenu.h"
#include "mainwindow/MenuBar.h"
#include "mainwindow/Skins.h"
#include "mainwindow/Toolbars.h"
#include "pages/TfrmPage.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>

namespace {
// Lists a menu as text: "-" for a separator, the menu's own object name for a submenu, the
// action's name otherwise. Hidden actions are listed too, so visibility needs its own check.
QStringList entries(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            out << "-";
        else if (a->menu())
            out << a->menu()->objectName();
        else
            out << a->objectName();
    }
    return out;
}
}  // namespace

// Starts each test from settings that open no home page, so page counts begin at zero and the
// first page is one the test opened. A test that needs other settings writes its own file before
// start(), which replaces this one.
class Menus : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    }
    void run(const char* name)
    {
        // The updates come first because a disabled action ignores trigger(): a command still
        // disabled from an earlier state would silently do nothing.
        window->commands().runUpdates();
        window->commands()[name]->trigger();
    }
    QMenu* menu(const char* name) { return window->tbtMainMenu()->menu(name); }
};

TEST_F(Menus, NineMenusInTheirOrderWithTheirCaptions)
{
    start();
    QStringList titles;
    // Invisible entries are skipped because the menu bar also carries the mDummies holder, which
    // is never shown as a title. Favorites has its access key on "a", as File already uses "F".
    for (QAction* a : window->tbtMainMenu()->menuBar()->actions())
        if (a->isVisible())
            titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Navigation", "&Groups", "F&avorites", "&Tools",
                                   "&Windows", "&Help"}));
    EXPECT_EQ(entries(menu("mEdit")),
              (QStringList{"actCopy", "actCut", "actPaste", "-", "actSelectAll", "-", "actFind"}));
    EXPECT_EQ(entries(menu("mNew")),
              (QStringList{"actNewBlank", "actNewCurrent", "actNewHomepage", "-", "actNewClipboard"}));
    EXPECT_EQ(entries(menu("mNavigation")),
              (QStringList{"actBack", "actForward", "-", "actHome", "-", "actStop", "actStopAll", "actRefresh",
                           "actRefreshAll", "mAutoRefreshCurrent", "mAutoRefreshAll", "-", "actPreviousPage",
                           "actNextPage"}));
    EXPECT_EQ(entries(menu("mWindows")),
              (QStringList{"actCascade", "actTileHorizontally", "actTileVertically", "actArrangeIcons", "-",
                           "actMaximizeAll", "actRestoreAll", "actMinimizeAll", "-", "actCloseAll",
                           "actCloseExcept", "actCloseChecked"}));
    // Only the two ends of the File menu are pinned, the first five entries and the last two.
    // Entries between them can change without touching this test.
    EXPECT_EQ(entries(menu("mFile")).mid(0, 5),
              (QStringList{"mNew", "actOpen", "actOpenLink", "mRecents", "actSave"}));
    EXPECT_EQ(entries(menu("mFile")).mid(entries(menu("mFile")).size() - 2),
              (QStringList{"actSaveExit", "actExit"}));
    // The drop-down menus of the buttons exist without showing in the menu bar.
    for (const char* name : {"mBack", "mForward", "mHome", "mUpDir", "mStop", "mRefresh", "mFullScreen"})
        EXPECT_NE(menu(name), nullptr) << name;
    EXPECT_FALSE(menu("mDummies")->menuAction()->isVisible());
    EXPECT_EQ(window->commands()["actTSMedium"]->isChecked(), true);
}

// The Tools menu shows one Mail entry: the submenu with a mail program, the web-mail item
// without one. The toolbar's Mail button stays either way: with the submenu as its drop-down,
// or a plain button.
TEST_F(Menus, ToolsMenuShowsOneMailEntryByTheMailSetting)
{
    const struct {
        const char* setting;  // ProgramEMailClient; null: missing (its default "yes")
        const char* shown;
    } cases[] = {{nullptr, "mMail"}, {"yes", "mMail"}, {"no", "mWebmail"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "missing");
        QByteArray ini = "[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n";
        if (c.setting)
            ini += QByteArray("ProgramEMailClient=") + c.setting + "\r\n";
        writeSettingsFile(ini + "\r\n");
        start();
        QStringList mailEntries;
        // Both candidates are captioned "Mail" once the "&" is removed, so they are told apart by
        // object name. Collecting every visible match makes the test fail when both show, and also
        // when neither does.
        for (QAction* a : menu("mTools")->actions())
            if (a->isVisible() && a->text().remove('&') == "Mail")
                mailEntries << (a->menu() ? a->menu()->objectName() : a->objectName());
        EXPECT_EQ(mailEntries, QStringList{c.shown});
        EXPECT_TRUE(window->commands()["actMail"]->isVisible());
        auto* button = window->findChild<CommandButton*>("bMail");
        ASSERT_TRUE(button);
        EXPECT_EQ(button->menu(), QString(c.shown) == "mMail" ? menu("mMail") : nullptr);
        // Each round needs a new window that reads the new file. The old window is destroyed while
        // the store is still open, and closing the store then lets the next start() load the text
        // just written.
        window.reset();
        CloseSettings();
    }
}

TEST_F(Menus, TextSizeAndEncodingNeedAPageWithADocument)
{
    start();
    // No page is open yet, so every size and encoding command has to be disabled after the
    // updates.
    window->commands().runUpdates();
    for (const char* name : {"actTSLargest", "actTSMedium", "actTSSmallest", "actLEnglish", "actLCyrillic",
                             "actLWesternEuropean"})
        EXPECT_FALSE(window->commands()[name]->isEnabled()) << name;

    window->pages().OpenText("http://127.0.0.1/a");
    auto* first = static_cast<ScriptedEngine*>(window->pages().activePage()->WB());
    // The fixture's pages run on a scripted engine, which makes the cast valid. Setting this flag
    // gives the page a document; until then the size commands stay disabled and run() would have
    // no effect.
    first->document = true;
    run("actTSLarger");
    EXPECT_EQ(first->zoomLevel(), 3);
    window->commands().runUpdates();
    EXPECT_TRUE(window->commands()["actTSLarger"]->isChecked());

    // The check follows the active page.
    window->pages().OpenText("http://127.0.0.1/b");
    auto* second = static_cast<ScriptedEngine*>(window->pages().activePage()->WB());
    second->document = true;
    window->commands().runUpdates();
    // The second page has its own size and starts at medium, while the first keeps the larger one.
    // The check marks are recomputed from the active page, so the old mark has to go as the new
    // one appears.
    EXPECT_TRUE(window->commands()["actTSMedium"]->isChecked());
    EXPECT_FALSE(window->commands()["actTSLarger"]->isChecked());

    run("actLCyrillic");
    // Encoding names are compared exactly, including the case of the first letter, which differs
    // between the two commands.
    EXPECT_EQ(second->lastCharset(), "windows-1251");
    run("actLWesternEuropean");
    EXPECT_EQ(second->lastCharset(), "Windows-1252");
}

TEST_F(Menus, StandardButtonsInDesignOrderWithTheirMenusAndDefaults)
{
    start();
    StandardButtons* bar = window->tbtButtons();
    // A nullptr stands for a separator, and button() returns null at that index. Separators count
    // as positions, so the numbers used further down are indexes into this list: 12 is bTextSize,
    // 14 bEditors, 16 bMail and 17 bProxy.
    const char* const names[] = {"bBack", "bForward", "bUpDir", "bStop", "bRefresh", "bHome", nullptr, "bSearch",
                                 "bFavorites", "bHistory", nullptr, "bFullScreen", "bTextSize", "bEncoding",
                                 "bEditors", "bPrint", "bMail", "bProxy", "bClearRecords", nullptr, "bPictures",
                                 "bFlash", "bBlock", nullptr, "bNew"};
    for (int i = 0; i < 25; ++i) {
        if (!names[i]) {
            EXPECT_EQ(bar->button(i), nullptr) << i;
            continue;
        }
        // The assertion stops the test before the next line would follow a null pointer.
        ASSERT_NE(bar->button(i), nullptr) << names[i];
        EXPECT_EQ(bar->button(i)->objectName(), names[i]);
    }
    EXPECT_EQ(bar->button(0)->menu(), window->pages().mBack());
    // With this mode only the arrow part opens the menu, and a click on the button itself still
    // runs its command. The size button uses InstantPopup instead, where a click anywhere opens
    // the menu.
    EXPECT_EQ(bar->button(0)->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(bar->button(12)->text(), "Size");
    EXPECT_EQ(bar->button(12)->popupMode(), QToolButton::InstantPopup);
    // The selected buttons show their text beside the image; the hidden pair is hidden.
    EXPECT_EQ(bar->button(0)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(bar->button(3)->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_TRUE(bar->button(17)->isHidden());
    EXPECT_FALSE(bar->button(16)->isHidden());
    // A button whose feature has not arrived is there and disabled.
    window->commands().runUpdates();
    EXPECT_FALSE(bar->button(14)->isEnabled());

    // The docks: menu bar and page-window buttons on the first row, then buttons, then address.
    EXPECT_EQ(window->toolBarArea(window->tbtMainMenu()), Qt::TopToolBarArea);
    // toolBarBreak() is true when a bar begins a new row, so false here keeps the page-window
    // buttons on the row of the menu bar.
    EXPECT_FALSE(window->toolBarBreak(window->tbtMDIControl()));
    EXPECT_TRUE(window->toolBarBreak(bar));
    EXPECT_TRUE(window->toolBarBreak(window->tbtAddressBar()));
    EXPECT_LT(window->tbtMainMenu()->y(), bar->y());
    EXPECT_LT(bar->y(), window->tbtAddressBar()->y());
}

TEST_F(Menus, BarCommandsShowAndHideTheirBarsAndWriteTheirKeys)
{
    start();
    window->commands().runUpdates();
    ASSERT_TRUE(window->commands()["actStandardButtons"]->isChecked());
    run("actStandardButtons");
    EXPECT_TRUE(window->tbtButtons()->isHidden());
    EXPECT_EQ(ReadSetting("ButtonsBar"), "no");
    run("actStatusBar");
    EXPECT_EQ(ReadSetting("StatusBar"), "no");
    // The check mark follows the bar only after the updates have run, so they are repeated before
    // it is read.
    window->commands().runUpdates();
    EXPECT_FALSE(window->commands()["actStatusBar"]->isChecked());
    // The same command brings back the bar it hid, so it works as a toggle on the current state.
    run("actStandardButtons");
    EXPECT_FALSE(window->tbtButtons()->isHidden());

    QStringList bars;
    for (QAction* a : window->tbxBarMenu()->actions())
        bars << (a->isSeparator() ? QString("-") : a->menu() ? a->menu()->objectName() : a->objectName());
    EXPECT_EQ(bars, (QStringList{"mSkins", "-", "actStandardButtons", "actAddressBar", "actLinksBar",
                                 "actSearchBar", "actRoboFormBar", "actGoogle", "actYahoo", "actUCmore",
                                 "actTabsBar", "actStatusBar", "-", "actLockToolbars", "actCustomizeBtn"}));
}

TEST_F(Menus, HelpCommandsOpenTheHelpFileTheSiteAndTheMailbox)
{
    start();
    run("actHelp");
    // An assertion rather than an expectation, since at(0) on an empty list would end the program.
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened.at(0), QUrl::fromLocalFile(ctx.programFolder + "orvex.html"));
    run("actComments");
    EXPECT_EQ(shell.opened.at(1).scheme(), "mailto");
    EXPECT_TRUE(shell.opened.at(1).toString().endsWith("?SUBJECT=COMMENTS"));

    run("actOBrowserHOME");
    // This command navigates a page of the browser instead of going through the shell, so the
    // address is read from the active page's engine. The language file is changed without a
    // restart, which shows that the address is chosen when the command runs.
    const QString main = static_cast<ScriptedEngine*>(window->pages().activePage()->WB())->lastNavigated;
    ctx.languageFile = "chs.lng";
    run("actOBrowserHOME");
    const QString chinese = static_cast<ScriptedEngine*>(window->pages().activePage()->WB())->lastNavigated;
    EXPECT_FALSE(main.isEmpty());
    EXPECT_NE(main, chinese);
}

// Qt treats a shortcut claimed by two active actions as ambiguous and triggers neither. The count
// of 1 therefore shows that the key reached a single command, starting from no open pages.
TEST_F(Menus, CtrlNOpensAPageThoughTheNewHolderIsInTheMenu)
{
    start();
    window->show();
    window->activateWindow();
    window->commands().runUpdates();
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    // Let go of Ctrl too, or the application goes on believing it is held.
    QTest::keyRelease(window.get(), Qt::Key_Control);
    EXPECT_EQ(window->pages().pageCount(), 1);
}

// In English Alt and a menu's key open it: every menu of the bar has a key of its own, and no
// button or label of the window takes it.
TEST_F(Menus, AltAndTheKeyOfAMenuOpensIt)
{
    start();
    window->show();
    window->activateWindow();
    // Key events for access keys work only in the active window, so the test gives up here if
    // activation does not happen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->commands().runUpdates();
    QSet<QKeyCombination> taken;
    for (QAction* a : window->tbtMainMenu()->menuBar()->actions()) {
        if (!a->isVisible() || !a->menu())
            continue;
        SCOPED_TRACE(a->text().toStdString());
        // mnemonic() turns the letter after "&" into an Alt combination, so "F&avorites" gives
        // Alt+A. Each title must yield exactly one, and the set catches two menus sharing it.
        const QKeySequence key = QKeySequence::mnemonic(a->text());
        ASSERT_EQ(key.count(), 1);
        EXPECT_FALSE(taken.contains(key[0]));
        taken.insert(key[0]);
        QTest::keyClick(window.get(), key[0].key(), Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([a] { return a->menu()->isVisible(); }, 3000));
        // An open popup takes the keyboard, so the menu must be gone before the next key is sent,
        // or that key would go to the popup.
        a->menu()->close();
        EXPECT_TRUE(QTest::qWaitFor([a] { return !a->menu()->isVisible(); }, 3000));
    }
    // Ensures that the loop really tried nine menus and did not pass by skipping entries.
    EXPECT_EQ(taken.size(), 9);
}

// What the user's files name shows as it is: an "&" of an extra home page, a skin's or a
// language file's name is doubled in its item, so it marks no access key.
TEST_F(Menus, ItemsOfTheUsersFilesShowTheirAmpersands)
{
    WriteFileBytes(profile.file("homepages.dat"), "http://a.test/?x=1&y=2\r\n");
    for (const char* folder : {"Skins", "Lang"})
        ASSERT_TRUE(QDir().mkpath(ctx.programFolder + folder));
    // The copy has the content of a working skin and only its name is special, so the later
    // trigger can apply it. These files are in place before the window starts.
    WriteFileBytes(ctx.programFolder + "Skins/Rock&Roll.skn", ReadFileBytes(ORVEX_SKINS_FOLDER "/Ocean.skn"));
    WriteFileBytes(ctx.programFolder + "Lang/a&b.lng", "[TfrmOrvexBrowser]\r\n");
    start();
    window->homeMenu().RebuildHomeMenu(true);
    // The two menus fill themselves when about to show. Emitting the signal by hand gets the items
    // without opening a popup.
    emit menu("mSkins")->aboutToShow();
    emit menu("mInterfaceLanguage")->aboutToShow();
    const auto find = [](QMenu* in, const QString& text) -> QAction* {
        for (QAction* a : in->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    // Qt draws "&&" as one "&" and makes no access key of it. With a single "&", the "y" of "y=2"
    // would become the key and the sign would vanish from the address.
    QAction* home = find(window->homeMenu().mHome(), "http://a.test/?x=1&&y=2");
    QAction* skin = find(menu("mSkins"), "Rock&&Roll");
    QAction* language = find(menu("mInterfaceLanguage"), "a&&b");
    ASSERT_TRUE(home && skin && language);
    for (QAction* a : {home, skin, language})
        EXPECT_TRUE(QKeySequence::mnemonic(a->text()).isEmpty()) << a->text().toStdString();
    // Only the visible text is doubled. The status tip keeps the file name as it is on disk,
    // extension included, and the current skin below likewise reports the undoubled name.
    EXPECT_EQ(language->statusTip(), "a&b.lng");
    skin->trigger();
    EXPECT_EQ(window->skins().currentSkin(), "Rock&Roll");
    EXPECT_TRUE(skin->isChecked());
}
