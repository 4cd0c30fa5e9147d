// The HTML editors: found from the desktop's MIME database in the test's own home folder, and
// started with an argument list on the page's file or a saved copy of it.
#include "options/HtmlEditors.h"

#include "app/CommandTable.h"
#include "mainwindow/MenuBar.h"
#include "pages/TfrmPage.h"
#include "options/PageCopies.h"
#include "platform/DesktopEntries.h"
#include "support/MainWindowFixture.h"
#include "support/TestDesktop.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

namespace {

// Defaults first, then added associations, then every other entry for the type in id order; a
// user's entry hides the system's of the same id; browsers, deleted and hidden entries, entries
// whose program is missing and a removed association are left out.
TEST(HtmlEditorsFound, FromTheMimeDatabaseOfTheHome)
{
    TestDesktop d;
    d.program("zed-edit");
    d.program("alpha-edit");
    d.program("user-edit");
    const QString quoted = d.program("quoted edit");
    d.program("removed-edit");
    d.program("some-browser");
    WriteTestFile(d.userApps() + "zed.desktop", HtmlAppEntry("Zed", "zed-edit %U"));
    WriteTestFile(d.userApps() + "alpha.desktop", HtmlAppEntry("Alpha", "alpha-edit --new-window %f", "Name[de]=Alpha DE\n"));
    WriteTestFile(d.userApps() + "vendor/shared.desktop", HtmlAppEntry("User's Shared", "user-edit %f"));
    WriteTestFile(d.systemApps() + "vendor/shared.desktop", HtmlAppEntry("System's Shared", "user-edit %f"));
    WriteTestFile(d.systemApps() + "quoted.desktop", HtmlAppEntry("Quoted", "\"" + quoted.toUtf8() + "\" %u"));
    WriteTestFile(d.systemApps() + "removed.desktop", HtmlAppEntry("Removed", "removed-edit %f"));
    WriteTestFile(d.systemApps() + "browser.desktop",
              HtmlAppEntry("Browser", "some-browser %u", "Categories=Network;WebBrowser;\n"));
    WriteTestFile(d.systemApps() + "deleted.desktop", HtmlAppEntry("Deleted", "alpha-edit %f", "Hidden=true\n"));
    WriteTestFile(d.systemApps() + "nodisplay.desktop", HtmlAppEntry("Hidden", "alpha-edit %f", "NoDisplay=true\n"));
    WriteTestFile(d.systemApps() + "missing.desktop", HtmlAppEntry("Missing", "not-installed-edit %f"));
    WriteTestFile(d.systemApps() + "tryexec.desktop", HtmlAppEntry("TryExec", "alpha-edit %f", "TryExec=not-installed\n"));
    WriteTestFile(d.systemApps() + "plain.desktop",
              "[Desktop Entry]\nType=Application\nName=Plain only\nExec=alpha-edit %f\nMimeType=text/plain;\n");
    WriteTestFile(d.systemApps() + "broken.desktop", HtmlAppEntry("Broken", "\"alpha-edit %f"));
    // The user's default, the desktop's own list adding one, and a removal.
    WriteTestFile(d.userConfig() + "test-mimeapps.list", "[Added Associations]\ntext/html=added.desktop;\n");
    WriteTestFile(d.userApps() + "added.desktop",
              "[Desktop Entry]\nType=Application\nName=Added\nExec=alpha-edit\nMimeType=text/plain;\n");
    WriteTestFile(d.userConfig() + "mimeapps.list",
              "[Default Applications]\r\ntext/html=zed.desktop;missing-id.desktop\r\n"
              "[Removed Associations]\r\ntext/html=removed.desktop;\r\n");

    const QList<DesktopEntry> programs =
        ApplicationsForMimeType(XdgFolders::fromEnvironment(QDir::homePath()), "text/html", {"de_DE", "de"});
    const QList<HtmlEditor> editors = EditorsFromEntries(programs, FindProgram);
    QStringList captions;
    QStringList executables;
    for (const HtmlEditor& e : editors) {
        captions << e.caption;
        executables << e.program;
    }
    EXPECT_EQ(captions, (QStringList{"Zed", "Added", "Alpha DE", "User's Shared", "Quoted"}));
    EXPECT_EQ(executables, (QStringList{d.dir.path() + "/bin/zed-edit", d.dir.path() + "/bin/alpha-edit",
                                        d.dir.path() + "/bin/alpha-edit", d.dir.path() + "/bin/user-edit", quoted}));
    EXPECT_EQ(editors.at(3).entry.id, "vendor-shared.desktop");
}

TEST(HtmlEditorsFound, NoneWithoutAMimeDatabase)
{
    TestDesktop d;
    EXPECT_TRUE(ApplicationsForMimeType(XdgFolders::fromEnvironment(QDir::homePath()), "text/html").isEmpty());
}

// The Exec line's quoting and field codes, for one file, as the program's argument list.
TEST(HtmlEditorArguments, ExecLinesBecomeArgumentLists)
{
    DesktopEntry e;
    e.name = "Ed & Co";
    e.icon = "ed-icon";
    e.path = "/usr/share/applications/ed.desktop";
    const QString file = "/tmp/pages/-rf x\"y&z.htm";
    const QString url = "file:///tmp/pages/-rf%20x%22y&z.htm";
    const struct {
        const char* exec;
        QStringList args;  // empty: the line is refused
    } cases[] = {
        {"ed %f", {"ed", file}},
        {"ed %F", {"ed", file}},
        {"ed %u", {"ed", url}},
        {"ed %U --", {"ed", url, "--"}},
        {"ed", {"ed", file}},
        {"ed --open", {"ed", "--open", file}},
        {"ed --file=%f", {"ed", "--file=" + file}},
        {"ed %i %c %k %f", {"ed", "--icon", "ed-icon", "Ed & Co", "/usr/share/applications/ed.desktop", file}},
        {"ed 100%% %f", {"ed", "100%", file}},
        {"ed %d %D %n %N %v %m %f", {"ed", file}},
        {"\"/opt/my ed/ed\" \"two words\" %f", {"/opt/my ed/ed", "two words", file}},
        {"ed \"a \\\"quoted\\\" \\$HOME \\`x\\` \\\\\" %f", {"ed", "a \"quoted\" $HOME `x` \\", file}},
        {"ed  \t %f  ", {"ed", file}},
        {"ed \"unclosed %f", {}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        const std::optional<QStringList> split = SplitExecLine(QString::fromUtf8(c.exec));
        if (c.args.isEmpty()) {
            EXPECT_FALSE(split.has_value());
            continue;
        }
        ASSERT_TRUE(split.has_value());
        EXPECT_EQ(ExecArguments(*split, e, file), c.args);
    }
}

TEST(HtmlEditorArguments, DesktopEntryValuesAreUnescapedOnce)
{
    const std::optional<DesktopEntry> e = ParseDesktopEntry(
        "# comment\n[Other]\nName=Not this\n[Desktop Entry]\nName=First\\sname\nName=Second\nExec=ed \"a\\\\\\\\b\" %f\n"
        "MimeType=text/html;a\\;b;;c\\\\;\\t d \\s;\nCategories=Development;TextEditor\n[Desktop Action New]\nName=Action\n");
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->name, "First name");
    EXPECT_EQ(e->mimeTypes, (QStringList{"text/html", "a;b", "c\\", "d"}));
    EXPECT_EQ(e->categories, (QStringList{"Development", "TextEditor"}));
    EXPECT_EQ(SplitExecLine(e->exec), (QStringList{"ed", "a\\b", "%f"}));
    EXPECT_FALSE(ParseDesktopEntry("[Desktop Action New]\nName=x\n").has_value());
}

TEST(EditCopyPath, TitleCutToEightSafeCharactersWithTheFirstFreeSuffix)
{
    const QString folder = "/copies";
    const struct {
        const char* title;
        QStringList existing;
        const char* path;
    } cases[] = {
        {"Example Domain", {}, "/copies/Example-.htm"},
        {"a/b:c*d?e\"f<g>h|i", {}, "/copies/a-b-c-d-.htm"},
        {"http://x", {"/copies/http---x.htm"}, "/copies/http---x[1].htm"},
        {"Same", {"/copies/Same.htm", "/copies/Same[1].htm"}, "/copies/Same[2].htm"},
        {"-rf", {}, "/copies/-rf.htm"},
        {"Grüße aus", {}, "/copies/Grüße-au.htm"},
        {"", {}, "/copies/page.htm"},
        {"..", {}, "/copies/page.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const QStringList existing = c.existing;
        EXPECT_EQ(EditCopyPath(folder, QString::fromUtf8(c.title), [&](const QString& p) { return existing.contains(p); }),
                  QString::fromUtf8(c.path));
    }
}

// Opening the page in an editor through the main window's editors menu.
class EditPage : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        desktop = std::make_unique<TestDesktop>();
        editor = desktop->program("page-editor");
        WriteTestFile(desktop->userApps() + "page-editor.desktop", HtmlAppEntry("Page Editor", "page-editor --edit %f"));
        shell.installed = {editor};
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
        start();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        desktop.reset();
    }
    QAction* editorItem() const
    {
        QMenu* menu = window->tbtMainMenu()->menu("mEditors");
        return menu && !menu->actions().isEmpty() ? menu->actions().first() : nullptr;
    }
    ScriptedEngine* openPage(const QString& address, const QString& title, const QString& html)
    {
        window->pages().OpenText(address);
        auto* engine = static_cast<ScriptedEngine*>(window->pages().activePage()->WB());
        engine->scriptAnswer = [html](const QString&) { return QVariant(html); };
        engine->simulateLoad(address, title);
        return engine;
    }
    // Edits the active page and waits for the editor to start; the file it was given.
    QString edit()
    {
        QSignalSpy started(&window->htmlEditors(), &HtmlEditors::editorStarted);
        editorItem()->trigger();
        if (started.isEmpty() && !started.wait(kWaitMs))
            return QString();
        return started.first().first().toString();
    }
    static constexpr int kWaitMs = 10000;

    std::unique_ptr<TestDesktop> desktop;
    QString editor;
};

TEST_F(EditPage, WebPagesAreSavedAndTheirCopiesHandedToTheEditorAsOneArgument)
{
    ASSERT_TRUE(editorItem());
    EXPECT_EQ(editorItem()->text(), "Page Editor");
    window->commands().runUpdates();
    EXPECT_TRUE(window->commands()["actEditors"]->isEnabled());

    const struct {
        const char* title;
        const char* name;  // of the copy
    } cases[] = {
        {"Plain", "Plain.htm"},
        {"a b c d e f", "a-b-c-d-.htm"},
        {"\"q\" & 'r'", "-q--&-'r.htm"},
        {"Ünïcødé ページ", "Ünïcødé-.htm"},
        {"-rf --x", "-rf---x.htm"},
        {"-rf --x", "-rf---x[1].htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell.runs.clear();
        const QString html = "<html><body>" + QString::fromUtf8(c.title) + "</body></html>";
        openPage("http://127.0.0.1/page", QString::fromUtf8(c.title), html);
        const QString path = edit();
        ASSERT_FALSE(path.isEmpty());
        EXPECT_EQ(QFileInfo(path).fileName(), QString::fromUtf8(c.name));
        EXPECT_TRUE(QFileInfo(path).isAbsolute());
        EXPECT_EQ(shell.runs, (QList<QStringList>{{editor, "--edit", path}}));
        QFile copy(path);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(copy.readAll()), html);
    }
    // The copies are in a folder of their own that only this user can enter.
    const QFileInfo folder(QFileInfo(shell.runs.first().last()).path());
    EXPECT_EQ(folder.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther | QFile::WriteGroup),
              QFile::Permissions());
}

TEST_F(EditPage, ALocalPageIsHandedOverByItsOwnPath)
{
    const QString file = desktop->dir.path() + "/my pages/a & b.html";
    WriteTestFile(file, "<html></html>");
    ScriptedEngine* engine = openPage(QUrl::fromLocalFile(file).toString(), "Local", "<html>changed</html>");
    EXPECT_EQ(edit(), file);
    EXPECT_EQ(shell.runs, (QList<QStringList>{{editor, "--edit", file}}));
    EXPECT_TRUE(engine->scripts.isEmpty()) << "no copy is made";
}

TEST_F(EditPage, APageStillLoadingIsSavedOnceItHasLoaded)
{
    ScriptedEngine* engine = openPage("http://127.0.0.1/slow", "Slow", "<html>done</html>");
    engine->isBusy = true;
    QSignalSpy started(&window->htmlEditors(), &HtmlEditors::editorStarted);
    editorItem()->trigger();
    // A later event from the event loop: nothing was saved meanwhile.
    QTest::qWait(0);
    letPendingWorkRun();
    EXPECT_TRUE(engine->scripts.isEmpty());
    EXPECT_TRUE(shell.runs.isEmpty());
    engine->isBusy = false;
    engine->emitDocumentComplete();
    ASSERT_TRUE(started.wait(kWaitMs));
    EXPECT_EQ(QFileInfo(started.first().first().toString()).fileName(), "Slow.htm");
}

TEST_F(EditPage, ACopyThatCannotBeMadeIsToldAndStartsNothing)
{
    openPage("http://127.0.0.1/gone", "Gone", QString());
    static_cast<ScriptedEngine*>(window->pages().activePage()->WB())->scriptAnswer = [](const QString&) {
        return QVariant();  // the page went before its markup came back
    };
    editorItem()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !prompts.notices.isEmpty(); }, kWaitMs));
    EXPECT_EQ(prompts.notices.last(), "The page could not be saved for the HTML editor.");
    EXPECT_TRUE(shell.runs.isEmpty());
}

TEST_F(EditPage, SourceOpensTheEnginesSourceViewInANewPage)
{
    window->commands().runUpdates();
    EXPECT_FALSE(window->commands()["actSource"]->isEnabled());
    openPage("http://127.0.0.1/a?b=1", "A", "<html></html>");
    window->commands().runUpdates();
    ASSERT_TRUE(window->commands()["actSource"]->isEnabled());
    window->commands()["actSource"]->trigger();
    ASSERT_EQ(window->pages().pageCount(), 2);
    EXPECT_EQ(static_cast<ScriptedEngine*>(window->pages().activePage()->WB())->lastNavigated,
              "view-source:http://127.0.0.1/a?b=1");
}

TEST(EditorsMenu, EmptyWithoutEditorsAndTheButtonDisabled)
{
    TestDesktop d;
    QWidget owner;
    CommandTable commands(&owner);
    const CommandRow rows[] = {{"actEditors", "HTML Editor", "", "", "", 0, 0, false},
                               {"actSource", "Source", "", "", "", 0, 0, false}};
    commands.add(rows);
    QMenu menu;
    HtmlEditors::Services services;
    services.commands = &commands;
    services.menu = &menu;
    HtmlEditors editors(services);
    editors.registerCommands();
    editors.BuildEditorsMenu();
    commands.runUpdates();
    EXPECT_TRUE(menu.actions().isEmpty());
    EXPECT_FALSE(commands["actEditors"]->isEnabled());
}

}  // namespace
