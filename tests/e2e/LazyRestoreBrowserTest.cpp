// A restore of many saved pages with the real engine: the pages behind the active one fetch
// nothing until they are shown, judged by what the local server saw.
#include "support/RealEngineWindowFixture.h"

#include "pages/PageManager.h"
#include "pages/TabButton.h"
#include "pages/TfrmPage.h"
#include "support/HttpFixture.h"

#include <QFile>

class LazyRestoreBrowser : public RealEngineWindowFixture {
protected:
    static constexpr int kPages = 20;
    void SetUp() override
    {
        RealEngineWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nProperlyClosed=yes\r\n\r\n");
        QByteArray list;
        for (int i = 0; i < kPages; ++i) {
            server.page(path(i), QStringLiteral("<html><head><title>Saved %1</title></head><body>%1</body></html>").arg(i));
            list += server.url(path(i)).toString().toUtf8() + "\r\n";
        }
        QFile pages(profile.file("pages.dat"));
        ASSERT_TRUE(pages.open(QIODevice::WriteOnly));
        pages.write(list);
    }
    static QString path(int i) { return QStringLiteral("/saved%1.html").arg(i); }
    // The saved pages the server was asked for, in order.
    QStringList fetched() const
    {
        QStringList out;
        for (const HttpFixture::Request& request : server.requests())
            if (request.path.startsWith("/saved"))
                out << QString::fromUtf8(request.path);
        return out;
    }

    HttpFixture server;
};

TEST_F(LazyRestoreBrowser, OnlyTheActivePageIsFetchedUntilAnotherTabIsShown)
{
    start();
    PageManager& pages = window->pages();
    ASSERT_EQ(pages.pageCount(), kPages);
    TfrmPage* active = pages.activePage();
    ASSERT_TRUE(waitForTitle(active, "Saved 0"));
    // The others show their addresses as titles meanwhile.
    TfrmPage* seventh = nullptr;
    for (TfrmPage* page : pages.pagesInTabOrder())
        if (page->address() == server.url(path(7)).toString())
            seventh = page;
    ASSERT_NE(seventh, nullptr);
    EXPECT_EQ(seventh->tab()->toolTip(), server.url(path(7)).toString());

    QTest::mouseClick(seventh->tab(), Qt::LeftButton);
    ASSERT_TRUE(waitForTitle(seventh, "Saved 7"));
    EXPECT_EQ(seventh->tab()->toolTip(), "Saved 7");
    // By the time the shown page has loaded, the server has seen just the two pages shown.
    EXPECT_EQ(fetched(), (QStringList{path(0), path(7)}));
    EXPECT_EQ(pages.pageCount(), kPages);
}
