// Privacy cleaning with the real engine: pages that set cookies and are cached, then each
// cleaner judged by the store itself (the engine's cookie jar and what the server is sent, the
// cache folder's size) while the other store stays as it was.
#include "support/HttpFixture.h"
#include "support/RealEngineWindowFixture.h"

#include "app/CommandTable.h"
#include "app/MessageTexts.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"

#include <QDirIterator>
#include <QNetworkCookie>
#include <QSet>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

namespace {
constexpr qint64 kCachedBytes = 512 * 1024;

qint64 folderSize(const QString& path)
{
    qint64 size = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        size += it.fileInfo().size();
    }
    return size;
}
}  // namespace

class PrivacyBrowser : public RealEngineWindowFixture {
protected:
    void SetUp() override
    {
        RealEngineWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
        // A page that sets a cookie and carries a large picture the engine may keep for an hour.
        server.route("/visit.html", HttpFixture::Response{
                                        200,
                                        {{"Set-Cookie", "visit=1; Max-Age=3600; Path=/"}},
                                        "<html><head><title>Visited</title></head><body><img src=\"/big.png\"></body></html>"});
        server.route("/big.png", HttpFixture::Response{200,
                                                       {{"Content-Type", "image/png"}, {"Cache-Control", "max-age=3600"}},
                                                       QByteArray(kCachedBytes, 'p')});
        // A page that shows its query and the cookies it was sent as its title.
        server.route("/check.html", [](const HttpFixture::Request& request) {
            const QByteArray cookie = request.header("Cookie");
            return HttpFixture::Response{200, {},
                                         "<html><head><title>Check " + request.target.mid(request.target.indexOf('?') + 1)
                                             + ": " + (cookie.isEmpty() ? QByteArray("none") : cookie)
                                             + "</title></head></html>"};
        });
    }
    void watchCookieJar()
    {
        QWebEngineCookieStore* store = engineProfile->profile()->cookieStore();
        QObject::connect(store, &QWebEngineCookieStore::cookieAdded, store,
                         [this](const QNetworkCookie& c) { jar.insert(c.name() + "@" + c.domain()); });
        QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, store,
                         [this](const QNetworkCookie& c) { jar.remove(c.name() + "@" + c.domain()); });
        store->loadAllCookies();
    }
    void run(const char* command)
    {
        window->commands().runUpdates();
        ASSERT_TRUE(window->commands()[command]->isEnabled()) << command;
        prompts.answers = {true};
        window->commands()[command]->trigger();
    }
    QString cacheFolder() const { return engineProfile->profile()->cachePath(); }
    bool visit(TfrmPage* page)
    {
        page->NavigatePage(server.url("/visit.html").toString());
        return waitForTitle(page, "Visited");
    }
    QString cookiesSent(TfrmPage* page, int n)
    {
        page->NavigatePage(server.url(QStringLiteral("/check.html?%1").arg(n)).toString());
        const QString prefix = QStringLiteral("Check %1: ").arg(n);
        if (!QTest::qWaitFor([&] { return page->caption().startsWith(prefix); }, kWait))
            return QStringLiteral("(no page: %1)").arg(page->caption());
        return page->caption().mid(prefix.size());
    }

    HttpFixture server;
    QSet<QString> jar;
};

TEST_F(PrivacyBrowser, ClearingCookiesEmptiesTheJarAndLeavesTheCache)
{
    start();
    watchCookieJar();
    TfrmPage* page = window->pages().CreatePage(false, true);
    ASSERT_TRUE(visit(page));
    ASSERT_EQ(cookiesSent(page, 1), "visit=1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !jar.isEmpty(); }, kWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return folderSize(cacheFolder()) >= kCachedBytes; }, kWait));

    run("actClearCookies");
    EXPECT_EQ(prompts.questions.last(), MessageText("scfmClearCookies"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return jar.isEmpty(); }, kWait));
    EXPECT_EQ(cookiesSent(page, 2), "none");
    EXPECT_GE(folderSize(cacheFolder()), kCachedBytes);
}

TEST_F(PrivacyBrowser, ClearingTemporaryFilesEmptiesTheCacheAndLeavesTheCookies)
{
    start();
    TfrmPage* page = window->pages().CreatePage(false, true);
    ASSERT_TRUE(visit(page));
    ASSERT_TRUE(QTest::qWaitFor([&] { return folderSize(cacheFolder()) >= kCachedBytes; }, kWait));

    run("actClearTemp");
    EXPECT_EQ(prompts.notices, QStringList{MessageText("sTempCleared")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return folderSize(cacheFolder()) < kCachedBytes / 4; }, kWait))
        << folderSize(cacheFolder());
    EXPECT_EQ(cookiesSent(page, 3), "visit=1");
    // The picture comes from the server again.
    const int before = server.hits("/big.png");
    ASSERT_TRUE(visit(page));
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.hits("/big.png") > before; }, kWait));
}
