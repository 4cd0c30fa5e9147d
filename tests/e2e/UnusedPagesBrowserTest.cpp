// Pages left unused in the background with the real engine: with the setting on, a hidden page is
// frozen and then discarded as the engine recommends, keeps its tab, title and address, and loads
// again when it is shown; with the setting off it stays as it is.
#include "support/RealEngineWindowFixture.h"

#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "support/HttpFixture.h"

#include <QWebEnginePage>

class UnusedPagesBrowser : public RealEngineWindowFixture {
protected:
    void SetUp() override
    {
        RealEngineWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nProperlyClosed=yes\r\n\r\n");
        // Not kept by the cache: a page loaded again is asked for again.
        server.route("/first.html", HttpFixture::Response{200, {{"Cache-Control", "no-store"}},
                                                          "<html><head><title>First</title></head><body>first</body></html>"});
        server.page("/second.html", "<html><head><title>Second</title></head><body>second</body></html>");
    }
    // Two loaded pages, the first behind the second.
    std::pair<TfrmPage*, TfrmPage*> twoPages()
    {
        start();
        PageManager& pages = window->pages();
        pages.OpenText(server.url("/first.html").toString());
        TfrmPage* first = pages.activePage();
        EXPECT_TRUE(waitForTitle(first, "First"));
        pages.OpenText(server.url("/second.html").toString());
        TfrmPage* second = pages.activePage();
        EXPECT_TRUE(waitForTitle(second, "Second"));
        EXPECT_NE(first, second);
        return {first, second};
    }
    static QWebEnginePage::LifecycleState stateOf(TfrmPage* page) { return viewOf(page)->page()->lifecycleState(); }

    HttpFixture server;
};

TEST_F(UnusedPagesBrowser, AHiddenPageIsDiscardedKeepsItsTabAndLoadsAgainWhenShown)
{
    auto [first, second] = twoPages();
    ASSERT_FALSE(HasFailure());
    viewOf(first)->setUnusedDelays(20, 20);
    window->pages().setDiscardUnusedPages(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stateOf(first) == QWebEnginePage::LifecycleState::Discarded; }, kWait));
    // The page shown is left alone; the discarded one keeps what its tab and the saved list show.
    EXPECT_EQ(stateOf(second), QWebEnginePage::LifecycleState::Active);
    EXPECT_EQ(first->caption(), "First");
    EXPECT_EQ(first->address(), server.url("/first.html").toString());
    EXPECT_EQ(window->pages().pageCount(), 2);

    const int asked = server.hits("/first.html");
    first->bringToFront();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hits("/first.html") == asked + 1; }, kWait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return stateOf(first) == QWebEnginePage::LifecycleState::Active; }, kWait));
    EXPECT_TRUE(waitForTitle(first, "First"));
}

TEST_F(UnusedPagesBrowser, WithTheSettingOffAHiddenPageStaysActive)
{
    auto [first, second] = twoPages();
    ASSERT_FALSE(HasFailure());
    window->pages().OpenText(server.url("/first.html").toString());
    TfrmPage* third = window->pages().activePage();
    ASSERT_TRUE(waitForTitle(third, "First"));
    // Both pages behind the third wait as briefly; only the second may be discarded, and once it
    // is, the first has been unused as long.
    viewOf(first)->setUnusedDelays(20, 20);
    viewOf(second)->setUnusedDelays(20, 20);
    viewOf(second)->setDiscardWhenUnused(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stateOf(second) == QWebEnginePage::LifecycleState::Discarded; }, kWait));
    EXPECT_EQ(stateOf(first), QWebEnginePage::LifecycleState::Active);
    EXPECT_EQ(stateOf(third), QWebEnginePage::LifecycleState::Active);
}
