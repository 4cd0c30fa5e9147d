// The main window on the real engine when a page's renderer is killed, when an address cannot be
// reached, and when it closes with downloads still running.
#include "support/RealEngineWindowFixture.h"

#include "app/CommandTable.h"
#include "finding/AddressBar.h"
#include "mainwindow/MenuBar.h"
#include "pages/TfrmDownloads.h"
#include "pages/TfrmPage.h"
#include "platform/EngineDownloads.h"
#include "platform/EngineProfile.h"
#include "platform/WebEngineView.h"
#include "support/HttpFixture.h"
#include "support/ScriptedEnginePrompts.h"
#include "support/SlowServer.h"

#include <QApplication>
#include <QMenu>
#include <QTcpServer>
#include <QWebEnginePage>
#include <signal.h>

class EngineBrowser : public RealEngineWindowFixture {
protected:
    void SetUp() override
    {
        RealEngineWindowFixture::SetUp();
        engineProfile->setPrompts(&enginePrompts);
        engineProfile->setShell(&shell);
        engineProfile->downloads().setFolder(profile.root());
        ctx.downloads = &engineProfile->downloads();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
        for (const char* name : {"One", "Two", "Three"})
            server.page(QStringLiteral("/%1.html").arg(name).toLower(),
                        QStringLiteral("<html><head><title>Page %1</title></head><body>%1</body></html>").arg(name));
    }
    void TearDown() override
    {
        standalone.reset();
        RealEngineWindowFixture::TearDown();
    }

    HttpFixture server;
    ScriptedEnginePrompts enginePrompts;
    std::unique_ptr<WebEngineView> standalone;
};

TEST_F(EngineBrowser, KillingOnePagesRendererLeavesTheWindowAndTheOtherPagesWorking)
{
    start();
    // Another site, so that the engine gives it a renderer of its own.
    window->pages().OpenText(QStringLiteral("http://localhost:%1/one.html").arg(server.port()));
    TfrmPage* other = window->pages().activePage();
    window->pages().OpenText(server.url("/one.html").toString());
    TfrmPage* killed = window->pages().activePage();
    ASSERT_NE(killed, other);
    ASSERT_TRUE(waitForTitle(other, "Page One"));
    ASSERT_TRUE(waitForTitle(killed, "Page One"));
    const qint64 pid = viewOf(killed)->page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    ASSERT_NE(viewOf(other)->page()->renderProcessPid(), pid);

    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewOf(killed)->stopped(); }, kWait));
    EXPECT_TRUE(viewOf(killed)->findChild<QWidget*>("pnlStopped")->isVisible());
    EXPECT_FALSE(viewOf(other)->stopped());

    // The other page goes on loading pages, and the window opens new ones.
    other->NavigatePage(QStringLiteral("http://localhost:%1/two.html").arg(server.port()));
    ASSERT_TRUE(waitForTitle(other, "Page Two"));
    EXPECT_TRUE(window->isVisible());

    // Refresh brings the stopped page back.
    ASSERT_EQ(window->pages().activePage(), killed);
    window->commands().runUpdates();
    window->commands()["actRefresh"]->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewOf(killed)->stopped(); }, kWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewOf(killed)->busy() && killed->iconIndex() == 9; }, kWait));
    EXPECT_EQ(killed->address(), server.url("/one.html").toString());

    window->pages().OpenText(server.url("/three.html").toString());
    ASSERT_TRUE(waitForTitle(window->pages().activePage(), "Page Three"));
    EXPECT_EQ(window->pages().pageCount(), 3);
}

TEST_F(EngineBrowser, AnUnreachableAddressStaysInTheAddressBarWithTheErrorInThePage)
{
    QTcpServer gone;
    gone.listen(QHostAddress::LocalHost, 0);
    const QString address = QStringLiteral("http://127.0.0.1:%1/away.html").arg(gone.serverPort());
    gone.close();
    start();
    window->pages().OpenText(address);
    TfrmPage* page = window->pages().activePage();
    ASSERT_TRUE(waitForTitle(page, "The page cannot be displayed"));
    EXPECT_EQ(page->address(), address);
    EXPECT_EQ(window->tbtAddressBar()->text(), address);
}

TEST_F(EngineBrowser, DownloadsStillRunningAreAskedAboutAtExit)
{
    SlowServer slow(QByteArray(8 * 1024 * 1024, 'd'), "long.bin", 64 * 1024, 20);
    start();
    int accepted = 0;
    QObject::connect(window.get(), &TfrmOrvexBrowser::closeAccepted, window.get(), [&] { ++accepted; });

    // The Tools menu lists the downloads window.
    QAction* command = window->commands()["actDownloads"];
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(window->tbtMainMenu()->menu("mTools")->actions().contains(command));

    // A download running outside any page window, so that only the downloads are asked about.
    enginePrompts.acceptSuggestion = true;
    standalone = std::make_unique<WebEngineView>(*engineProfile);
    standalone->navigate(slow.url().toString());
    EngineDownloads& downloads = engineProfile->downloads();
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloads.runningCount() == 1 && slow.sentBytes() > 0; }, kWait));
    slow.hold();
    EngineDownload* download = downloads.downloads().at(0);
    // The main window's downloads window showed itself with the download.
    TfrmDownloads* downloadsWindow = nullptr;
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<TfrmDownloads*>(shown))
            downloadsWindow = found;
    ASSERT_NE(downloadsWindow, nullptr);
    EXPECT_TRUE(downloadsWindow->isVisible());
    EXPECT_EQ(downloadsWindow->rows().size(), 1);
    downloadsWindow->hide();
    window->commands().runUpdates();
    command->trigger();
    EXPECT_TRUE(downloadsWindow->isVisible());

    // No: the program stays, and so does the download.
    enginePrompts.cancelDownloadsAnswers = {false};
    window->close();
    EXPECT_EQ(enginePrompts.cancelDownloadsQuestions, QList<int>{1});
    EXPECT_EQ(accepted, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(download->state(), EngineDownload::State::Running);

    // Yes: the download is cancelled and the program closes.
    enginePrompts.cancelDownloadsAnswers = {true};
    window->close();
    EXPECT_EQ(enginePrompts.cancelDownloadsQuestions, (QList<int>{1, 1}));
    EXPECT_EQ(accepted, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return download->state() == EngineDownload::State::Cancelled; }, kWait));
}
