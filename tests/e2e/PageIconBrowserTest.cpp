// The page window's title-bar icon on the real engine: the page's own icon once the engine has
// fetched it from the local server.
#include "support/RealEngineWindowFixture.h"

#include "pages/PageImages.h"
#include "pages/TfrmPage.h"
#include "support/HttpFixture.h"

#include <QBuffer>
#include <QImage>

namespace {
QImage imageOf(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}
}  // namespace

using PageIconBrowser = RealEngineWindowFixture;

TEST_F(PageIconBrowser, PageWindowTakesTheIconThePageGives)
{
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nOpenMax=no\r\n\r\n");
    HttpFixture server;
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(QColor(200, 30, 140));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    HttpFixture::Response icon;
    icon.headers = {{"Content-Type", "image/png"}};
    icon.body = png;
    server.route("/mark.png", icon);
    server.page("/with-icon.html", "<html><head><title>Marked</title><link rel='icon' href='/mark.png'></head>"
                                   "<body>marked</body></html>");

    start();
    window->pages().OpenText(server.url("/with-icon.html").toString());
    TfrmPage* page = window->pages().activePage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(spinUntil([&] { return page->caption() == "Marked"; }, kWait));
    ASSERT_TRUE(spinUntil([&] { return server.hits("/mark.png") > 0; }, kWait)) << "the engine asks for the icon";
    const QImage document = imageOf(PageDocumentIcon());
    ASSERT_TRUE(spinUntil([&] { return imageOf(page->windowIcon()) != document; }, kWait));
    const QImage shown = imageOf(page->windowIcon());
    EXPECT_EQ(QColor(shown.pixel(8, 8)), QColor(200, 30, 140));
}
