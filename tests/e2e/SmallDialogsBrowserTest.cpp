// The small dialogs in the main window on the real engine, against pages of a local server:
// "Open a Link" with a typed address without a scheme, the source view, and the check for a
// new version from the Help menu, with a version page that answers and one that never does.
#include "app/CommandTable.h"
#include "support/RealEngineWindowFixture.h"

#include "mainwindow/MenuBar.h"
#include "options/HtmlEditors.h"
#include "options/TfrmCheckNew.h"
#include "options/TfrmOpenLink.h"
#include "pages/TfrmPage.h"
#include "support/HttpFixture.h"
#include "support/SilentServer.h"
#include "support/TestDesktop.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QPushButton>

class SmallDialogsBrowser : public RealEngineWindowFixture {
protected:
    void SetUp() override
    {
        RealEngineWindowFixture::SetUp();
        server.page("/link.html", "<html><head><title>Linked Page</title></head><body>linked</body></html>");
        server.page("/other.html", "<html><head><title>Other Page</title></head><body>other</body></html>");
    }
    QString hostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(server.port()); }

    HttpFixture server;
};

TEST_F(SmallDialogsBrowser, OpenALinkLoadsATypedAddressWithoutASchemeInANewPage)
{
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    start();
    window->pages().OpenText(server.url("/other.html").toString());
    TfrmPage* first = window->pages().activePage();
    ASSERT_TRUE(waitForTitle(first, "Other Page"));

    window->commands()["actOpenLink"]->trigger();
    auto* dialog = window->findChild<TfrmOpenLink*>();
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->findChild<QWidget*>("cbNew"), Qt::LeftButton);
    QTest::keyClicks(dialog->findChild<QComboBox*>("cbLink")->lineEdit(), hostAndPort() + "/link.html");
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);

    ASSERT_EQ(window->pages().pageCount(), 2);
    TfrmPage* linked = window->pages().activePage();
    ASSERT_NE(linked, first);
    ASSERT_TRUE(waitForTitle(linked, "Linked Page"));
    EXPECT_EQ(linked->address(), server.url("/link.html").toString());
    EXPECT_EQ(server.hits("/link.html"), 1);
    EXPECT_EQ(first->caption(), "Other Page");
}

TEST_F(SmallDialogsBrowser, SourceOpensTheEnginesSourceViewOfThePage)
{
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    start();
    window->pages().OpenText(server.url("/link.html").toString());
    TfrmPage* page = window->pages().activePage();
    ASSERT_TRUE(waitForTitle(page, "Linked Page"));
    window->commands().runUpdates();
    ASSERT_TRUE(window->commands()["actSource"]->isEnabled());
    window->commands()["actSource"]->trigger();
    ASSERT_EQ(window->pages().pageCount(), 2);
    TfrmPage* source = window->pages().activePage();
    EXPECT_TRUE(QTest::qWaitFor([&] { return source->WB()->locationUrl().startsWith("view-source:"); }, kWait))
        << source->WB()->locationUrl().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.hits("/link.html") == 2; }, kWait));
}

// The Help menu's check asks the version page of the setting; a newer number offers the
// download page of the same site, which Yes opens in a new page.
TEST_F(SmallDialogsBrowser, CheckForNewVersionOffersTheDownloadPage)
{
    server.route("/update/version.htm", HttpFixture::Response{200, {{"Content-Type", "text/plain"}}, "800200100\r\n"});
    server.page("/download.html", "<html><head><title>Download</title></head><body>get it</body></html>");
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nVersionPage="
                      + server.url("/update/version.htm").toEncoded() + "\r\n\r\n");
    start();
    window->commands()["actCheckNew"]->trigger();
    auto* check = window->findChild<TfrmCheckNew*>();
    ASSERT_TRUE(check);
    ASSERT_TRUE(QTest::qWaitFor([&] { return check->finished(); }, kWait));
    auto* yes = check->findChild<QPushButton*>("btnYes");
    ASSERT_TRUE(yes->isVisible());
    QTest::mouseClick(yes, Qt::LeftButton);
    ASSERT_EQ(window->pages().pageCount(), 1);
    EXPECT_TRUE(waitForTitle(window->pages().activePage(), "Download"));
    EXPECT_EQ(server.hits("/update/version.htm"), 1);
}

// A version page that never answers holds nothing up: while the check waits, a page opened in
// the window loads and shows its title; closing the check gives the request up.
TEST_F(SmallDialogsBrowser, AVersionPageThatNeverAnswersLeavesTheWindowWorking)
{
    SilentServer silent;
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nVersionPage="
                      + silent.url("/update/version.htm").toUtf8() + "\r\n\r\n");
    start();
    window->commands()["actCheckNew"]->trigger();
    auto* check = window->findChild<TfrmCheckNew*>();
    ASSERT_TRUE(check);
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.connections == 1; }, kWait));

    window->pages().OpenText(server.url("/other.html").toString());
    TfrmPage* page = window->pages().activePage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitForTitle(page, "Other Page"));
    EXPECT_FALSE(check->finished());
    EXPECT_EQ(server.hits("/other.html"), 1);

    QTest::mouseClick(check->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return silent.closed == 1; }, kWait));
}

// The copy an editor gets is the page's markup as the engine holds it, written in UTF-8 with its
// declared character set made UTF-8, so that it reads as the page did.
TEST_F(SmallDialogsBrowser, AnEditorGetsTheSavedMarkupOfTheLoadedPage)
{
    server.route("/latin.html",
                 HttpFixture::Response{200,
                                       {{"Content-Type", "text/html"}},
                                       "<!DOCTYPE html><html><head><meta charset=\"windows-1252\"><title>Caf\xe9 "
                                       "& Co</title></head><body><p id=\"t\">caf\xe9</p>"
                                       "<script>document.getElementById('t').textContent += ' ok';</script>"
                                       "</body></html>"});
    TestDesktop desktop;
    const QString editor = desktop.program("page-editor");
    WriteTestFile(desktop.userApps() + "page-editor.desktop", HtmlAppEntry("Page Editor", "page-editor %U"));
    shell.installed = {editor};
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    start();
    QMenu* editors = window->tbtMainMenu()->menu("mEditors");
    ASSERT_EQ(editors->actions().size(), 1);

    window->pages().OpenText(server.url("/latin.html").toString());
    TfrmPage* page = window->pages().activePage();
    ASSERT_TRUE(waitForTitle(page, QString::fromUtf8("Caf\u00e9 & Co")));
    QSignalSpy started(&window->htmlEditors(), &HtmlEditors::editorStarted);
    editors->actions().first()->trigger();
    ASSERT_TRUE(started.wait(kWait));
    const QString path = started.first().first().toString();
    EXPECT_EQ(QFileInfo(path).fileName(), QString::fromUtf8("Caf\u00e9-&-C.htm"));
    ASSERT_EQ(shell.runs.size(), 1);
    EXPECT_EQ(shell.runs.first(), (QStringList{editor, QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)}));
    QFile copy(path);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QString markup = QString::fromUtf8(copy.readAll());
    EXPECT_TRUE(markup.startsWith("<!DOCTYPE html>")) << markup.toStdString();
    EXPECT_TRUE(markup.contains(QString::fromUtf8("caf\u00e9 ok"))) << markup.toStdString();
    EXPECT_TRUE(markup.contains("<meta charset=\"utf-8\">")) << markup.toStdString();
}
