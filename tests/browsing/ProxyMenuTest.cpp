// The Proxy menu through the real main window: its items from "proxies.dat", the check marks,
// and the route each choice gives the process.
#include "support/FileBytes.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingEngineControls.h"

#include "app/AccessKeys.h"
#include "app/CommandTable.h"
#include "app/SettingsStore.h"
#include "browsing/ProxyMenu.h"
#include "mainwindow/MenuBar.h"
#include "mainwindow/Toolbars.h"
#include "platform/ProxyRouting.h"
#include "platform/SafeFile.h"
#include "platform/UserAgentToken.h"

#include <QMenu>
#include <QToolButton>
#include <optional>

namespace {
class RecordingRouting : public ProxyRouting {
public:
    void route(const ProxyRoute& route) override { routes.append(route); }
    QList<ProxyRoute> routes;
};

const ProxyRoute kSystem{ProxyRoute::Kind::System, {}, 0};
const ProxyRoute kDirect{ProxyRoute::Kind::Direct, {}, 0};
ProxyRoute server(const char* host, quint16 port)
{
    return {ProxyRoute::Kind::Server, QString::fromUtf8(host), port};
}
}  // namespace

class ProxyMenuTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ctx.proxy = &routing;
        SetFileProblemHandler([this](const QString& path, const QString& message) { problems << path + ": " + message; });
    }
    void TearDown() override
    {
        SetFileProblemHandler({});
        ResetFileProblemReports();
        MainWindowFixture::TearDown();
    }
    void startWith(const QByteArray& proxies, const QString& proxySetting = QString())
    {
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nProxy=" + proxySetting.toUtf8() + "\r\n");
        if (!proxies.isNull())
            WriteFileBytes(profile.file("proxies.dat"), proxies);
        start();
        window->commands().runUpdates();
    }
    QMenu* mProxy() const { return window->tbtMainMenu()->menu("mProxy"); }
    // The menu's items by caption, separators as "-", a checked item marked with "*".
    QStringList items() const
    {
        QStringList out;
        for (QAction* a : mProxy()->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : (a->isChecked() ? "*" : "") + CommandCaption(*a));
        return out;
    }
    QAction* item(const QString& caption) const
    {
        for (QAction* a : mProxy()->actions())
            if (CommandCaption(*a) == caption)
                return a;
        return nullptr;
    }

    RecordingRouting routing;
    QStringList problems;
};

TEST_F(ProxyMenuTest, AFreshProfileUsesTheDesktopSettingAndChangesNothing)
{
    startWith(QByteArray());
    EXPECT_EQ(items(), (QStringList{"Customize...", "-", "*Internet Explorer Setting", "Connect Directly", "-"}));
    EXPECT_TRUE(routing.routes.isEmpty());
    // The Proxy button drops down the same menu.
    auto* button = window->tbtButtons()->findChild<QToolButton*>("bProxy");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->menu(), mProxy());
}

TEST_F(ProxyMenuTest, ListsTheFileInItsOrderAndChecksTheStoredChoice)
{
    startWith("b.example:2\r\na.example:1\r\n[::1]:8080\r\n", "a.example:1");
    EXPECT_EQ(items(), (QStringList{"Customize...", "-", "Internet Explorer Setting", "Connect Directly", "-",
                                    "b.example:2", "*a.example:1", "[::1]:8080"}));
    // The stored choice is applied once at start.
    EXPECT_EQ(routing.routes, (QList<ProxyRoute>{server("a.example", 1)}));
}

TEST_F(ProxyMenuTest, TheStoredChoiceAndTheTokenAreInForceBeforeTheFirstStartPageIsMade)
{
    // A page made before them would ask for its document directly, and again once the agent changes.
    RecordingEngineControls controls;
    ctx.engineControls = &controls;
    std::optional<QList<ProxyRoute>> routesThen;
    bool tokenThen = false;
    engines.onCreate = [&](ScriptedEngine&) {
        if (routesThen)
            return;
        routesThen = routing.routes;
        tokenThen = controls.userAgent().contains(QLatin1String(kUserAgentToken));
    };
    WriteFileBytes(profile.file("proxies.dat"), "a.example:1\r\n");
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=yes\r\nProxy=a.example:1\r\n");
    start();
    ASSERT_EQ(window->pages().pageCount(), 1);
    ASSERT_TRUE(routesThen.has_value());
    EXPECT_EQ(*routesThen, (QList<ProxyRoute>{server("a.example", 1)}));
    EXPECT_TRUE(tokenThen);
}

TEST_F(ProxyMenuTest, EachChoiceIsStoredAndRoutesTheProcessAtOnce)
{
    startWith("b.example:2\r\n[::1]:8080\r\n");
    item("[::1]:8080")->trigger();
    EXPECT_EQ(ReadSetting("Proxy"), "[::1]:8080");
    item("Connect Directly")->trigger();
    EXPECT_EQ(ReadSetting("Proxy"), "CNTDIRECT");
    item("b.example:2")->trigger();
    // Back to the desktop's setting takes effect at once too: no restart is asked for.
    item("Internet Explorer Setting")->trigger();
    EXPECT_EQ(ReadSetting("Proxy"), "");
    EXPECT_TRUE(prompts.notices.isEmpty());
    EXPECT_EQ(routing.routes, (QList<ProxyRoute>{server("::1", 8080), kDirect, server("b.example", 2), kSystem}));
    // One choice is checked at a time.
    EXPECT_EQ(items().filter(QRegularExpression("^\\*")), (QStringList{"*Internet Explorer Setting"}));
    FlushSettings();
    EXPECT_EQ(fileValue("Proxy"), "");
}

TEST_F(ProxyMenuTest, BadLinesAreLeftOutAndToldOnce)
{
    QByteArray bytes = ":80\r\nhost:\r\nhost:99999\r\ngood:8080\r\n";
    bytes += QByteArray("\x01\xff\x00garbage\r\n", 12);
    bytes += QByteArray(1024 * 1024, 'h') + "\r\n";
    startWith(bytes);
    EXPECT_EQ(items().mid(5), (QStringList{"good:8080"}));
    ASSERT_EQ(problems.size(), 1) << problems.join("\n").toStdString();
    EXPECT_TRUE(problems[0].contains("5 lines")) << problems[0].toStdString();
    // The file is the user's: it is not rewritten.
    EXPECT_EQ(ReadFileBytes(profile.file("proxies.dat")), bytes);
}

TEST_F(ProxyMenuTest, AStoredSettingThatNamesNoProxyIsRefusedAndLeftAsItWas)
{
    startWith("good:8080\r\n", "host:99999");
    EXPECT_TRUE(routing.routes.isEmpty());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("host:99999")) << problems[0].toStdString();
    EXPECT_TRUE(prompts.notices.isEmpty());
    EXPECT_EQ(ReadSetting("Proxy"), "host:99999");
}

TEST_F(ProxyMenuTest, TenThousandProxiesAreAllListed)
{
    QByteArray bytes;
    for (int i = 0; i < 10000; ++i)
        bytes += "p" + QByteArray::number(i) + ":" + QByteArray::number(1000 + i) + "\r\n";
    startWith(bytes, "p9999:10999");
    ASSERT_EQ(window->proxyMenu().proxyItems().size(), 10000);
    EXPECT_TRUE(window->proxyMenu().proxyItems().last()->isChecked());
    EXPECT_TRUE(problems.isEmpty());
}
