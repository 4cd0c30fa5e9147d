// Proxy switching with the real engine: a made-up host name only the test's proxy answers (the
// engine never sends a loopback address through a proxy), judged by what the proxy relayed.
#include "support/FileBytes.h"
#include "support/HttpFixture.h"
#include "support/RealEngineWindowFixture.h"

#include "app/CommandTable.h"
#include "browsing/ProxyMenu.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"

#include <QNetworkProxy>
#include <QNetworkProxyFactory>

namespace {
constexpr const char* kHost = "orvex-test.invalid";
constexpr const char* kErrorTitle = "The page cannot be displayed";

QString address(int n)
{
    return QStringLiteral("http://%1/page%2.html").arg(QString::fromLatin1(kHost)).arg(n);
}
}  // namespace

class ProxyBrowser : public RealEngineWindowFixture {
protected:
    void SetUp() override
    {
        RealEngineWindowFixture::SetUp();
        // The proxy answers every page of the made-up host with a page titled after it; the
        // request line carries the whole address, which is what the log keeps as the path.
        for (int n = 0; n < 30; ++n)
            proxy.page(address(n), QStringLiteral("<html><head><title>Relayed %1</title></head></html>").arg(n));
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
        WriteFileBytes(profile.file("proxies.dat"), QStringLiteral("127.0.0.1:%1\r\n").arg(proxy.port()).toUtf8());
    }
    void TearDown() override
    {
        RealEngineWindowFixture::TearDown();
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
    }
    void choose(const QString& caption)
    {
        for (QAction* item : window->proxyMenu().proxyItems())
            if (item->text() == caption)
                return item->trigger();
        window->commands().runUpdates();
        QAction* fixed = window->commands()[caption == "Connect Directly" ? "actCNTDirect" : "actIEConnection"];
        ASSERT_TRUE(fixed->isEnabled());
        fixed->trigger();
    }
    QString proxyItem() const { return QStringLiteral("127.0.0.1:%1").arg(proxy.port()); }
    bool relayed(int n) const { return proxy.requestedPaths().contains(address(n)); }

    HttpFixture proxy;
};

TEST_F(ProxyBrowser, TheNextLoadAfterEachSwitchGoesTheChosenWay)
{
    start();
    TfrmPage* page = window->pages().CreatePage(false, true);

    choose(proxyItem());
    page->NavigatePage(address(0));
    ASSERT_TRUE(waitForTitle(page, "Relayed 0")) << page->caption().toStdString();
    EXPECT_TRUE(relayed(0));

    choose("Connect Directly");
    page->NavigatePage(address(1));
    ASSERT_TRUE(waitForTitle(page, kErrorTitle)) << page->caption().toStdString();
    EXPECT_FALSE(relayed(1));

    // Back and forth, each load right after its switch.
    for (int n = 2; n < 12; ++n) {
        const bool viaProxy = n % 2 == 0;
        choose(viaProxy ? proxyItem() : QStringLiteral("Connect Directly"));
        page->NavigatePage(address(n));
        const QString title = viaProxy ? QStringLiteral("Relayed %1").arg(n) : QString::fromLatin1(kErrorTitle);
        ASSERT_TRUE(waitForTitle(page, title)) << n << " " << page->caption().toStdString();
        // A direct load that ended on the error page has ended: had it gone to the proxy, the
        // proxy would have seen it before.
        EXPECT_EQ(relayed(n), viaProxy) << n;
    }
    // Nothing of the made-up host went to the proxy but the loads meant for it.
    for (const QString& path : proxy.requestedPaths())
        if (path.contains(QLatin1String(kHost))) {
            const int n = path.section("page", 1).section(".", 0, 0).toInt();
            EXPECT_EQ(n % 2, 0) << path.toStdString();
        }
}

TEST_F(ProxyBrowser, TheStoredProxyIsUsedFromTheFirstLoad)
{
    writeSettingsFile(QStringLiteral("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nProxy=%1\r\n\r\n")
                          .arg(proxyItem())
                          .toUtf8());
    start();
    TfrmPage* page = window->pages().CreatePage(false, true);
    page->NavigatePage(address(20));
    ASSERT_TRUE(waitForTitle(page, "Relayed 20")) << page->caption().toStdString();
}
