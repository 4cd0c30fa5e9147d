// The program as the desktop's web browser, in a home of its own with its own XDG folders: the
// real "xdg-mime" where it is installed, the files alone where it is not.
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "options/DefaultBrowser.h"
#include "options/TfrmSetDefault.h"
#include "platform/SafeFile.h"
#include "platform/XdgRegistration.h"
#include "support/FileBytes.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// The desktop ID the tests expect in the lists and as the file name of the program's own entry in
// data/applications. The lists hold this ID and not a path, so a check for kOurs says nothing
// about where the program lies.
const QString kOurs = QStringLiteral("org.orvex_browser.OrvexBrowser.desktop");
const QString kOther = QStringLiteral("other-browser.desktop");

// A home with its own config and data folders and one system data folder holding another
// browser; nothing of the machine's own desktop is seen.
class XdgHome {
public:
    // With withTools false, PATH leads to an empty folder and whatever looks for xdg-mime through
    // this environment finds none. The environment is a copy: the test process keeps its own, and
    // only child processes and the folders read from m_env see these values.
    explicit XdgHome(bool withTools)
    {
        for (const char* sub : {"config", "data/applications", "sys/applications", "sysconfig", "nopath"})
            QDir().mkpath(path(sub));
        m_env = QProcessEnvironment::systemEnvironment();
        // xdg-mime chooses its way of working by the running desktop, and XDG_CURRENT_DESKTOP also
        // selects extra mimeapps.list files. Left in, these variables would make the answers
        // differ from one machine to the next.
        for (const char* name : {"XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION", "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID",
                                 "DESKTOP_SESSION", "XDG_SESSION_DESKTOP", "BROWSER", "DISPLAY", "WAYLAND_DISPLAY"})
            m_env.remove(QString::fromLatin1(name));
        m_env.insert("HOME", m_dir.path());
        m_env.insert("XDG_CONFIG_HOME", path("config"));
        // Without a value here the default /etc/xdg would apply, and a list of the machine could
        // name a handler.
        m_env.insert("XDG_CONFIG_DIRS", path("sysconfig"));
        m_env.insert("XDG_DATA_HOME", path("data"));
        m_env.insert("XDG_DATA_DIRS", path("sys"));
        if (!withTools)
            m_env.insert("PATH", path("nopath"));
        // The other browser lists HTML, XHTML, http and https and nothing else. A type outside
        // these four, such as x-scheme-handler/ftp, therefore starts without a handler unless a
        // test adds one.
        writeEntry(path("sys/applications/") + kOther,
                   "text/html;application/xhtml+xml;x-scheme-handler/http;x-scheme-handler/https;");
        // The tool counts an entry only when the program it starts is there.
        WriteFileBytes(program(), "#!/bin/sh\n");
        // A lookup of a program wants the execute bit as well as the file, so a plain written file
        // would not be enough.
        QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString program() const { return path("orvex"); }

    QString path(const QString& sub) const { return m_dir.path() + QLatin1Char('/') + sub; }
    QString mimeApps() const { return path("config/mimeapps.list"); }
    // Reads m_env at the moment of the call. A test that changes environment() has to do so before
    // it asks for the folders it hands to XdgRegistration.
    XdgFolders folders() const { return XdgFolders::FromEnvironment(m_env); }
    QProcessEnvironment& environment() { return m_env; }

    // Writes the least an application entry needs. Exec names /bin/true, a program that exists, so
    // that the tool does not pass the entry over; mimeTypes is the raw list, each type closed by a
    // semicolon.
    static void writeEntry(const QString& file, const QByteArray& mimeTypes)
    {
        WriteFileBytes(file, "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %u\nMimeType=" + mimeTypes + "\n");
    }

    // What the real tool answers in this home.
    QString xdgMimeDefault(const QString& type) const
    {
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
        // Waits at most 20 seconds. A tool that does not start gives an empty answer, which reads
        // the same as a type without a default; tests that depend on the answer therefore skip
        // first when the tool is absent.
        process.waitForFinished(20000);
        // The tool ends its answer with a line break, which has to go before the answer can equal
        // a desktop ID.
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

private:
    // Without spaces: the tool splits its folder lists at them.
    QTemporaryDir m_dir{QDir::tempPath() + "/orvex-xdg-XXXXXX"};
    QProcessEnvironment m_env;
};

// Searches the PATH of the test process, not that of an XdgHome. It can be true while a home made
// without tools sees none.
bool HaveXdgMime()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty();
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, and that
// has to be the test body. The closing semicolon comes from the place of use.
#define SKIP_WITHOUT_XDG_MIME()                                                                        \
    if (!HaveXdgMime())                                                                                \
    GTEST_SKIP() << "xdg-mime (Debian package xdg-utils) is not installed; scripts/setup.sh installs it"

// Gives each test a settings file in a fresh folder, since GoogleTest builds a new fixture object
// for every test. TearDown runs before the members are destroyed, so the store is closed while its
// folder still exists.
class Settings : public ::testing::Test {
protected:
    void SetUp() override { OpenSettings(m_dir.path() + "/obrowser.ini"); }
    void TearDown() override { CloseSettings(); }
    QTemporaryDir m_dir;
};

// Two suites over the same fixture: the tests of DefaultBrowserTools ask the real xdg-mime and
// skip without it, while those of DefaultBrowserFiles run on every machine and use the tool at
// most for an extra check.
class DefaultBrowserTools : public Settings {};
class DefaultBrowserFiles : public Settings {};
}  // namespace

TEST_F(DefaultBrowserTools, RegisteringMakesTheToolAnswerTheProgramAndGivingBackRestoresEachEarlierHandler)
{
    SKIP_WITHOUT_XDG_MIME();
    XdgHome home(true);
    // The list names a handler for https and HTML but leaves out http, so the test covers both an
    // explicit choice and one the desktop derives from the installed entries.
    WriteFileBytes(home.mimeApps(), "[Default Applications]\nx-scheme-handler/https=other-browser.desktop\n"
                                    "text/html=other-browser.desktop\n");
    // Taken before anything is registered, as the state that giving back is measured against. A
    // type without a handler is kept with an empty string.
    QMap<QString, QString> before;
    for (const QString& type : AllBrowserMimeTypes())
        before.insert(type, home.xdgMimeDefault(type));
    ASSERT_EQ(before.value("x-scheme-handler/https"), kOther);
    // Named by no file: the desktop picks the only program listing it.
    ASSERT_EQ(before.value("x-scheme-handler/http"), kOther);

    XdgRegistration xdg(home.folders());
    DefaultBrowser browser(xdg, home.program());
    EXPECT_FALSE(browser.IsDefault());
    ASSERT_TRUE(browser.Register());
    for (const QString& type : AllBrowserMimeTypes())
        EXPECT_EQ(home.xdgMimeDefault(type), kOurs) << type.toStdString();
    EXPECT_TRUE(browser.IsDefault());
    EXPECT_TRUE(QFileInfo(home.path("data/applications/") + kOurs).isFile());

    // The start-up check sees it and asks nothing.
    bool asked = false;
    // Refreshed is the outcome for a program that is already the default; the callback stands for
    // the question and only sets the flag.
    EXPECT_EQ(StartUpDefaultCheck(browser, [&] { asked = true; }), StartUpCheck::Refreshed);
    EXPECT_FALSE(asked);

    ASSERT_TRUE(browser.GiveBack());
    EXPECT_FALSE(browser.IsDefault());
    for (const QString& type : AllBrowserMimeTypes()) {
        // A type that had no handler is checked in the list alone. For a type no list names, the
        // tool may pick any installed entry that offers it, so its answer would not show whether
        // the list was restored.
        if (!before.value(type).isEmpty())
            EXPECT_EQ(home.xdgMimeDefault(type), before.value(type)) << type.toStdString();
        EXPECT_FALSE(DefaultApplicationsIn(ReadFileBytes(home.mimeApps()), type).contains(kOurs)) << type.toStdString();
    }
    // Giving back also empties the record. Otherwise a later registration could find old handlers
    // in it and keep them instead of the current ones.
    EXPECT_TRUE(xdg.readEarlierHandlers().isEmpty());
}

TEST_F(DefaultBrowserTools, ASecondRegistrationKeepsTheFirstRecord)
{
    SKIP_WITHOUT_XDG_MIME();
    XdgHome home(true);
    WriteFileBytes(home.mimeApps(), "[Default Applications]\nx-scheme-handler/https=other-browser.desktop\n");
    XdgRegistration xdg(home.folders());
    DefaultBrowser browser(xdg, home.program());
    ASSERT_TRUE(browser.Register());
    // At this second call the current https handler is the program itself. Recording it would
    // replace other-browser.desktop, and GiveBack would then have nothing but the program to
    // return to.
    ASSERT_TRUE(browser.Register());
    EXPECT_EQ(xdg.readEarlierHandlers().value("x-scheme-handler/https"), kOther);
    ASSERT_TRUE(browser.GiveBack());
    EXPECT_EQ(home.xdgMimeDefault("x-scheme-handler/https"), kOther);
}

TEST_F(DefaultBrowserFiles, WithoutTheToolsTheUsersListIsEditedAndReadAsTheToolReadsIt)
{
    XdgHome home(false);
    XdgHome::writeEntry(home.path("sys/applications/second.desktop"), "x-scheme-handler/https;");
    // Holds what an edit could damage: a comment, Windows line ends, the same type in another
    // section, two handlers in order, and a type that is none of the browser's.
    const QByteArray original = "# the user's own notes\r\n"
                                "[Added Associations]\r\n"
                                "x-scheme-handler/https=second.desktop;\r\n"
                                "\r\n"
                                "[Default Applications]\r\n"
                                "x-scheme-handler/https=other-browser.desktop;second.desktop;\r\n"
                                "image/png=viewer.desktop\r\n";
    WriteFileBytes(home.mimeApps(), original);
    XdgRegistration xdg(home.folders());
    // Makes sure the rest of the test really goes through the file editing, even on a machine
    // where xdg-mime is installed.
    ASSERT_FALSE(xdg.toolsAvailable());
    DefaultBrowser browser(xdg, home.program());
    ASSERT_TRUE(browser.Register());
    EXPECT_TRUE(browser.IsDefault());

    const QByteArray written = ReadFileBytes(home.mimeApps());
    // The program goes in front and the earlier handlers stay behind it in their order:
    // "other;second" becomes "ours;other;second". The first ID is the one that counts as the
    // default.
    EXPECT_EQ(DefaultApplicationsIn(written, "x-scheme-handler/https"),
              (QStringList{kOurs, kOther, "second.desktop"}));
    EXPECT_EQ(DefaultApplicationsIn(written, "image/png"), QStringList{"viewer.desktop"});
    // The part before the default section keeps its text; only its line ends change from CRLF to
    // LF.
    EXPECT_TRUE(written.startsWith("# the user's own notes\n[Added Associations]\nx-scheme-handler/https=second.desktop;\n"));
    for (const QString& type : AllBrowserMimeTypes())
        EXPECT_EQ(DefaultApplicationsIn(written, type).value(0), kOurs) << type.toStdString();
    if (HaveXdgMime()) {
        QProcessEnvironment& env = home.environment();
        // The real PATH returns only now, after the registration, so the tool acts as an
        // independent reader of a list it had no part in writing.
        env.insert("PATH", QProcessEnvironment::systemEnvironment().value("PATH"));
        EXPECT_EQ(home.xdgMimeDefault("x-scheme-handler/https"), kOurs);
        EXPECT_EQ(home.xdgMimeDefault("application/x-mimearchive"), kOurs);
    }

    ASSERT_TRUE(browser.GiveBack());
    const QByteArray back = ReadFileBytes(home.mimeApps());
    EXPECT_EQ(DefaultApplicationsIn(back, "x-scheme-handler/https"), (QStringList{kOther, "second.desktop"}));
    EXPECT_TRUE(DefaultApplicationsIn(back, "x-scheme-handler/ftp").isEmpty());
    EXPECT_FALSE(back.contains(kOurs.toUtf8()));
    // Apart from line ends, giving back restores the file byte for byte, so entries added for
    // types the user had not listed are gone too. The copy is needed because replace() changes the
    // array it is called on.
    EXPECT_EQ(back, QByteArray(original).replace("\r\n", "\n"));
}

TEST_F(DefaultBrowserFiles, AListOfTheCurrentDesktopThatNamesAnotherProgramIsWrittenToo)
{
    XdgHome home(false);
    // Each name in this variable, in lower case, stands for a list of its own: test-mimeapps.list
    // and other-mimeapps.list. It is set before folders() is called, which reads it.
    home.environment().insert("XDG_CURRENT_DESKTOP", "Test:Other");
    WriteFileBytes(home.path("config/test-mimeapps.list"), "[Default Applications]\ntext/html=other-browser.desktop\n");
    XdgRegistration xdg(home.folders());
    DefaultBrowser browser(xdg, home.program());
    ASSERT_TRUE(browser.Register());
    EXPECT_TRUE(browser.IsDefault());
    // A desktop's own list is read before the general mimeapps.list. If registration wrote just
    // the general one, text/html would still go to the other browser here.
    EXPECT_EQ(DefaultApplicationsIn(ReadFileBytes(home.path("config/test-mimeapps.list")), "text/html").value(0), kOurs);
    // Lists of the desktop that name nothing for a type are not made.
    EXPECT_FALSE(QFileInfo::exists(home.path("config/other-mimeapps.list")));
    ASSERT_TRUE(browser.GiveBack());
    EXPECT_EQ(DefaultApplicationsIn(ReadFileBytes(home.path("config/test-mimeapps.list")), "text/html"),
              QStringList{kOther});
}

TEST_F(DefaultBrowserFiles, ATypeTheUserGaveToAnotherProgramIsRecordedAnewAndNotTakenBackFromIt)
{
    XdgHome home(false);
    XdgHome::writeEntry(home.path("sys/applications/third.desktop"), "x-scheme-handler/https;");
    WriteFileBytes(home.mimeApps(), "[Default Applications]\nx-scheme-handler/https=other-browser.desktop\n");
    XdgRegistration xdg(home.folders());
    DefaultBrowser browser(xdg, home.program());
    ASSERT_TRUE(browser.Register());
    // The user picks a third program for https in the desktop's settings.
    ASSERT_TRUE(xdg.setDefault("x-scheme-handler/https", "third.desktop"));
    EXPECT_FALSE(browser.IsDefault());
    // Ownership is judged group by group, so losing https costs the program its standing as
    // default but leaves http with it.
    EXPECT_FALSE(browser.OwnsGroup(BrowserTypes::Https));
    EXPECT_TRUE(browser.OwnsGroup(BrowserTypes::Http));

    // Giving https back leaves the user's choice; the other groups go back as recorded.
    ASSERT_TRUE(browser.HandBackGroup(BrowserTypes::Https));
    // The record still says other-browser.desktop at this point. Restoring that value would undo
    // the user's newer choice, so handing back touches a type only while the program holds it.
    EXPECT_EQ(xdg.defaultsFor({"x-scheme-handler/https"}).value("x-scheme-handler/https"), "third.desktop");
    ASSERT_TRUE(browser.RegisterGroup(BrowserTypes::Https));
    // Taking https again replaces the recorded other-browser.desktop with third.desktop, because
    // the handler found now is another program. When the handler found is the program itself, the
    // first record stays.
    EXPECT_EQ(xdg.readEarlierHandlers().value("x-scheme-handler/https"), "third.desktop");
    ASSERT_TRUE(browser.GiveBack());
    EXPECT_EQ(xdg.defaultsFor({"x-scheme-handler/https"}).value("x-scheme-handler/https"), "third.desktop");
}

TEST_F(DefaultBrowserFiles, WithoutARecordOfTheEarlierHandlersNoTypeIsTakenAndTheCallerIsTold)
{
    // Larger than any record: its first part must not be taken for the whole.
    const QByteArray huge = "[Earlier Handlers]\n" + QByteArray(5 * 1024 * 1024, '#');
    const struct {
        const char* name;
        bool unreadable;  // else the record cannot be written: its folder's place is a file
    } cases[] = {{"a record that cannot be read", true}, {"a record that cannot be written", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetFileProblemReports();
        XdgHome home(false);
        const QByteArray list = "[Default Applications]\ntext/html=other-browser.desktop;\n"
                                "x-scheme-handler/https=other-browser.desktop;\n";
        WriteFileBytes(home.mimeApps(), list);
        WriteFileBytes(home.path("blocked"), "a file, not a folder");
        // Only the case that cannot be written names a path for the record: below "blocked", which
        // is a file, so no folder can be made there. The other case uses the place recordFile()
        // gives and fills it with the oversized record.
        XdgRegistration xdg(home.folders(), c.unreadable ? QString() : home.path("blocked/handlers.dat"));
        if (c.unreadable) {
            QDir().mkpath(QFileInfo(xdg.recordFile()).path());
            WriteFileBytes(xdg.recordFile(), huge);
        }
        DefaultBrowser browser(xdg, home.program());
        // The earlier handlers have to be on record before any list is changed. With the record
        // failing in either way, registration stops there and returns false.
        EXPECT_FALSE(browser.Register());
        // The message names the record's path, so the user can find the file that stands in the
        // way.
        EXPECT_TRUE(browser.problem().contains(QDir::toNativeSeparators(xdg.recordFile()))) << browser.problem().toStdString();
        // The user's handlers stay where they were, so nothing is lost that could not be given back.
        EXPECT_FALSE(browser.IsDefault());
        for (BrowserTypes group : AllBrowserTypeGroups())
            EXPECT_FALSE(browser.OwnsGroup(group)) << int(group);
        // Compared byte for byte, which also rules out a list rewritten with the same handlers in
        // another form. An unreadable record is likewise left as found and not overwritten with a
        // new one.
        EXPECT_EQ(ReadFileBytes(home.mimeApps()), list);
        if (c.unreadable)
            EXPECT_EQ(ReadFileBytes(xdg.recordFile()), huge);
        else
            EXPECT_FALSE(QFileInfo::exists(xdg.recordFile()));
        // Giving back succeeds when the program holds no type, since there is nothing to return.
        EXPECT_TRUE(browser.GiveBack());
        EXPECT_EQ(xdg.defaultsFor({"text/html"}).value("text/html"), kOther);
    }
    // Once the record can be kept, the next registration takes everything and says nothing.
    XdgHome home(false);
    XdgRegistration xdg(home.folders());
    DefaultBrowser browser(xdg, home.program());
    EXPECT_TRUE(browser.Register());
    EXPECT_TRUE(browser.problem().isEmpty());
    EXPECT_TRUE(browser.IsDefault());
}

TEST_F(DefaultBrowserFiles, WhenTheQuestionsRegistrationLeavesTheTypesTheUserIsToldWhy)
{
    const struct {
        bool recordBlocked;
        bool told;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        XdgHome home(false);
        WriteFileBytes(home.path("blocked"), "a file, not a folder");
        XdgRegistration xdg(home.folders(), c.recordBlocked ? home.path("blocked/handlers.dat") : QString());
        DefaultBrowser browser(xdg, home.program());
        // Collects the notices instead of showing them, so the test neither waits for a user nor
        // needs to close a message box.
        ScriptedPrompts prompts;
        TfrmSetDefault question(browser, &prompts);
        QTest::mouseClick(question.btnYes, Qt::LeftButton);
        // The answer is accepted even when the registration behind it fails. The failure reaches
        // the user through the notice, whose text is browser.problem().
        EXPECT_EQ(question.result(), QDialog::Accepted);
        EXPECT_EQ(browser.IsDefault(), !c.recordBlocked);
        EXPECT_EQ(prompts.notices, c.told ? QStringList{browser.problem()} : QStringList()) << c.recordBlocked;
        // The box starts out checked and nobody touches it, so "yes" is stored whether or not the
        // registration succeeded.
        EXPECT_EQ(ReadSetting(Key::CheckDefault, "unset"), "yes");
    }
}

TEST_F(DefaultBrowserFiles, TheQuestionsTextTakesThePalettesColourAlsoWhenItIsDark)
{
    // The palette belongs to the whole application and has to be put back at the end. Between the
    // two calls stand only EXPECT checks: an ASSERT would return early and leave later tests with
    // the dark colours.
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x24));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x18, 0x18, 0x1c));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x34));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    QApplication::setPalette(dark);
    {
        XdgHome home(false);
        XdgRegistration xdg(home.folders());
        DefaultBrowser browser(xdg, home.program());
        TfrmSetDefault question(browser);
        question.show();
        // For both widgets two things are checked: the text colour is the palette's 0xeeeeee, and
        // it differs from the background behind it. A colour fixed for light windows would fail
        // the first check.
        for (QWidget* text : std::initializer_list<QWidget*>{question.lblQuestion, question.chbCheckDefault}) {
            const QPalette shown = text->palette();
            EXPECT_EQ(shown.color(QPalette::WindowText), dark.color(QPalette::WindowText)) << text->objectName().toStdString();
            EXPECT_NE(shown.color(QPalette::WindowText), shown.color(QPalette::Window)) << text->objectName().toStdString();
        }
    }
    QApplication::setPalette(saved);
}

TEST_F(DefaultBrowserFiles, TheStartUpCheckRefreshesAMovedProgramOrAsksAsCheckDefaultSays)
{
    XdgHome home(false);
    XdgRegistration xdg(home.folders());
    DefaultBrowser before(xdg, home.program());
    // The program is not yet registered in these cases, so the setting alone decides. Only the
    // exact word "yes" leads to the question; the comparison minds case, so "Yes" counts as no.
    const struct {
        const char* checkDefault;
        StartUpCheck outcome;
    } cases[] = {{"yes", StartUpCheck::Asked}, {"Yes", StartUpCheck::Nothing}, {"no", StartUpCheck::Nothing}};
    for (const auto& c : cases) {
        WriteSetting(Key::CheckDefault, c.checkDefault);
        int asked = 0;
        EXPECT_EQ(StartUpDefaultCheck(before, [&] { ++asked; }), c.outcome) << c.checkDefault;
        EXPECT_EQ(asked, c.outcome == StartUpCheck::Asked ? 1 : 0) << c.checkDefault;
    }
    ASSERT_TRUE(before.Register());
    DefaultBrowser moved(xdg, "/home/user/new place/orvex");
    // CheckDefault still holds "no" from the last case, yet the entry is refreshed: the setting
    // governs the question, not the upkeep. The lists name the desktop ID, so the move leaves the
    // program the default and only its Exec line is out of date.
    EXPECT_EQ(StartUpDefaultCheck(moved, {}), StartUpCheck::Refreshed);
    EXPECT_TRUE(ReadFileBytes(xdg.userEntryPath(kOurs)).contains("Exec=\"/home/user/new place/orvex\" %u\n"));
}

TEST(DesktopEntry, TheProgramIsNamedAsTheDesktopEntryRulesQuoteIt)
{
    // Two layers of escaping meet here. Inside quotes a dollar sign, backquote, double quote or
    // backslash takes a backslash, and the entry's string format then doubles every backslash: a
    // dollar sign ends up behind two, and one backslash becomes four. A percent sign is doubled
    // without needing quotes, an apostrophe needs quotes but no escape, and a path with a line
    // break gives an empty result.
    const struct {
        const char* program;
        const char* exec;
    } cases[] = {
        {"/usr/lib/orvex/orvex", "/usr/lib/orvex/orvex"},
        {"/opt/My Apps/orvex", "\"/opt/My Apps/orvex\""},
        {"/opt/a$b`c\"d/orvex", "\"/opt/a\\\\$b\\\\`c\\\\\"d/orvex\""},
        {"/opt/back\\slash/orvex", "\"/opt/back\\\\\\\\slash/orvex\""},
        {"/opt/100%/orvex", "/opt/100%%/orvex"},
        {"/opt/it's/orvex", "\"/opt/it's/orvex\""},
        {"/opt/line\nend/orvex", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopExecProgram(QString::fromUtf8(c.program)), QString::fromUtf8(c.exec)) << c.program;
}

TEST(DesktopEntry, TheInstalledEntryIsTheOneTheProgramWritesAndBothValidate)
{
    const QByteArray installed =
        ReadFileBytes(QStringLiteral(ORVEX_SOURCE_FOLDER "/resources/desktop/org.orvex_browser.OrvexBrowser.desktop"));
    // The installed file and the generated text must stay equal byte for byte, so a change to one
    // needs the same change in the other. This runs before the possible skip and so holds without
    // the validator.
    EXPECT_EQ(installed, ProgramDesktopEntry("orvex"));
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate (Debian package desktop-file-utils) is not installed";
    QTemporaryDir dir;
    // The second path puts a space, each character that needs a backslash and a percent sign into
    // one name, so the validator judges all the quoting together.
    for (const char* program : {"orvex", "/opt/My Apps/o$r`v\"e\\x %1/orvex"}) {
        // The validator insists on the .desktop ending, so a random temporary name would fail for
        // that reason alone.
        const QString file = dir.path() + "/" + kOurs;
        WriteFileBytes(file, ProgramDesktopEntry(QString::fromUtf8(program)));
        QProcess process;
        process.start(validator, {file});
        // An exit code means something only after the process has ended, hence an ASSERT and not
        // an EXPECT.
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitCode(), 0) << program << ": " << process.readAllStandardOutput().toStdString();
    }
}

TEST(MimeAppsList, EditsChangeOnlyTheTypesEntry)
{
    // All cases set the handlers of text/html. An empty ID list removes the entry instead of
    // leaving "text/html=" behind, and a second section that loses its only entry keeps its
    // heading. In the last case a lone CR and a missing final line break both come out as LF.
    const struct {
        const char* before;
        QStringList ids;
        const char* after;
    } cases[] = {
        {"", {"a.desktop"}, "[Default Applications]\ntext/html=a.desktop;\n"},
        {"[Added Associations]\ntext/html=b.desktop;\n", {"a.desktop"},
         "[Added Associations]\ntext/html=b.desktop;\n\n[Default Applications]\ntext/html=a.desktop;\n"},
        // Added at the end of the first section's entries, before its blank lines.
        {"[Default Applications]\nimage/png=v.desktop\n\n[Other]\nx=1\n", {"a.desktop"},
         "[Default Applications]\nimage/png=v.desktop\ntext/html=a.desktop;\n\n[Other]\nx=1\n"},
        // Spaces around '=' and a later duplicate: one entry is left, where the first was.
        {"[Default Applications]\ntext/html = b.desktop\nimage/png=v.desktop\n[Default Applications]\ntext/html=c.desktop\n",
         {"a.desktop", "b.desktop"},
         "[Default Applications]\ntext/html=a.desktop;b.desktop;\nimage/png=v.desktop\n[Default Applications]\n"},
        {"[Default Applications]\ntext/html=a.desktop;\nimage/png=v.desktop\n", {},
         "[Default Applications]\nimage/png=v.desktop\n"},
        // A longer type with the same beginning is another type; lines of no format stay.
        {"[Default Applications]\ntext/html-x=b.desktop\nnot a line\xff\n", {"a.desktop"},
         "[Default Applications]\ntext/html-x=b.desktop\nnot a line\xff\ntext/html=a.desktop;\n"},
        {"[Default Applications]\r\ntext/html=b.desktop\rimage/png=v.desktop", {"a.desktop"},
         "[Default Applications]\ntext/html=a.desktop;\nimage/png=v.desktop\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithDefaultApplications(c.before, "text/html", c.ids), QByteArray(c.after)) << c.before;
        // Reads the expected text back, which ties the writer and the reader to the same format:
        // the IDs come out in the order they were put in, and none for a removed entry.
        EXPECT_EQ(DefaultApplicationsIn(c.after, "text/html"), c.ids) << c.after;
    }
    // Entries that are no desktop IDs are never handed on.
    EXPECT_EQ(DefaultApplicationsIn("[Default Applications]\ntext/html=--help;../x.desktop;b.desktop;b.desktop\n", "text/html"),
              QStringList{"b.desktop"});
}

TEST(EarlierHandlers, TheRecordKeepsWhatItCanAndSaysWhatItSkipped)
{
    // Starts at a value no count can have, so the check below also shows that the parser set it.
    int damaged = -1;
    const EarlierHandlers read = ParseEarlierHandlers("\xEF\xBB\xBF[Earlier Handlers]\r\n"
                                                      "text/html=other.desktop\r"
                                                      "x-scheme-handler/ftp=\n"
                                                      "x-scheme-handler/ftp=late.desktop\n"
                                                      "text/html;rm=x.desktop\n"
                                                      "image/png=-x.desktop\n"
                                                      "[Another]\n"
                                                      "image/gif=g.desktop\n",
                                                      &damaged);
    // The byte order mark and all three kinds of line end are accepted. An empty value is a valid
    // entry, and of two lines for ftp the first wins, so late.desktop is dropped.
    EXPECT_EQ(read, (EarlierHandlers{{"text/html", "other.desktop"}, {"x-scheme-handler/ftp", ""}}));
    // The five skipped lines are the second ftp line, the type with a semicolon, the ID starting
    // with a dash, the unknown heading and the entry below that heading.
    EXPECT_EQ(damaged, 5);
    EXPECT_EQ(ParseEarlierHandlers(FormatEarlierHandlers(read)), read);
}

TEST_F(DefaultBrowserFiles, TheQuestionRegistersOnYesAndKeepsTheBoxEitherWay)
{
    const struct {
        bool yes;
        bool keepAsking;
        const char* stored;
        bool registered;
    } cases[] = {{true, true, "yes", true}, {true, false, "no", true}, {false, false, "no", false}, {false, true, "yes", false}};
    for (const auto& c : cases) {
        XdgHome home(false);
        XdgRegistration xdg(home.folders());
        DefaultBrowser browser(xdg, home.program());
        // The home is new in each round but the settings store is shared by all of them. Without
        // this, the answer of the round before would still be there.
        DeleteSetting(Key::CheckDefault);
        TfrmSetDefault question(browser);
        EXPECT_TRUE(question.btnYes->isDefault());
        EXPECT_TRUE(question.chbCheckDefault->isChecked());
        question.chbCheckDefault->setChecked(c.keepAsking);
        // The two inputs act independently: the button decides about registering, the box about
        // the stored word. Answering No with the box cleared therefore stores "no" and registers
        // nothing.
        QTest::mouseClick(c.yes ? question.btnYes : question.btnNo, Qt::LeftButton);
        EXPECT_EQ(question.result(), c.yes ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(ReadSetting(Key::CheckDefault, "unset"), QString::fromLatin1(c.stored));
        EXPECT_EQ(browser.IsDefault(), c.registered);
    }
    // Closed otherwise, it writes nothing.
    XdgHome home(false);
    XdgRegistration xdg(home.folders());
    DefaultBrowser browser(xdg, home.program());
    // The last round stored "yes"; the key has to be gone for the check after Escape to mean
    // anything.
    DeleteSetting(Key::CheckDefault);
    TfrmSetDefault question(browser);
    question.show();
    QTest::keyClick(&question, Qt::Key_Escape);
    EXPECT_FALSE(SettingExists(Key::CheckDefault));
    EXPECT_FALSE(browser.IsDefault());
}

namespace {
const QString kMail = QStringLiteral("mail-program.desktop");

// A home where a mail program of its own opens e-mail files.
void AddMailProgram(XdgHome& home)
{
    // No other entry in the home offers message/rfc822, so the desktop picks this one without any
    // list naming it.
    XdgHome::writeEntry(home.path("sys/applications/") + kMail, "message/rfc822;x-scheme-handler/mailto;");
}
}  // namespace

TEST_F(DefaultBrowserTools, TheWebArchivesAreTakenAndTheMailProgramKeepsTheEMailFiles)
{
    SKIP_WITHOUT_XDG_MIME();
    XdgHome home(true);
    AddMailProgram(home);
    ASSERT_EQ(home.xdgMimeDefault("message/rfc822"), kMail);
    XdgRegistration xdg(home.folders());
    DefaultBrowser browser(xdg, home.program());
    ASSERT_TRUE(browser.Register());
    EXPECT_EQ(home.xdgMimeDefault("message/rfc822"), kMail);
    for (const char* type : {"multipart/related", "application/x-mimearchive"})
        EXPECT_EQ(home.xdgMimeDefault(type), kOurs) << type;
    EXPECT_TRUE(browser.OwnsGroup(BrowserTypes::WebArchives));
    // The program's entry must not even offer e-mail files: a desktop that finds no explicit
    // default could otherwise choose it. As the type is never taken, it has no place in the record
    // either.
    EXPECT_FALSE(ReadFileBytes(xdg.userEntryPath(kOurs)).contains("message/rfc822"));
    EXPECT_FALSE(xdg.readEarlierHandlers().contains("message/rfc822"));
}

TEST_F(DefaultBrowserTools, EMailFilesAnEarlierVersionTookGoBackAtTheNextStart)
{
    SKIP_WITHOUT_XDG_MIME();
    const struct {
        const char* name;
        const char* record;  // the record the earlier version kept
    } cases[] = {
        {"to the mail program on record", "[Earlier Handlers]\nmessage/rfc822=mail-program.desktop\n"},
        {"without a record, to the desktop's own choice", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XdgHome home(true);
        AddMailProgram(home);
        XdgRegistration xdg(home.folders());
        // As an earlier version left the home: its entry lists e-mail, and it is e-mail's default.
        WriteFileBytes(xdg.userEntryPath(kOurs), "[Desktop Entry]\nType=Application\nName=Orvex Browser\nExec=" +
                                                     home.program().toUtf8() +
                                                     " %u\nMimeType=message/rfc822;application/x-mimearchive;\n");
        WriteFileBytes(home.mimeApps(), "[Default Applications]\nmessage/rfc822=" + kOurs.toUtf8() +
                                            ";\napplication/x-mimearchive=" + kOurs.toUtf8() +
                                            ";\nimage/png=viewer.desktop\n");
        // Only a case with record text gets a record file; in the other the program starts with
        // none at all.
        if (*c.record) {
            QDir().mkpath(QFileInfo(xdg.recordFile()).path());
            WriteFileBytes(xdg.recordFile(), c.record);
        }
        // Confirms the starting point: the tool really sends e-mail files to the program before
        // the start-up check runs.
        ASSERT_EQ(home.xdgMimeDefault("message/rfc822"), kOurs);

        WriteSetting(Key::CheckDefault, "no");
        DefaultBrowser browser(xdg, home.program());
        // With the question switched off the outcome is Nothing, yet the e-mail type still goes
        // back. That step depends neither on the setting nor on the program being the full
        // default, and the outcome does not report it.
        EXPECT_EQ(StartUpDefaultCheck(browser, {}), StartUpCheck::Nothing);
        // Both cases end at the mail program by different ways: the first puts back the recorded
        // handler, the second only drops the program's claim, after which the sole entry listing
        // the type is chosen.
        EXPECT_EQ(home.xdgMimeDefault("message/rfc822"), kMail);
        const QByteArray list = ReadFileBytes(home.mimeApps());
        EXPECT_FALSE(DefaultApplicationsIn(list, "message/rfc822").contains(kOurs));
        // What the program still holds stays.
        EXPECT_EQ(DefaultApplicationsIn(list, "application/x-mimearchive"), QStringList{kOurs});
        EXPECT_EQ(DefaultApplicationsIn(list, "image/png"), QStringList{"viewer.desktop"});
        EXPECT_FALSE(ReadFileBytes(xdg.userEntryPath(kOurs)).contains("message/rfc822"));
        EXPECT_FALSE(xdg.readEarlierHandlers().contains("message/rfc822"));
    }
}

TEST_F(DefaultBrowserFiles, ALinkedMimeAppsListStaysALinkAndItsTargetHoldsTheEntries)
{
    // The real tool is on PATH where it is installed: registering must not run it to write.
    XdgHome home(true);
    const QString dotfiles = home.path("dotfiles/mimeapps.list");
    QDir().mkpath(home.path("dotfiles"));
    WriteFileBytes(dotfiles, "[Default Applications]\nx-scheme-handler/https=other-browser.desktop;\n"
                             "image/png=viewer.desktop\n");
    // The link stands before the registration is created, as for a user who keeps the settings
    // files in a folder of their own.
    ASSERT_TRUE(QFile::link(dotfiles, home.mimeApps()));
    XdgRegistration xdg(home.folders());
    DefaultBrowser browser(xdg, home.program());
    ASSERT_TRUE(browser.Register());
    // Writing a new file and renaming it over the path would replace the link with a plain file,
    // and the user's copy in "dotfiles" would no longer follow. The write has to go to the link's
    // target.
    EXPECT_TRUE(QFileInfo(home.mimeApps()).isSymLink());
    EXPECT_EQ(QFileInfo(home.mimeApps()).symLinkTarget(), dotfiles);
    QByteArray list = ReadFileBytes(dotfiles);
    for (const QString& type : AllBrowserMimeTypes())
        EXPECT_EQ(DefaultApplicationsIn(list, type).value(0), kOurs) << type.toStdString();
    EXPECT_EQ(DefaultApplicationsIn(list, "image/png"), QStringList{"viewer.desktop"});
    if (HaveXdgMime())
        EXPECT_EQ(home.xdgMimeDefault("x-scheme-handler/https"), kOurs);

    ASSERT_TRUE(browser.GiveBack());
    EXPECT_TRUE(QFileInfo(home.mimeApps()).isSymLink());
    // Read from the target again and not through the link, so the check shows that giving back
    // changed the user's real file.
    list = ReadFileBytes(dotfiles);
    EXPECT_EQ(DefaultApplicationsIn(list, "x-scheme-handler/https"), QStringList{kOther});
    EXPECT_FALSE(list.contains(kOurs.toUtf8()));
}
