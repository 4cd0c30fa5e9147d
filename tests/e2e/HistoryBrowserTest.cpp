// Visits recorded in the browsing history from real page loads of the engine, against pages of
// a local server: the addresses the server served, with the titles the pages carry.
#include "support/RealEngineWindowFixture.h"

#include "finding/HistoryPanel.h"
#include "pages/TfrmPage.h"
#include "platform/UrlHistory.h"
#include "support/HttpFixture.h"

#include <QWebEnginePage>

#include <QTreeWidget>

class HistoryBrowser : public RealEngineWindowFixture {
protected:
    void SetUp() override
    {
        RealEngineWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
        server.page("/one.html", "<html><head><title>Page One</title></head>"
                                 "<body><a id='next' href='/two.html'>next</a></body></html>");
        server.page("/two.html", "<html><head><title>Page Two</title></head><body>two"
                                 "<iframe src='/frame.html'></iframe></body></html>");
        server.page("/frame.html", "<html><head><title>Inner Frame</title></head><body>frame</body></html>");
    }
    HttpFixture server;
};

TEST_F(HistoryBrowser, PagesLoadedAndLinksFollowedAreRecordedWithTheirTitles)
{
    start();
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    window->pages().OpenText(server.url("/one.html").toString());
    TfrmPage* page = window->pages().activePage();
    ASSERT_TRUE(waitForTitle(page, "Page One"));
    // A link followed in the page is a visit of its own.
    viewOf(page)->page()->runJavaScript("document.getElementById('next').click()");
    ASSERT_TRUE(waitForTitle(page, "Page Two"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hits("/frame.html") == 1; }, kWait));

    UrlHistory& store = window->urlHistory();
    QList<HistoryEntry> entries;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        store.flush();
        entries = store.enumerate({});
        return entries.size() == 2 && entries[0].title == "Page Two";
    }, kWait)) << entries.size();
    EXPECT_EQ(entries[0].url, server.url("/two.html").toString());
    EXPECT_EQ(entries[1], (HistoryEntry{server.url("/one.html").toString(), "Page One", entries[1].lastVisit}));
    // The frame inside the page is no visit of the history.
    EXPECT_GE(entries[1].lastVisit, started);
    EXPECT_LE(entries[1].lastVisit, entries[0].lastVisit);

    // The list view shows them newest first.
    window->historyPanel()->SearchHistory(2);
    auto* tree = window->historyPanel()->findChild<QTreeWidget*>("VTHistory");
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Page Two");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Page One");
}
