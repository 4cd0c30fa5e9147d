// Mail: what the mail handler and the mail program are given, and where web mail opens.
#include "options/MailClient.h"

#include "mainwindow/MenuBar.h"
#include "mainwindow/Toolbars.h"
#include "options/TfrmOptions.h"
#include "pages/TfrmPage.h"
#include "app/CommandTable.h"
#include "support/MainWindowFixture.h"
#include "support/TestDesktop.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrlQuery>

namespace {

class Mail : public MainWindowFixture {
protected:
    void startWith(const QByteArray& settings)
    {
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n" + settings + "\r\n");
        start();
    }
    ScriptedEngine* openPage(const QString& address, const QString& title)
    {
        window->pages().OpenText(address);
        auto* engine = static_cast<ScriptedEngine*>(window->pages().activePage()->WB());
        engine->simulateLoad(address, title);
        return engine;
    }
    void run(const char* command)
    {
        window->commands().runUpdates();
        QAction* a = window->commands()[command];
        ASSERT_TRUE(a->isEnabled()) << command;
        a->trigger();
    }
};

// The page's title and address reach the mail program as one argument, a mailto: address whose
// fields decode to exactly the title and the address: nothing in them ends a field, starts
// another, or becomes an option of the handler.
TEST_F(Mail, SendLinkHandsTheHandlerOneMailtoArgumentThatDecodesToTitleAndAddress)
{
    shell.installed = {"xdg-email"};
    startWith("");
    const struct {
        const char* title;
        const char* address;
        const char* argument;  // what the handler is given
    } cases[] = {
        {"Plain", "http://127.0.0.1/a", "mailto:?subject=Plain&body=http%3A%2F%2F127.0.0.1%2Fa"},
        {"Two words", "http://127.0.0.1/a b", "mailto:?subject=Two%20words&body=http%3A%2F%2F127.0.0.1%2Fa%20b"},
        {"Tom & Jerry", "http://127.0.0.1/?a=1&b=2",
         "mailto:?subject=Tom%20%26%20Jerry&body=http%3A%2F%2F127.0.0.1%2F%3Fa%3D1%26b%3D2"},
        {"say \"hi\" 'there'", "http://127.0.0.1/q", "mailto:?subject=say%20%22hi%22%20%27there%27&body=http%3A%2F%2F127.0.0.1%2Fq"},
        {"Grüße – 日本", "http://127.0.0.1/%C3%BC",
         "mailto:?subject=Gr%C3%BC%C3%9Fe%20%E2%80%93%20%E6%97%A5%E6%9C%AC&body=http%3A%2F%2F127.0.0.1%2F%25C3%25BC"},
        {"-rf --help", "http://127.0.0.1/-x", "mailto:?subject=-rf%20--help&body=http%3A%2F%2F127.0.0.1%2F-x"},
        {"100% #1?", "http://127.0.0.1/#top", "mailto:?subject=100%25%20%231%3F&body=http%3A%2F%2F127.0.0.1%2F%23top"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        shell.runs.clear();
        openPage(QString::fromUtf8(c.address), QString::fromUtf8(c.title));
        run("actSendLink");
        ASSERT_EQ(shell.runs.size(), 1);
        EXPECT_EQ(shell.runs.first(), (QStringList{"xdg-email", QString::fromUtf8(c.argument)}));
        const QUrl mailto = QUrl::fromEncoded(shell.runs.first().at(1).toLatin1());
        const QUrlQuery fields(mailto);
        EXPECT_EQ(fields.queryItemValue("subject", QUrl::FullyDecoded), QString::fromUtf8(c.title));
        EXPECT_EQ(fields.queryItemValue("body", QUrl::FullyDecoded), window->pages().activePage()->WB()->locationUrl());
        EXPECT_EQ(fields.queryItems().size(), 2);
    }
}

TEST_F(Mail, SendLinkIsDisabledWithoutAPageOrWithAnEmptyAddress)
{
    shell.installed = {"xdg-email"};
    startWith("");
    window->commands().runUpdates();
    EXPECT_FALSE(window->commands()["actSendLink"]->isEnabled());
    window->pages().CreatePage(false, true);  // a page that has loaded nothing
    window->commands().runUpdates();
    EXPECT_FALSE(window->commands()["actSendLink"]->isEnabled());
    window->mail().actSendLinkExecute();
    EXPECT_TRUE(shell.runs.isEmpty());
    EXPECT_TRUE(shell.opened.isEmpty());
    openPage("http://127.0.0.1/a", "A");
    window->commands().runUpdates();
    EXPECT_TRUE(window->commands()["actSendLink"]->isEnabled());
}

// With a program, Mail and Read Mail start the program named in the settings, without
// arguments; a name that is not found falls back to the desktop's mail program, and without
// its handler to the desktop's opener, so that the button always does something.
TEST_F(Mail, MailProgramIsTheNamedOneOrTheDesktopsMailProgram)
{
    const struct {
        const char* setting;  // EMailClient; null: missing (the default "msimn.exe")
        QStringList installed;
        QList<QStringList> runs;
        QStringList opened;
    } cases[] = {
        {"mail-reader", {"mail-reader", "xdg-email"}, {{"mail-reader"}}, {}},
        {" \"/opt/my mail/reader\"", {"/opt/my mail/reader"}, {{"/opt/my mail/reader"}}, {}},
        {nullptr, {"xdg-email"}, {{"xdg-email", "mailto:"}}, {}},
        {"mail-reader", {}, {}, {"mailto:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "missing");
        shell.installed = c.installed;
        for (const char* command : {"actMail", "actReadMail"}) {
            SCOPED_TRACE(command);
            shell.runs.clear();
            shell.opened.clear();
            startWith(c.setting ? QByteArray("EMailClient=") + c.setting + "\r\n" : QByteArray());
            run(command);
            EXPECT_EQ(shell.runs, c.runs);
            QStringList opened;
            for (const QUrl& url : shell.opened)
                opened << url.toString();
            EXPECT_EQ(opened, c.opened);
            EXPECT_EQ(window->pages().pageCount(), 0);
            window.reset();
            CloseSettings();
        }
    }
}

TEST_F(Mail, NewMessageOpensAnEmptyMessage)
{
    shell.installed = {"xdg-email"};
    startWith("");
    run("actNewMessage");
    EXPECT_EQ(shell.runs, (QList<QStringList>{{"xdg-email", "mailto:"}}));
    ASSERT_TRUE(window->tbtMainMenu()->menu("mMail"));
    EXPECT_EQ(window->tbtMainMenu()->menu("mMail")->actions().first(), window->commands()["actNewMessage"]);
}

// Web mail opens the site in a new page, beside the page that is open; the program is not asked.
TEST_F(Mail, WebMailOpensTheSiteInANewPage)
{
    shell.installed = {"xdg-email", "msimn.exe"};
    startWith("ProgramEMailClient=no\r\nEMailClient=  \"https://mail.example.org/inbox?a=1&b=2\"\r\n");
    openPage("http://127.0.0.1/a", "A");
    run("actMail");
    ASSERT_EQ(window->pages().pageCount(), 2);
    auto* mail = static_cast<ScriptedEngine*>(window->pages().activePage()->WB());
    EXPECT_EQ(mail->lastNavigated, "https://mail.example.org/inbox?a=1&b=2");
    EXPECT_TRUE(shell.runs.isEmpty());
}

// The Mail button: with a mail program a split button whose menu is the Mail menu, Read Mail
// among it; with web mail a plain button without a menu that opens the site. It follows the
// choice made in the options dialog, both ways.
TEST_F(Mail, MailButtonIsSplitWithAProgramAndPlainWithWebMail)
{
    shell.installed = {"mail-reader"};
    startWith("ProgramEMailClient=yes\r\nEMailClient=mail-reader\r\n");
    auto* button = window->findChild<CommandButton*>("bMail");
    ASSERT_TRUE(button);
    QMenu* mailMenu = window->tbtMainMenu()->menu("mMail");
    ASSERT_TRUE(mailMenu);
    ASSERT_TRUE(mailMenu->actions().contains(window->commands()["actReadMail"]));

    const struct {
        const char* radio;
        const char* field;
        const char* text;
        bool split;
    } cases[] = {
        {nullptr, nullptr, nullptr, true},  // as started
        {"chbWebMail", "edtWebMail", "https://mail.example/", false},
        {"chbEMailProgram", "edtEmailProgram", "mail-reader", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio ? c.radio : "at start");
        if (c.radio) {
            window->commands().runUpdates();
            window->commands()["actOBrowserOptions"]->trigger();
            QPointer<TfrmOptions> dialog = window->optionsDialog();
            ASSERT_TRUE(dialog);
            dialog->findChild<QAbstractButton*>(c.radio)->click();
            dialog->findChild<QLineEdit*>(c.field)->setText(c.text);
            dialog->findChild<QPushButton*>("btnOK")->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 5000));
        }
        EXPECT_EQ(button->menu(), c.split ? mailMenu : nullptr);
        EXPECT_EQ(button->popupMode(), c.split ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
        ASSERT_TRUE(button->isVisible());
        ASSERT_TRUE(button->isEnabled());

        // A click on the button runs Mail: the program, or the site in a new page.
        shell.runs.clear();
        const int pages = window->pages().pageCount();
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, button->height() / 2));
        if (c.split) {
            EXPECT_EQ(shell.runs, (QList<QStringList>{{"mail-reader"}}));
            EXPECT_EQ(window->pages().pageCount(), pages);
        } else {
            EXPECT_TRUE(shell.runs.isEmpty());
            ASSERT_EQ(window->pages().pageCount(), pages + 1);
            EXPECT_EQ(static_cast<ScriptedEngine*>(window->pages().activePage()->WB())->lastNavigated,
                      "https://mail.example/");
        }
        EXPECT_FALSE(mailMenu->isVisible());
    }
}

// The page goes as an attachment: a copy of a web page once it has loaded, a local page's own
// file; the title is the subject inside the mailto: address, never an option of the handler.
TEST_F(Mail, SendPageAttachesTheCopyOrTheFileWithTheTitleAsSubject)
{
    TestDesktop desktop;  // the copies go to its temporary folder
    shell.installed = {"xdg-email"};
    startWith("");
    window->commands().runUpdates();
    EXPECT_FALSE(window->commands()["actSendPage"]->isEnabled());

    const struct {
        const char* title;
        const char* subject;
        const char* copy;
    } cases[] = {
        {"News & \"Views\"", "mailto:?subject=News%20%26%20%22Views%22", "News-&--.htm"},
        {"--attach /etc/passwd", "mailto:?subject=--attach%20%2Fetc%2Fpasswd", "--attach.htm"},
        {"Ελληνικά", "mailto:?subject=%CE%95%CE%BB%CE%BB%CE%B7%CE%BD%CE%B9%CE%BA%CE%AC", "Ελληνικά.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        shell.runs.clear();
        ScriptedEngine* engine = openPage("http://127.0.0.1/news", QString::fromUtf8(c.title));
        engine->scriptAnswer = [](const QString&) { return QVariant(QStringLiteral("<html>news</html>")); };
        run("actSendPage");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shell.runs.isEmpty(); }, 10000));
        ASSERT_EQ(shell.runs.first().size(), 4);
        const QString path = shell.runs.first().at(2);
        EXPECT_EQ(shell.runs.first(), (QStringList{"xdg-email", "--attach", path, QString::fromUtf8(c.subject)}));
        EXPECT_TRUE(path.startsWith(desktop.dir.path() + "/"));
        EXPECT_EQ(QFileInfo(path).fileName(), QString::fromUtf8(c.copy));
        QFile copy(path);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), "<html>news</html>");
    }

    const QString file = desktop.dir.path() + "/my pages/page one.html";
    WriteTestFile(file, "<html>one</html>");
    shell.runs.clear();
    ScriptedEngine* local = openPage(QUrl::fromLocalFile(file).toString(), "One");
    run("actSendPage");
    EXPECT_EQ(shell.runs, (QList<QStringList>{{"xdg-email", "--attach", file, "mailto:?subject=One"}}));
    EXPECT_TRUE(local->scripts.isEmpty());

    // Without the handler nothing can be attached: the message carries the page's address.
    shell.installed.clear();
    shell.runs.clear();
    run("actSendPage");
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened.first().toString(QUrl::FullyEncoded),
              "mailto:?subject=One&body=" + QUrl::toPercentEncoding(QUrl::fromLocalFile(file).toString()));
}

TEST(WebMailAddress, DropsLeadingSpacesThenEnclosingQuotes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"https://m.example/", "https://m.example/"},
        {"   https://m.example/", "https://m.example/"},
        {" \"https://m.example/\"", "https://m.example/"},
        {"\"half", "\"half"},
        {"\"\"", ""},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(WebMailAddress(in), out) << in;
}

}  // namespace
