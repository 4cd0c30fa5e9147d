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
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Sets the time a file or folder was last changed (not following a link).
bool SetModified(const QString& path, const QDateTime& when)
{
    const qint64 ms = when.toMSecsSinceEpoch();
    // utimensat takes the access time first and the modification time second, and both get the
    // same value here. Fractions of a second are dropped, so 1999 ms becomes 1 s, which is
    // harmless for tests that work in hours and days.
    const timespec times[2] = {{static_cast<time_t>(ms / 1000), 0}, {static_cast<time_t>(ms / 1000), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// Defaults first, then added associations, then every other entry for the type in id order; a
// user's entry hides the system's of the same id; browsers, deleted and hidden entries, entries
// whose program is missing and a removed association are left out.
TEST(HtmlEditorsFound, FromTheMimeDatabaseOfTheHome)
{
    TestDesktop d;
    d.program("zed-edit");
    d.program("alpha-edit");
    d.program("user-edit");
    // The space in the program's name means its path has to stand in quotes in the Exec line,
    // which the Quoted entry below relies on.
    const QString quoted = d.program("quoted edit");
    d.program("removed-edit");
    d.program("some-browser");
    // This entry sorts last by file name but is the default in mimeapps.list, so finding it first
    // proves that defaults outrank the id order.
    WriteTestFile(d.userApps() + "zed.desktop", HtmlAppEntry("Zed", "zed-edit %U"));
    WriteTestFile(d.userApps() + "alpha.desktop", HtmlAppEntry("Alpha", "alpha-edit --new-window %f", "Name[de]=Alpha DE\n"));
    // A subfolder becomes part of the id, with a dash for the slash, so this file and the next
    // share the id vendor-shared.desktop. Both start the same program, which leaves the caption to
    // tell which of them was taken.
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
    // The quote is never closed, so the Exec line cannot be split into arguments and the entry
    // yields no editor.
    WriteTestFile(d.systemApps() + "broken.desktop", HtmlAppEntry("Broken", "\"alpha-edit %f"));
    // The user's default, the desktop's own list adding one, and a removal.
    WriteTestFile(d.userConfig() + "test-mimeapps.list", "[Added Associations]\ntext/html=added.desktop;\n");
    // The entry names only text/plain, so the added association above is its one way into the list
    // for text/html. Its Exec line has no field code, which does not keep it out.
    WriteTestFile(d.userApps() + "added.desktop",
              "[Desktop Entry]\nType=Application\nName=Added\nExec=alpha-edit\nMimeType=text/plain;\n");
    // The second default names an entry that does not exist and must be skipped without disturbing
    // the first. The CRLF line ends check that a carriage return does not end up in a key or an
    // id.
    WriteTestFile(d.userConfig() + "mimeapps.list",
              "[Default Applications]\r\ntext/html=zed.desktop;missing-id.desktop\r\n"
              "[Removed Associations]\r\ntext/html=removed.desktop;\r\n");

    // The languages go from specific to general: Alpha has no Name[de_DE], so its Name[de] is
    // taken, while entries without a translation keep their plain Name.
    const QList<DesktopEntry> programs =
        ApplicationsForMimeType(XdgFolders::FromHome(QDir::homePath()), "text/html", {"de_DE", "de"});
    const QList<HtmlEditor> editors = EditorsFromEntries(programs, FindProgram);
    QStringList captions;
    QStringList executables;
    for (const HtmlEditor& e : editors) {
        captions << e.caption;
        executables << e.program;
    }
    // Zed is the default and Added the added association. The user's remaining entries come next
    // and the system's last, which is why Quoted follows User's Shared although quoted.desktop
    // sorts before vendor-shared.desktop. Added and Alpha DE start the same program and both stay,
    // so entries are not merged by program.
    EXPECT_EQ(captions, (QStringList{"Zed", "Added", "Alpha DE", "User's Shared", "Quoted"}));
    EXPECT_EQ(executables, (QStringList{d.dir.path() + "/bin/zed-edit", d.dir.path() + "/bin/alpha-edit",
                                        d.dir.path() + "/bin/alpha-edit", d.dir.path() + "/bin/user-edit", quoted}));
    EXPECT_EQ(editors.at(3).entry.id, "vendor-shared.desktop");
}

TEST(HtmlEditorsFound, NoneWithoutAMimeDatabase)
{
    TestDesktop d;
    // With no entries written, the lookup gives an empty list. The languages are left out, so this
    // call also uses their default.
    EXPECT_TRUE(ApplicationsForMimeType(XdgFolders::FromHome(QDir::homePath()), "text/html").isEmpty());
}

// The Exec line's quoting and field codes, for one file, as the program's argument list.
TEST(HtmlEditorArguments, ExecLinesBecomeArgumentLists)
{
    DesktopEntry e;
    e.name = "Ed & Co";
    e.icon = "ed-icon";
    e.path = "/usr/share/applications/ed.desktop";
    const QString file = "/tmp/pages/-rf x\"y&z.htm";
    // The same path as a URL: the space becomes %20 and the quote %22, while the ampersand stays
    // as it is.
    const QString url = "file:///tmp/pages/-rf%20x%22y&z.htm";
    // The field codes are replaced within an argument, so "--file=%f" stays one argument, while %i
    // becomes two, "--icon" and the icon's name. A line without a file code gets the file
    // appended, %% gives a single percent sign, and codes such as %d and %v vanish without leaving
    // an empty argument. Inside quotes a backslash keeps the next quote, dollar sign, backtick or
    // backslash as a plain character.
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
        // The line is split while the field codes are still in it, and they are filled in
        // afterwards. A file name with spaces or quotes is therefore never split or unquoted
        // itself.
        const std::optional<QStringList> split = SplitExecLine(QString::fromUtf8(c.exec));
        if (c.args.isEmpty()) {
            EXPECT_FALSE(split.has_value());
            continue;
        }
        // This has to stop the test on failure, because the next line reads the optional's value.
        ASSERT_TRUE(split.has_value());
        EXPECT_EQ(ExecArguments(*split, e, file), c.args);
    }
}

TEST(HtmlEditorArguments, DesktopEntryValuesAreUnescapedOnce)
{
    // The text passes through the C++ literal first, so the parser sees "First\sname" and four
    // backslashes between a and b in the Exec line.
    const std::optional<DesktopEntry> e = ParseDesktopEntry(
        "# comment\n[Other]\nName=Not this\n[Desktop Entry]\nName=First\\sname\nName=Second\nExec=ed \"a\\\\\\\\b\" %f\n"
        "MimeType=text/html;a\\;b;;c\\\\;\\t d \\s;\nCategories=Development;TextEditor\n[Desktop Action New]\nName=Action\n");
    ASSERT_TRUE(e.has_value());
    // The first Name in the [Desktop Entry] group wins over the second, and names in the groups
    // before and after it do not count. The \s has become a space.
    EXPECT_EQ(e->name, "First name");
    // An escaped semicolon belongs to the value, so "a\;b" is one item. The empty item between two
    // semicolons is dropped, "c\\" ends in one backslash and its semicolon still separates, and
    // the last item loses the tab and spaces around "d" after unescaping.
    EXPECT_EQ(e->mimeTypes, (QStringList{"text/html", "a;b", "c\\", "d"}));
    EXPECT_EQ(e->categories, (QStringList{"Development", "TextEditor"}));
    // Two layers are undone one after the other: reading the value turns four backslashes into
    // two, and the quoting rules of the Exec line turn those two into one. The field code is still
    // unexpanded at this point.
    EXPECT_EQ(SplitExecLine(e->exec), (QStringList{"ed", "a\\b", "%f"}));
    // A text without a [Desktop Entry] group gives no entry at all, even though it holds a Name.
    EXPECT_FALSE(ParseDesktopEntry("[Desktop Action New]\nName=x\n").has_value());
}

TEST(EditCopyPath, TitleCutToEightSafeCharactersWithTheFirstFreeSuffix)
{
    const QString folder = "/copies";
    // Unsafe characters and spaces each become a dash and the first eight characters are kept, so
    // "Example Domain" gives "Example-". The cut counts characters, not UTF-8 bytes: "Grüße aus"
    // keeps "Grüße-au". An empty title and ".." both fall back to "page". The suffix comes after
    // the cut and counts up from [1] until a name is free.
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
        // The check for existing files is passed in, so the search for a free name can be tested
        // without touching the disk.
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
        // Without a home page the window starts with no page open, so a test's first openPage
        // makes the first page. The source view test depends on this for its page count.
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
        // The program, its desktop entry and the settings are all in place before the window
        // starts.
        start();
    }
    void TearDown() override
    {
        // The window's copies folder lies inside the test desktop's folder, so the fixture is
        // taken down before that folder goes.
        MainWindowFixture::TearDown();
        desktop.reset();
    }
    // Gives the first entry of the editors menu, or null when the menu is missing or empty.
    // Callers that trigger it need an editor in the menu.
    QAction* editorItem() const
    {
        QMenu* menu = window->tbtMainMenu()->menu("mEditors");
        return menu && !menu->actions().isEmpty() ? menu->actions().first() : nullptr;
    }
    ScriptedEngine* openPage(const QString& address, const QString& title, const QString& html)
    {
        window->pages().OpenText(address);
        // The cast holds because the fixture gives its pages scripted engines.
        auto* engine = static_cast<ScriptedEngine*>(window->pages().activePage()->WB());
        // The markup is captured by value since the engine keeps the function after this call
        // returns. Whatever script is run, the answer is the whole markup.
        engine->scriptAnswer = [html](const QString&) { return QVariant(html); };
        engine->simulateLoad(address, title);
        return engine;
    }
    // Edits the active page and waits for the editor to start; the file it was given.
    QString edit()
    {
        // The spy has to exist before the trigger, or a signal sent at once would be missed.
        QSignalSpy started(&window->htmlEditors(), &HtmlEditors::editorStarted);
        editorItem()->trigger();
        // The count is checked first because wait() only notices signals that arrive after it is
        // called. On a timeout the caller gets an empty string.
        if (started.isEmpty() && !started.wait(kWaitMs))
            return QString();
        return started.first().first().toString();
    }
    // An upper limit in milliseconds; the waits end as soon as the awaited event arrives.
    static constexpr int kWaitMs = 10000;

    std::unique_ptr<TestDesktop> desktop;
    QString editor;
};

TEST_F(EditPage, WebPagesAreSavedAndTheirCopiesHandedToTheEditorAsOneArgument)
{
    ASSERT_TRUE(editorItem());
    EXPECT_EQ(editorItem()->text(), "Page Editor");
    // The enabled state is refreshed by the update run, so it is read only after one.
    window->commands().runUpdates();
    EXPECT_TRUE(window->commands()["actEditors"]->isEnabled());

    // The last two cases share a title: the first copy still exists when the second is made, which
    // gives the suffix [1], so their order matters. The ampersand and the apostrophe are kept in a
    // name, while double quotes and spaces become dashes.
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
        // Each case must see its own start only, as the list is compared as a whole below.
        shell.runs.clear();
        const QString html = "<html><body>" + QString::fromUtf8(c.title) + "</body></html>";
        openPage("http://127.0.0.1/page", QString::fromUtf8(c.title), html);
        const QString path = edit();
        ASSERT_FALSE(path.isEmpty());
        EXPECT_EQ(QFileInfo(path).fileName(), QString::fromUtf8(c.name));
        EXPECT_TRUE(QFileInfo(path).isAbsolute());
        // Exactly one program was started, with the path as a single argument whatever characters
        // the title brought into it.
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
    // The space and the ampersand are there because the page's address is a URL with the space
    // encoded, while the editor must get the plain path.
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
    // Set after openPage, which simulates a finished load, so the page counts as loading again
    // when the editor is asked for.
    engine->isBusy = true;
    // The edit() helper is not used here because it would wait for a start that must not happen
    // yet.
    QSignalSpy started(&window->htmlEditors(), &HtmlEditors::editorStarted);
    editorItem()->trigger();
    // A later event from the event loop: nothing was saved meanwhile.
    QTest::qWait(0);
    letPendingWorkRun();
    EXPECT_TRUE(engine->scripts.isEmpty());
    EXPECT_TRUE(shell.runs.isEmpty());
    // The busy state is cleared before the event, so the page already reads as loaded when the
    // event is handled.
    engine->isBusy = false;
    engine->emitDocumentComplete();
    ASSERT_TRUE(started.wait(kWaitMs));
    EXPECT_EQ(QFileInfo(started.first().first().toString()).fileName(), "Slow.htm");
}

TEST_F(EditPage, ACopyThatCannotBeMadeIsToldAndStartsNothing)
{
    openPage("http://127.0.0.1/gone", "Gone", QString());
    // The answer set by openPage is a string even when empty, so it is replaced by an invalid
    // value, which stands for no answer at all.
    static_cast<ScriptedEngine*>(window->pages().activePage()->WB())->scriptAnswer = [](const QString&) {
        return QVariant();  // the page went before its markup came back
    };
    editorItem()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !prompts.notices.isEmpty(); }, kWaitMs));
    EXPECT_EQ(prompts.notices.last(), "The page could not be saved for the HTML editor.");
    EXPECT_TRUE(shell.runs.isEmpty());
}

// A copy waits for its page a bounded time, for the editor and for mail alike: a page that never
// finishes loading is told once the wait is over and starts nothing, even when it loads later; a
// page closed while its copy waits cancels the copy without a word.
TEST_F(EditPage, ACopyWaitsABoundedTimeForItsPageAndAClosedPageCancelsIt)
{
    shell.installed << "xdg-email";
    // The notices below say "1 seconds" for this wait of 300 ms: the time is rounded up to whole
    // seconds, so a short wait is not told as 0.
    window->pageCopies().setLoadWaitMs(300);
    const struct {
        const char* what;
        std::function<void()> ask;
        const char* notice;
    } cases[] = {
        {"editor", [this] { editorItem()->trigger(); },
         "The page did not finish loading within 1 seconds, so it could not be saved for the HTML editor."},
        {"mail", [this] { window->commands().runUpdates(); window->commands()["actSendPage"]->trigger(); },
         "The page did not finish loading within 1 seconds, so it could not be saved to send it by mail."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each request is tried on a page that stays open without loading and then on one that is
        // closed while its copy waits.
        for (const bool closed : {false, true}) {
            SCOPED_TRACE(closed ? "closed" : "never loads");
            shell.runs.clear();
            prompts.notices.clear();
            ScriptedEngine* engine = openPage("http://127.0.0.1/slow", "Slow", "<html>late</html>");
            engine->isBusy = true;
            c.ask();
            if (closed) {
                window->pages().postClose(window->pages().activePage());
                // Lets the posted close take effect before the waiting begins.
                letPendingWorkRun();
                // Twice the load wait, so a copy that had not been cancelled would have shown its
                // notice by now.
                QTest::qWait(600);
                EXPECT_TRUE(prompts.notices.isEmpty());
            } else {
                ASSERT_TRUE(QTest::qWaitFor([this] { return !prompts.notices.isEmpty(); }, kWaitMs));
                EXPECT_EQ(prompts.notices, QStringList{QString::fromLatin1(c.notice)});
                // The page finishing after the wait starts nothing.
                engine->isBusy = false;
                engine->emitDocumentComplete();
                // A copy wrongly started by the late event gets a moment to show itself before the
                // checks.
                QTest::qWait(50);
                EXPECT_TRUE(engine->scripts.isEmpty());
                EXPECT_EQ(prompts.notices.size(), 1);
            }
            EXPECT_TRUE(shell.runs.isEmpty());
        }
    }
}

// The copies' folder is this run's: it goes when the program ends normally, copies waiting then
// are dropped without a word, and the next start removes the folders of earlier runs that have
// not changed for a day, leaving a newer one alone.
TEST_F(EditPage, TheCopiesFolderGoesAtExitAndEarlierRunsFoldersAtTheNextStart)
{
    openPage("http://127.0.0.1/a", "A", "<html>a</html>");
    const QString copy = edit();
    ASSERT_FALSE(copy.isEmpty());
    const QString folder = QFileInfo(copy).path();
    // The copies folder is made directly in the test desktop's folder, so the older folders placed
    // there below are where the next start looks.
    EXPECT_EQ(QFileInfo(folder).path(), desktop->dir.path());
    EXPECT_TRUE(IsPageCopiesFolderName(QFileInfo(folder).fileName())) << folder.toStdString();

    const QString stale = desktop->dir.path() + "/orvex-pages-Old123";
    const QString recent = desktop->dir.path() + "/orvex-pages-New123";
    WriteTestFile(stale + "/Old.htm", "<html></html>");
    WriteTestFile(recent + "/New.htm", "<html></html>");
    // The times are set after the files are written, because creating a file in a folder changes
    // that folder's time. Two days and one hour lie on either side of the one day limit.
    ASSERT_TRUE(SetModified(stale, QDateTime::currentDateTime().addDays(-2)));
    ASSERT_TRUE(SetModified(recent, QDateTime::currentDateTime().addSecs(-3600)));

    // Short enough that the pause of 400 ms after closing outlasts it, so a copy still waiting
    // would have produced its notice.
    window->pageCopies().setLoadWaitMs(200);
    openPage("http://127.0.0.1/slow", "Slow", "<html></html>");
    static_cast<ScriptedEngine*>(window->pages().activePage()->WB())->isBusy = true;
    editorItem()->trigger();
    WriteSetting("ActionWhenExit", "2");  // closes without asking about the pages
    ASSERT_TRUE(window->close());
    EXPECT_FALSE(QFileInfo::exists(folder));
    QTest::qWait(400);
    EXPECT_TRUE(prompts.notices.isEmpty());
    // The first run is ended completely before start() begins the second one, which does the
    // clearing.
    window.reset();
    CloseSettings();

    start();
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(recent + "/New.htm"));
}

TEST(StaleCopyFolders, OnlyUnusedFoldersOfTheProgramsOwnNameGo)
{
    QTemporaryDir tmp;
    const QString root = tmp.path();
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    const QString outside = root + "/elsewhere/kept.txt";
    WriteTestFile(outside, "kept");
    // Makes a folder with one page in it, so that removing it means removing its contents too, and
    // returns its path.
    const auto folder = [&](const QString& name) {
        WriteTestFile(root + "/" + name + "/page.htm", "<html></html>");
        return root + "/" + name;
    };
    // The name must be the exact lower case prefix followed by six letters or digits: "aB3dE" has
    // five and "aB3dE9x" seven, so both stay. The last three names fit the pattern and stay for
    // other reasons.
    const struct {
        const char* name;
        bool removed;
    } cases[] = {
        {"orvex-pages-aB3dE9", true},
        {"orvex-pages-with-link", false},  // not the program's name pattern
        {"orvex-pages-aB3dE", false},
        {"orvex-pages-aB3dE9x", false},
        {"Orvex-pages-aB3dE9", false},
        {"other-pages-aB3dE9", false},
        {"orvex-pages-Keep00", false},  // the running program's own
        {"orvex-pages-Link00", false},  // a link to a folder
        {"orvex-pages-File00", false},  // a file
    };
    for (const auto& c : cases) {
        const QString path = root + "/" + c.name;
        if (QString(c.name) == "orvex-pages-Link00")
            ASSERT_TRUE(QFile::link(folder("target"), path));
        else if (QString(c.name) == "orvex-pages-File00")
            WriteTestFile(path, "file");
        else
            folder(c.name);
    }
    // A link inside a folder that goes is removed as a link; what it points to stays.
    ASSERT_TRUE(QFile::link(outside, root + "/orvex-pages-aB3dE9/link.txt"));
    // This comes after all the files and links are made, since adding them would renew the
    // folders' times. The names that must stay are made old as well, so their age is not what
    // keeps them.
    for (const char* name : {"orvex-pages-aB3dE9", "orvex-pages-with-link", "orvex-pages-aB3dE", "orvex-pages-aB3dE9x",
                             "Orvex-pages-aB3dE9", "other-pages-aB3dE9", "orvex-pages-Keep00", "target",
                             "orvex-pages-File00"})
        ASSERT_TRUE(SetModified(root + "/" + name, old)) << name;

    // The arguments are the folder to search, the time before which a folder counts as stale, and
    // the running program's own folder, which is spared however old it is.
    const QStringList removed = RemoveStaleCopyFolders(root, QDateTime::currentDateTime().addDays(-1),
                                                       root + "/orvex-pages-Keep00");
    // The result holds the bare names of the removed folders, not their paths.
    EXPECT_EQ(removed, QStringList{"orvex-pages-aB3dE9"});
    // For a link, exists() looks at what it points to, so the link's case also needs its target
    // folder to be there.
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(root + "/" + c.name), !c.removed) << c.name;
    EXPECT_TRUE(QFileInfo::exists(root + "/target/page.htm"));
    EXPECT_TRUE(QFileInfo::exists(outside));

    // A folder of the name changed within the day stays.
    folder("orvex-pages-Fresh0");
    // Keep00 is still three days old here, so the empty result shows both that it is spared again
    // and that the fresh folder is too new.
    EXPECT_TRUE(RemoveStaleCopyFolders(root, QDateTime::currentDateTime().addDays(-1), root + "/orvex-pages-Keep00")
                    .isEmpty());
    EXPECT_TRUE(QFileInfo::exists(root + "/orvex-pages-Fresh0/page.htm"));
}

TEST_F(EditPage, SourceOpensTheEnginesSourceViewInANewPage)
{
    window->commands().runUpdates();
    // There is no page yet, so there is no source to show.
    EXPECT_FALSE(window->commands()["actSource"]->isEnabled());
    openPage("http://127.0.0.1/a?b=1", "A", "<html></html>");
    window->commands().runUpdates();
    ASSERT_TRUE(window->commands()["actSource"]->isEnabled());
    window->commands()["actSource"]->trigger();
    // The page opened above and the new one for its source.
    ASSERT_EQ(window->pages().pageCount(), 2);
    // The address follows the prefix unchanged, with its query.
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
    // Only the commands and the menu are supplied, and the other services keep their defaults.
    // Both are passed as pointers and declared before the editors, so they outlive them.
    services.commands = &commands;
    services.menu = &menu;
    HtmlEditors editors(services);
    editors.registerCommands();
    editors.BuildEditorsMenu();
    // Run after the menu is built, so that the button's state is worked out from the empty menu.
    commands.runUpdates();
    EXPECT_TRUE(menu.actions().isEmpty());
    EXPECT_FALSE(commands["actEditors"]->isEnabled());
}

}  // namespace
