// How the pages lie: pages covered by a maximised active page stop rendering and show again
// when uncovered, and the system buttons act on the maximised page in the order they were used.
#include "support/MainWindowFixture.h"

#include "app/CommandTable.h"
#include "pages/TfrmPage.h"

namespace {
class Arrangement : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    }
    PageManager& pm() { return window->pages(); }
    TfrmPage* open(const QString& address)
    {
        pm().OpenText(address);
        return pm().pagesInTabOrder().last();
    }
    void run(const char* name)
    {
        window->commands().runUpdates();
        window->commands()[name]->trigger();
    }
    // The pages whose views are covered, in tab order.
    QList<TfrmPage*> covered()
    {
        QList<TfrmPage*> out;
        for (TfrmPage* page : pm().pagesInTabOrder())
            if (page->WB()->covered())
                out << page;
        return out;
    }
    bool becomes(const QList<TfrmPage*>& expected)
    {
        return QTest::qWaitFor([&] { return covered() == expected; }, 5000);
    }
};
}  // namespace

TEST_F(Arrangement, PagesBehindAMaximisedActivePageAreCoveredUntilItStopsCoveringThem)
{
    start();
    TfrmPage* a = open("http://127.0.0.1/a");
    TfrmPage* b = open("http://127.0.0.1/b");
    TfrmPage* c = open("http://127.0.0.1/c");
    ASSERT_TRUE(c->maximised());
    EXPECT_TRUE(becomes({a, b})) << covered().size();

    // Another maximised page in front: the one that was in front is covered now.
    a->bringToFront();
    EXPECT_TRUE(becomes({b, c})) << covered().size();

    // Side by side nothing covers anything.
    run("actCascade");
    EXPECT_TRUE(becomes({})) << covered().size();

    // Maximised again from its tab menu, the page covers the others.
    b->WMSysCommand(TfrmPage::SysCommand::Maximize);
    EXPECT_TRUE(becomes({a, c})) << covered().size();

    // Minimised, it covers nothing.
    b->WMSysCommand(TfrmPage::SysCommand::Minimize);
    EXPECT_TRUE(becomes({})) << covered().size();

    // Restored to its maximised state, and then closed: the pages behind show again.
    b->WMSysCommand(TfrmPage::SysCommand::Maximize);
    EXPECT_TRUE(becomes({a, c})) << covered().size();
    pm().postClose(b);
    EXPECT_TRUE(becomes({})) << covered().size();
}

TEST_F(Arrangement, SystemMinimiseAfterSystemCloseMinimisesTheNextMaximisedPage)
{
    start();
    TfrmPage* a = open("http://127.0.0.1/a");
    TfrmPage* b = open("http://127.0.0.1/b");
    ASSERT_TRUE(a->maximised());
    ASSERT_TRUE(b->maximised());
    ASSERT_EQ(pm().activePage(), b);

    // The close is still pending when Minimise comes: Minimise waits for it.
    run("actSysClose");
    run("actSysMinimize");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pm().pageCount() == 1 && a->isMinimized(); }, 5000))
        << pm().pageCount() << " " << a->isMinimized();
    EXPECT_EQ(pm().pagesInTabOrder(), QList<TfrmPage*>{a});
}
