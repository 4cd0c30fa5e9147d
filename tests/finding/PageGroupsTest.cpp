// The page groups through the real main window with scripted engines: the Groups menus built
// from "groups.dat", opening groups and links, adding pages, and the create, organize and import
// dialogs, judged by the file they leave.
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/MainWindowFixture.h"
#include "support/PageWaits.h"

#include "app/AccessKeys.h"
#include "app/CommandTable.h"
#include "finding/PageGroups.h"
#include "finding/TfrmOrganizeGroups.h"
#include "mainwindow/MenuBar.h"
#include "pages/TabMenu.h"
#include "pages/TabStrip.h"
#include "pages/TfrmPage.h"
#include "platform/SafeFile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

namespace {
const QByteArray kTwoGroups = "[Work]\r\nNAME1=Mail & News\r\nLINK1=http://127.0.0.1/mail\r\n"
                              "NAME2=A title that is longer than fifty characters, cut in the menu\r\n"
                              "LINK2=http://127.0.0.1/long\r\n\r\n"
                              "[Play]\r\nNAME1=Game\r\nLINK1=http://127.0.0.1/game\r\n\r\n";

QStringList captions(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : CommandCaption(*a));
    return out;
}

QAction* item(const QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (CommandCaption(*a) == text)
            return a;
    ADD_FAILURE() << "no item " << text.toStdString() << " in " << captions(menu).join('|').toStdString();
    return nullptr;
}

// The menu as it is when it opens.
QMenu* shown(QMenu* menu)
{
    emit menu->aboutToShow();
    return menu;
}

// The submenu of an item, opened from it as a hover or the arrow key does.
QMenu* open(QMenu* parent, const QString& text)
{
    QAction* a = item(parent, text);
    if (!a || !a->menu())
        return nullptr;
    parent->setActiveAction(a);
    return shown(a->menu());
}

template <typename T>
T* child(QDialog& dialog, const char* name)
{
    T* found = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}
}  // namespace

class Groups : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ResetFileProblemReports();
        writeSettingsFile(settings);
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        ResetFileProblemReports();
    }
    QString groupsFile() const { return profile.file("groups.dat"); }
    void writeGroups(const QByteArray& bytes) { WriteFileBytes(groupsFile(), bytes); }
    QByteArray groups() const { return ReadFileBytes(groupsFile()); }
    QMenu* mGroups() const { return window->tbtMainMenu()->menu("mGroups"); }
    PageGroups& pg() const { return window->groups(); }
    PageManager& pm() const { return window->pages(); }
    TfrmPage* loaded(const QString& address, const QString& title)
    {
        pm().OpenText(address);
        TfrmPage* page = pm().pagesInTabOrder().last();
        engineOf(page)->simulateLoad(address, title);
        return page;
    }
    // Problems told through the program's file-problem channel (a window shows them too).
    QStringList problems;
    void catchProblems()
    {
        SetFileProblemHandler([this](const QString& path, const QString& message) { problems << path + ": " + message; });
    }

    QByteArray settings = "[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n";
};

TEST_F(Groups, TheMenusListEveryGroupInFileOrder)
{
    writeGroups(kTwoGroups);
    start();
    EXPECT_EQ(captions(mGroups()), (QStringList{"Create New Group...", "Organize Groups...", "Add the Current to", "-",
                                                "Work", "Play"}));
    QMenu* work = open(mGroups(), "Work");
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(captions(work), (QStringList{"Open All Links in This Group", "-", "Mail && News",
                                           "A title that is longer than fifty characters, cut ..."}));
    EXPECT_EQ(item(work, "Mail && News")->toolTip(), "http://127.0.0.1/mail");
    EXPECT_EQ(captions(shown(pg().mAddToGroup())), (QStringList{"Work", "Play"}));
    EXPECT_EQ(captions(shown(pg().mCAddToGroup())), (QStringList{"Work", "Play"}));
    // Each group's own links, whichever group the menu opens from.
    EXPECT_EQ(captions(open(mGroups(), "Play")).mid(2), QStringList{"Game"});
    // The tab menu holds it behind the items that add the page to the favorites.
    EXPECT_EQ(pm().tbxTabMenu()->actions().value(2), pg().mCAddToGroup()->menuAction());
}

TEST_F(Groups, HoveringAGroupOpensItsOwnLinks)
{
    writeGroups(kTwoGroups);
    start();
    QMenu* menu = mGroups();
    menu->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    for (const auto& [group, first] : {std::pair<QString, QString>{"Work", "Mail && News"}, {"Play", "Game"}}) {
        QAction* a = item(menu, group);
        ASSERT_NE(a, nullptr);
        QTest::mouseMove(menu, menu->actionGeometry(a).center());
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return a->menu()->isVisible() && captions(a->menu()).value(2) == first;
        })) << group.toStdString() << ": " << captions(a->menu()).join('|').toStdString();
    }
    menu->close();
}

TEST_F(Groups, ThousandsOfGroupsComeInMenusOfFiveHundred)
{
    GroupsDocument many;
    for (int i = 1; i <= 1201; ++i)
        many.writeGroup(QStringLiteral("G%1").arg(i), {{QStringLiteral("Link of %1").arg(i), QStringLiteral("http://127.0.0.1/%1").arg(i)}});
    writeGroups(many.serialize());
    start();
    EXPECT_EQ(captions(mGroups()).mid(4), (QStringList{"Groups 1 to 500", "Groups 501 to 1000", "Groups 1001 to 1201"}));
    QMenu* last = open(mGroups(), "Groups 1001 to 1201");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(captions(last).size(), 201);
    EXPECT_EQ(captions(last).first(), "G1001");
    EXPECT_EQ(captions(open(last, "G1201")).mid(2), QStringList{"Link of 1201"});
    EXPECT_EQ(captions(open(mGroups(), "Groups 1 to 500")).value(499), "G500");

    // The menus that add a page come in the same ranges.
    QMenu* adds = open(shown(pg().mAddToGroup()), "Groups 501 to 1000");
    ASSERT_NE(adds, nullptr);
    loaded("http://127.0.0.1/page", "Page");
    item(adds, "G777")->trigger();
    EXPECT_EQ(GroupsDocument::parse(groups()).links("G777").size(), 2);
}

TEST_F(Groups, TheSettingsChooseWhatEachGroupShows)
{
    struct Case {
        const char* individual;
        const char* openAll;
        bool submenu;
        QStringList items;
    };
    const Case cases[] = {
        {"yes", "no", true, {"Game"}},
        {"no", "yes", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.individual + std::string("/") + c.openAll);
        writeSettingsFile(QByteArray("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nEnableOpenIdvGroup=")
                          + c.individual + "\r\nEnableOpenAllGroup=" + c.openAll + "\r\n");
        writeGroups(kTwoGroups);
        start();
        QAction* play = item(mGroups(), "Play");
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->menu() != nullptr, c.submenu);
        if (c.submenu) {
            EXPECT_EQ(captions(open(mGroups(), "Play")), c.items);
        } else {
            // A click on the group's name opens all its links.
            play->trigger();
            ASSERT_EQ(pm().pageCount(), 1);
            EXPECT_EQ(pm().activePage()->address(), "http://127.0.0.1/game");
        }
        window.reset();
        CloseSettings();
    }
}

TEST_F(Groups, WithoutTheFileTheMenusKeepTheirFixedItems)
{
    start();
    EXPECT_EQ(captions(mGroups()).size(), 4);
    EXPECT_TRUE(pg().mAddToGroup()->isEmpty());
    window->commands().runUpdates();
    EXPECT_FALSE(window->commands()["actAddToGroup"]->isEnabled());
    EXPECT_FALSE(window->commands()["actCreateGroups"]->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(groupsFile()));
}

TEST_F(Groups, AGroupOpensEveryLinkInOrderEachLoadingAtOnce)
{
    // Addresses go to the engine as they are, as typed ones do: no shortcut file is read.
    writeGroups("[Mixed]\r\nNAME1=One\r\nLINK1=http://127.0.0.1/one.url\r\nNAME2=Empty\r\nLINK2=\r\n"
                "NAME3=File\r\nLINK3=file:///tmp/x.url\r\nNAME4=Last\r\nLINK4=http://127.0.0.1/last\r\n");
    start();
    item(open(mGroups(), "Mixed"), "Open All Links in This Group")->trigger();
    const QList<TfrmPage*> pages = pm().pagesInTabOrder();
    const QStringList expected{"http://127.0.0.1/one.url", "file:///tmp/x.url", "http://127.0.0.1/last"};
    ASSERT_EQ(pages.size(), expected.size());
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages.at(i)->address(), expected.at(i));
        EXPECT_EQ(engineOf(pages.at(i))->calls("navigate:"), QStringList{"navigate:" + expected.at(i)}) << i;
    }
    EXPECT_EQ(pm().activePage(), pages.last());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(prompts.notices.isEmpty()) << prompts.notices.join('\n').toStdString();
}

// A group file can carry script links: opening the whole group runs none of them, however the
// scheme is written; the user's own click on one of them still runs it.
TEST_F(Groups, OpeningAGroupRunsNoScriptLinkButAClickOnOneDoes)
{
    const char* const scripts[] = {
        "javascript:alert(1)",
        "JavaScript:alert(2)",
        "  \"javascript:alert(3)\"",
        "java\tscript:alert(4)",
        "\xC2\xA0javascript:alert(5)",      // no-break space
        "\xE3\x80\x80javascript:alert(6)",  // ideographic space
        "\xE2\x80\xA8javascript:alert(7)",  // line separator
        "\xC2\x85javascript:alert(8)",      // next line
        "\xE2\x80\x82javascript:alert(9)",  // en space
    };
    // A group file from elsewhere: each key a title, each value a link.
    QByteArray file = "[Scripts]\r\nFirst=http://127.0.0.1/first\r\n";
    int n = 2;
    for (const char* script : scripts)
        file += "Script " + QByteArray::number(n++) + "=" + QByteArray(script) + "\r\n";
    file += "Last=http://127.0.0.1/last\r\n";
    const QString zgp = profile.root() + "/Scripts.zgp";
    WriteFileBytes(zgp, file);
    start();
    dialogs.openAnswers = {{zgp}};
    window->commands()["actImportGroups"]->trigger();
    ASSERT_EQ(pg().store().readOrEmpty().links("Scripts").size(), std::size(scripts) + 2);

    const auto navigations = [this] {
        QStringList out;
        for (TfrmPage* page : pm().pagesInTabOrder())
            out += engineOf(page)->calls("navigate:");
        return out;
    };
    // Both ways of opening the whole group: its Open All item, and the group's own item when
    // the groups show no links.
    item(open(mGroups(), "Scripts"), "Open All Links in This Group")->trigger();
    EXPECT_EQ(navigations(), (QStringList{"navigate:http://127.0.0.1/first", "navigate:http://127.0.0.1/last"}));
    ASSERT_EQ(prompts.notices.size(), 1);
    EXPECT_TRUE(prompts.notices.first().contains(QString::number(std::size(scripts)) + " script")) << prompts.notices.first().toStdString();
    WriteSetting("EnableOpenIdvGroup", "no");
    pg().LoadSettings();
    pg().BuildGroupsMenu();
    item(mGroups(), "Scripts")->trigger();
    EXPECT_EQ(navigations().size(), 4);
    EXPECT_EQ(prompts.notices.size(), 2);

    // A click on the script's own item is the user's choice.
    WriteSetting("EnableOpenIdvGroup", "yes");
    pg().LoadSettings();
    pg().BuildGroupsMenu();
    item(open(mGroups(), "Scripts"), "Script 2")->trigger();
    EXPECT_EQ(engineOf(pm().activePage())->lastNavigated, "javascript:alert(1)");
}

TEST_F(Groups, PagesMadeBehindLeaveTheActivePageInFrontAndLoad)
{
    settings = "[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nPopupForeground=no\r\n\r\n";
    writeSettingsFile(settings);
    writeGroups(kTwoGroups);
    start();
    TfrmPage* mine = loaded("http://127.0.0.1/mine", "Mine");
    pg().OpenGroup("work");
    ASSERT_EQ(pm().pageCount(), 3);
    EXPECT_EQ(pm().activePage(), mine);
    const QList<TfrmPage*> behind = pm().pagesInTabOrder().mid(1);
    EXPECT_EQ(engineOf(behind.at(0))->calls("navigate:"), QStringList{"navigate:http://127.0.0.1/mail"});
    EXPECT_EQ(engineOf(behind.at(1))->calls("navigate:"), QStringList{"navigate:http://127.0.0.1/long"});
}

TEST_F(Groups, ALinkOpensInTheActivePageOrWithShiftInANewOne)
{
    writeGroups(kTwoGroups);
    start();
    TfrmPage* page = loaded("http://127.0.0.1/start", "Start");
    QAction* game = item(open(mGroups(), "Play"), "Game");
    game->trigger();
    EXPECT_EQ(pm().pageCount(), 1);
    EXPECT_EQ(engineOf(page)->lastNavigated, "http://127.0.0.1/game");
    heldModifiers = Qt::ShiftModifier;
    game->trigger();
    EXPECT_EQ(pm().pageCount(), 2);
}

TEST_F(Groups, TheCurrentPageIsAddedAtTheFirstFreeNumberAndTheUserIsTold)
{
    writeGroups("[Work]\r\nNAME1=A\r\nLINK1=http://a/\r\nNAME3=Old third\r\nLINK3=http://c/\r\n\r\n");
    start();
    loaded("http://127.0.0.1/page", "The page");
    window->commands().runUpdates();
    EXPECT_TRUE(window->commands()["actAddToGroup"]->isEnabled());
    item(shown(pg().mAddToGroup()), "Work")->trigger();
    item(shown(pg().mAddToGroup()), "Work")->trigger();
    EXPECT_EQ(groups(), "[Work]\r\nNAME1=A\r\nLINK1=http://a/\r\nNAME3=Old third\r\nLINK3=http://c/\r\n"
                        "NAME2=The page\r\nLINK2=http://127.0.0.1/page\r\nNAME4=The page\r\nLINK4=http://127.0.0.1/page\r\n\r\n");
    EXPECT_EQ(prompts.notices, QStringList(2, "\"The page\" has been added to \"Work\""));
    // The menus were rebuilt: the group lists its new links.
    EXPECT_EQ(captions(open(mGroups(), "Work")).size(), 2 + 4);
}

TEST_F(Groups, TheTabMenuAddsItsOwnPageAndAGroupThatWentTakesNothing)
{
    writeGroups("[Work]\r\nNAME1=A\r\nLINK1=http://a/\r\n\r\n[Gone]\r\nNAME1=G\r\nLINK1=http://g/\r\n\r\n");
    start();
    TfrmPage* first = loaded("http://127.0.0.1/first", "First");
    loaded("http://127.0.0.1/second", "Second");
    QTimer::singleShot(50, [&] { pm().tbxTabMenu()->close(); });
    emit window->tabStrip()->tabRightClicked(first->tab(), QPoint(5, 5));
    ASSERT_EQ(pm().tabMenuTarget(), first);
    item(shown(pg().mCAddToGroup()), "Work")->trigger();
    EXPECT_EQ(GroupsDocument::parse(groups()).links("Work").last(), (GroupLink{"First", "http://127.0.0.1/first"}));

    // The group went from the file after the menu was built.
    const QByteArray before = "[Work]\r\nNAME1=A\r\nLINK1=http://a/\r\n\r\n";
    writeGroups(before);
    prompts.notices.clear();
    item(shown(pg().mCAddToGroup()), "Gone")->trigger();
    EXPECT_EQ(groups(), before);
    EXPECT_TRUE(prompts.notices.isEmpty());
    EXPECT_EQ(captions(shown(pg().mCAddToGroup())), QStringList{"Work"});
}

TEST_F(Groups, CreatingAGroupSavesTheTickedPagesInPageOrder)
{
    writeGroups("[Group 1]\r\nNAME1=X\r\nLINK1=http://x/\r\n\r\n");
    start();
    loaded("http://127.0.0.1/a", "Page A");
    loaded("http://127.0.0.1/b", "");
    loaded("http://127.0.0.1/c", "Page C");
    QStringList seen;
    int runs = 0;
    pg().setDialogRunner([&](QDialog& dialog) {
        ++runs;
        auto* name = child<QLineEdit>(dialog, "edtGName");
        auto* list = child<QListWidget>(dialog, "lvPages");
        seen << name->text();
        for (int i = 0; i < list->count(); ++i)
            seen << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? " [x]" : " [ ]");
        // Nothing ticked: warned, and the dialog stays.
        child<QPushButton>(dialog, "btnInvert")->click();
        child<QPushButton>(dialog, "btnOK")->click();
        EXPECT_EQ(prompts.warnings, QStringList{"You must select at least one link to create the group."});
        EXPECT_TRUE(prompts.notices.isEmpty());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        child<QPushButton>(dialog, "btnSelectAll")->click();
        list->item(1)->setCheckState(Qt::Unchecked);
        // A name that is taken is asked about; No keeps the dialog open.
        name->setText("group 1");
        prompts.answers = {false, true};
        child<QPushButton>(dialog, "btnOK")->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        child<QPushButton>(dialog, "btnOK")->click();
        return dialog.result();
    });
    window->commands().runUpdates();
    window->commands()["actCreateGroups"]->trigger();
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(seen, (QStringList{"Group 2", "Page C [x]", "http://127.0.0.1/b [x]", "Page A [x]"}));
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(groups(), "[group 1]\r\nNAME1=Page C\r\nLINK1=http://127.0.0.1/c\r\nNAME2=Page A\r\nLINK2=http://127.0.0.1/a\r\n\r\n");
    EXPECT_EQ(captions(mGroups()).mid(4), QStringList{"group 1"});
}

TEST_F(Groups, AFailedWriteLeavesTheOldFileWholeAndIsTold)
{
    catchProblems();
    const QByteArray before = "[Work]\r\nNAME1=A\r\nLINK1=http://a/\r\n\r\n";
    writeGroups(before);
    start();
    loaded("http://127.0.0.1/" + QString(3000, 'p'), "Long");
    {
        // The disk is full for anything the size of the new file.
        FileSizeLimit limit(1000);
        item(shown(pg().mAddToGroup()), "Work")->trigger();
    }
    EXPECT_EQ(groups(), before);
    EXPECT_TRUE(prompts.notices.isEmpty());
    EXPECT_EQ(QDir(profile.folder()).entryList({"groups*"}, QDir::Files), QStringList{"groups.dat"});
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().contains("groups.dat"));
}

TEST_F(Groups, AFileThatIsNoRegularFileIsLeftAsItIs)
{
    catchProblems();
    ASSERT_EQ(::mkfifo(QFile::encodeName(groupsFile()).constData(), 0600), 0);
    start();
    EXPECT_EQ(captions(mGroups()).size(), 4);
    loaded("http://127.0.0.1/a", "A");
    pg().AddLinkToGroup("A", "http://127.0.0.1/a", "Work");
    EXPECT_TRUE(QFileInfo(groupsFile()).isFile() == false);
    ASSERT_FALSE(problems.isEmpty());
    EXPECT_TRUE(problems.first().contains("groups.dat"));
}

TEST_F(Groups, DamagedLinesAreSkippedToldAndKeptAside)
{
    catchProblems();
    const QByteArray damaged = "no section\r\n[Work]\r\nNAME1=A\r\nLINK1=http://a/\r\ngarbage\r\n";
    writeGroups(damaged);
    start();
    EXPECT_EQ(captions(open(mGroups(), "Work")).mid(2), QStringList{"A"});
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().contains("2 damaged lines"));
    EXPECT_EQ(ReadFileBytes(groupsFile() + ".damaged"), damaged);
}

// ---------------------------------------------------------------------------------------------
// The organizer: each edit as the file before and after.

TEST_F(Groups, TheOrganizerEditsTheFile)
{
    const QByteArray before = "[Work]\r\nNAME1=A\r\nLINK1=http://a/\r\nNAME2=B\r\nLINK2=http://b/\r\nNAME3=C\r\nLINK3=http://c/\r\n\r\n"
                              "[Play]\r\nNAME1=P\r\nLINK1=http://p/\r\n\r\n";
    using Edit = std::function<void(TfrmOrganizeGroups&, ScriptedPrompts&, ScriptedFileDialogs&)>;
    auto pick = [](TfrmOrganizeGroups& d, int group, int link) {
        d.findChild<QListWidget*>("lvGroups")->setCurrentRow(group);
        if (link >= 0)
            d.findChild<QListWidget*>("lvLinks")->setCurrentRow(link);
    };
    auto click = [](TfrmOrganizeGroups& d, const char* name) {
        QPushButton* b = d.findChild<QPushButton*>(name);
        ASSERT_TRUE(b && b->isEnabled()) << name;
        b->click();
    };
    struct Case {
        const char* what;
        Edit edit;
        QByteArray after;
    };
    const Case cases[] = {
        {"rename moves the group to the end",
         [&](TfrmOrganizeGroups& d, ScriptedPrompts&, ScriptedFileDialogs&) {
             pick(d, 0, -1);
             d.findChild<QListWidget*>("lvGroups")->currentItem()->setText("Job");
             // The rename is queued; it has run once what is posted after it has.
             EXPECT_TRUE(waitForPostedWork());
         },
         "[Play]\r\nNAME1=P\r\nLINK1=http://p/\r\n\r\n[Job]\r\nNAME1=A\r\nLINK1=http://a/\r\nNAME2=B\r\nLINK2=http://b/\r\n"
         "NAME3=C\r\nLINK3=http://c/\r\n\r\n"},
        {"a change of case alone is a plain rename",
         [&](TfrmOrganizeGroups& d, ScriptedPrompts&, ScriptedFileDialogs&) {
             pick(d, 1, -1);
             EXPECT_TRUE(d.renameSelected("PLAY"));
         },
         "[Work]\r\nNAME1=A\r\nLINK1=http://a/\r\nNAME2=B\r\nLINK2=http://b/\r\nNAME3=C\r\nLINK3=http://c/\r\n\r\n"
         "[PLAY]\r\nNAME1=P\r\nLINK1=http://p/\r\n\r\n"},
        {"the name of another group is refused",
         [&](TfrmOrganizeGroups& d, ScriptedPrompts& p, ScriptedFileDialogs&) {
             pick(d, 1, -1);
             EXPECT_FALSE(d.renameSelected("work"));
             EXPECT_EQ(p.notices, QStringList{"A group named \"work\" exists already. The group keeps its name \"Play\"."});
         },
         before},
        {"delete a group after Yes",
         [&](TfrmOrganizeGroups& d, ScriptedPrompts& p, ScriptedFileDialogs&) {
             pick(d, 0, -1);
             p.answers = {true};
             click(d, "btnDeleteGroup");
             EXPECT_EQ(p.questions, QStringList{"Are you sure you want to delete the selected group?"});
             EXPECT_EQ(d.findChild<QListWidget*>("lvLinks")->count(), 0);
         },
         "[Play]\r\nNAME1=P\r\nLINK1=http://p/\r\n\r\n"},
        {"No keeps the group",
         [&](TfrmOrganizeGroups& d, ScriptedPrompts& p, ScriptedFileDialogs&) {
             pick(d, 0, -1);
             p.answers = {false};
             click(d, "btnDeleteGroup");
         },
         before},
        {"delete a link in the middle: the later ones move down",
         [&](TfrmOrganizeGroups& d, ScriptedPrompts&, ScriptedFileDialogs&) {
             pick(d, 0, 1);
             click(d, "btnDelete");
             EXPECT_EQ(d.findChild<QListWidget*>("lvLinks")->currentItem()->text(), "C");
         },
         "[Work]\r\nNAME1=A\r\nLINK1=http://a/\r\nNAME2=C\r\nLINK2=http://c/\r\n\r\n[Play]\r\nNAME1=P\r\nLINK1=http://p/\r\n\r\n"},
        {"delete the last link: the one before is selected",
         [&](TfrmOrganizeGroups& d, ScriptedPrompts&, ScriptedFileDialogs&) {
             pick(d, 0, 2);
             click(d, "btnDelete");
             EXPECT_EQ(d.findChild<QListWidget*>("lvLinks")->currentItem()->text(), "B");
             // A group keeps its last link.
             pick(d, 1, 0);
             EXPECT_FALSE(d.findChild<QPushButton*>("btnDelete")->isEnabled());
         },
         "[Work]\r\nNAME1=A\r\nLINK1=http://a/\r\nNAME2=B\r\nLINK2=http://b/\r\n\r\n[Play]\r\nNAME1=P\r\nLINK1=http://p/\r\n\r\n"},
        {"add a link",
         [&](TfrmOrganizeGroups& d, ScriptedPrompts&, ScriptedFileDialogs&) {
             pick(d, 1, -1);
             EXPECT_FALSE(d.findChild<QPushButton*>("btnAdd")->isEnabled());
             d.findChild<QComboBox*>("edtNewLink")->setEditText("http://new/");
             click(d, "btnAdd");
         },
         "[Work]\r\nNAME1=A\r\nLINK1=http://a/\r\nNAME2=B\r\nLINK2=http://b/\r\nNAME3=C\r\nLINK3=http://c/\r\n\r\n"
         "[Play]\r\nNAME1=P\r\nLINK1=http://p/\r\nNAME2=http://new/\r\nLINK2=http://new/\r\n\r\n"},
        {"edit a link",
         [&](TfrmOrganizeGroups& d, ScriptedPrompts&, ScriptedFileDialogs& dialogs) {
             pick(d, 0, 1);
             dialogs.textAnswers = {"Bee", "http://bee/"};
             click(d, "btnEdit");
         },
         "[Work]\r\nNAME1=A\r\nLINK1=http://a/\r\nNAME2=Bee\r\nLINK2=http://bee/\r\nNAME3=C\r\nLINK3=http://c/\r\n\r\n"
         "[Play]\r\nNAME1=P\r\nLINK1=http://p/\r\n\r\n"},
        {"move a group down",
         [&](TfrmOrganizeGroups& d, ScriptedPrompts&, ScriptedFileDialogs&) {
             pick(d, 0, -1);
             click(d, "btnGroupDown");
             EXPECT_FALSE(d.findChild<QPushButton*>("btnGroupDown")->isEnabled());
         },
         "[Play]\r\nNAME1=P\r\nLINK1=http://p/\r\n\r\n"
         "[Work]\r\nNAME1=A\r\nLINK1=http://a/\r\nNAME2=B\r\nLINK2=http://b/\r\nNAME3=C\r\nLINK3=http://c/\r\n\r\n"},
        {"move a link up",
         [&](TfrmOrganizeGroups& d, ScriptedPrompts&, ScriptedFileDialogs&) {
             pick(d, 0, 2);
             click(d, "btnLinkUp");
             EXPECT_EQ(d.findChild<QListWidget*>("lvLinks")->currentRow(), 1);
         },
         "[Work]\r\nNAME1=A\r\nLINK1=http://a/\r\nNAME2=C\r\nLINK2=http://c/\r\nNAME3=B\r\nLINK3=http://b/\r\n\r\n"
         "[Play]\r\nNAME1=P\r\nLINK1=http://p/\r\n\r\n"},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeGroups(before);
        prompts.notices.clear();
        prompts.questions.clear();
        pg().setDialogRunner([&](QDialog& dialog) {
            auto* organizer = qobject_cast<TfrmOrganizeGroups*>(&dialog);
            EXPECT_NE(organizer, nullptr);
            if (organizer)
                c.edit(*organizer, prompts, dialogs);
            return int(QDialog::Accepted);
        });
        window->commands()["actOrganizeGroups"]->trigger();
        EXPECT_EQ(groups(), c.after);
    }
}

// ---------------------------------------------------------------------------------------------
// Import

TEST_F(Groups, ImportedFilesBecomeGroupsNamedAfterThem)
{
    catchProblems();
    const QString folder = profile.root() + "/";
    WriteFileBytes(folder + "News.zgp", "[ignored name]\r\nDaily=http://daily/\r\nblank2=http://b/\r\n[Second]\r\nX=http://x/\r\n");
    WriteFileBytes(folder + "Empty.ZGP", "no section at all\r\n");
    WriteFileBytes(folder + "Bad.zgp", QByteArray("[G]\r\n\x01\x02\r\nOk=http://ok/\r\n"));
    start();
    dialogs.openAnswers = {{folder + "News.zgp", folder + "Empty.ZGP", folder + "News.zgp", folder + "Bad.zgp",
                            folder + "Missing.zgp"}};
    window->commands()["actImportGroups"]->trigger();
    EXPECT_EQ(groups(), "[News]\r\nNAME1=Daily\r\nLINK1=http://daily/\r\nNAME2=http://b/\r\nLINK2=http://b/\r\n\r\n"
                        "[News (1)]\r\nNAME1=Daily\r\nLINK1=http://daily/\r\nNAME2=http://b/\r\nLINK2=http://b/\r\n\r\n"
                        "[Bad]\r\nNAME1=Ok\r\nLINK1=http://ok/\r\n\r\n");
    EXPECT_EQ(captions(mGroups()).mid(4), (QStringList{"News", "News (1)", "Bad"}));
    ASSERT_EQ(problems.size(), 3) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems.at(0).contains("holds no group"));
    EXPECT_TRUE(problems.at(1).contains("1 lines of"));
    EXPECT_TRUE(problems.at(2).contains("Missing.zgp"));

    // Cancelled: nothing changes.
    window->commands()["actImportGroups"]->trigger();
    EXPECT_EQ(captions(mGroups()).size(), 7);
}
