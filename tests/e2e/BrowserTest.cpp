// The main window with the real engine against pages of a local server.
#include "support/RealEngineWindowFixture.h"

#include "app/CommandTable.h"
#include "pages/TabButton.h"
#include "pages/TfrmPage.h"
#include "platform/EngineProfile.h"
#include "platform/WebEngineView.h"
#include "support/HttpFixture.h"

#include <QMenu>

class Browser : public RealEngineWindowFixture {
protected:
    void SetUp() override
    {
        RealEngineWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
        server.page("/one.html", "<html><head><title>Page One</title></head><body>one</body></html>");
        server.page("/two.html", "<html><head><title>Page Two</title></head><body>two</body></html>");
        server.page("/three.html", "<html><head><title>Page Three</title></head><body>three</body></html>");
        server.page("/framed.html",
                    "<html><head><title>Framed</title></head><body><iframe src='/one.html'></iframe></body></html>");
        server.page("/closing.html", "<html><head><title>Closing</title></head><body>"
                                     "<script>setTimeout(function() { window.close(); }, 100);</script></body></html>");
    }
    QString url(const char* path) const { return server.url(QString::fromLatin1(path)).toString(); }

    HttpFixture server;
};

TEST_F(Browser, TitleAndAddressReachTheTabAndTheCaption)
{
    ctx.commandLine.parameters = {url("/one.html")};
    start();
    ASSERT_EQ(window->pages().pageCount(), 1);
    TfrmPage* page = window->pages().activePage();
    ASSERT_TRUE(waitForTitle(page, "Page One"));
    EXPECT_EQ(page->tab()->toolTip(), "Page One");
    EXPECT_EQ(window->windowTitle(), "Page One - Orvex Browser");
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->address() == url("/one.html"); }, kWait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->iconIndex() == 9; }, kWait));
}

TEST_F(Browser, AFrameFinishingDoesNotChangeThePageAddress)
{
    start();
    window->pages().OpenText(url("/framed.html"));
    TfrmPage* page = window->pages().activePage();
    ASSERT_TRUE(waitForTitle(page, "Framed"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hits("/one.html") > 0; }, kWait));
    // The page's own load ends only after its frame's, so by then the frame's end has been told.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewOf(page)->busy(); }, kWait));
    EXPECT_EQ(page->address(), url("/framed.html"));
}

TEST_F(Browser, BackAndForwardMenusListTheVisitedTitles)
{
    start();
    window->pages().OpenText(url("/one.html"));
    TfrmPage* page = window->pages().activePage();
    ASSERT_TRUE(waitForTitle(page, "Page One"));
    page->NavigatePage(url("/two.html"));
    ASSERT_TRUE(waitForTitle(page, "Page Two"));
    page->NavigatePage(url("/three.html"));
    ASSERT_TRUE(waitForTitle(page, "Page Three"));

    auto titles = [](QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            out << a->text();
        return out;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return titles(window->pages().mBack()).size() == 2; }, kWait));
    EXPECT_EQ(titles(window->pages().mBack()), (QStringList{"Page Two", "Page One"}));
    EXPECT_TRUE(page->canGoBack());

    // Two entries back from the menu, then the forward menu lists both pages left behind.
    window->pages().mBack()->actions().at(1)->trigger();
    ASSERT_TRUE(waitForTitle(page, "Page One"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return titles(window->pages().mForward()).size() == 2; }, kWait));
    EXPECT_EQ(titles(window->pages().mForward()), (QStringList{"Page Two", "Page Three"}));
    window->commands().runUpdates();
    EXPECT_TRUE(window->commands()["actForward"]->isEnabled());
}

TEST_F(Browser, WindowCloseInThePageClosesItsPageWindow)
{
    start();
    window->pages().OpenText(url("/one.html"));
    window->pages().OpenText(url("/closing.html"));
    ASSERT_EQ(window->pages().pageCount(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->pages().pageCount() == 1; }, kWait));
    EXPECT_EQ(window->pages().activePage()->address(), url("/one.html"));
}

TEST_F(Browser, EncodingCommandDecodesThePageAgainInTheChosenCharacterSet)
{
    // "Привет" in windows-1251, served without a character set of its own.
    const QByteArray cyrillic("\xcf\xf0\xe8\xe2\xe5\xf2");
    HttpFixture::Response response;
    response.headers = {{"Content-Type", "text/html"}};
    response.body = "<html><head><title>" + cyrillic + "</title></head><body>" + cyrillic + "</body></html>";
    server.route("/cyrillic.html", response);
    start();
    window->pages().OpenText(url("/cyrillic.html"));
    TfrmPage* page = window->pages().activePage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->WB()->hasDocument() && !page->caption().isEmpty()
                                              && page->caption() != "about:blank"; }, kWait));
    ASSERT_NE(page->caption(), QString::fromUtf8("Привет"));
    const int requests = server.hits("/cyrillic.html");

    window->commands().runUpdates();
    window->commands()["actLCyrillic"]->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->caption() == QString::fromUtf8("Привет"); }, kWait))
        << page->caption().toStdString();
    EXPECT_EQ(page->address(), url("/cyrillic.html"));
    // The page's own bytes were used again, at most one more request for them.
    EXPECT_LE(server.hits("/cyrillic.html"), requests + 1);

    window->commands()["actTSLargest"]->trigger();
    EXPECT_EQ(page->WB()->zoomLevel(), 4);
}

TEST_F(Browser, AnAddressWithoutSchemeFromTheCommandLineIsAWebAddress)
{
    ctx.commandLine.parameters = {QStringLiteral("127.0.0.1:%1/one.html").arg(server.port())};
    start();
    TfrmPage* page = window->pages().activePage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(waitForTitle(page, "Page One"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->address() == url("/one.html"); }, kWait));
}
