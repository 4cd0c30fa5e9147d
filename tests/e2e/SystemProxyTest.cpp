// The desktop's proxy setting as the real program's engine sees it: with the Proxy setting empty
// the engine follows the http_proxy and no_proxy environment; "Connect Directly" overrides it.
#include "support/FileBytes.h"
#include "support/HttpFixture.h"
#include "support/ProgramRun.h"
#include "support/Waits.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class SystemProxyRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* host : {"orvex-test.invalid", "bypassed.invalid"})
            proxy.page(QStringLiteral("http://%1/page.html").arg(host), "<html><head><title>Relayed</title></head></html>");
        QDir().mkpath(home.profileFolder());
    }
    // Opens the address in a run with the Proxy setting and the environment; true when the
    // proxy relayed it, false when the load ended without it.
    bool relayedWith(const QByteArray& proxySetting, const QString& address, const QString& noProxy = QString())
    {
        WriteFileBytes(home.settingsFile(), "[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nActionWhenExit=2\r\n"
                                            "ShowSplash=no\r\nCheckDefault=no\r\nProxy=" + proxySetting + "\r\n\r\n");
        QProcessEnvironment env;
        env.insert("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(proxy.port()));
        env.insert("no_proxy", noProxy.isEmpty() ? QStringLiteral("localhost") : noProxy);
        ProgramRun run(home, InstanceHostBinary(), {}, env);
        EXPECT_TRUE(QTest::qWaitFor([&] { return run.lines().contains("READY"); }, kWait));
        const int before = int(proxy.requests().size());
        run.send("OPEN " + address.toUtf8());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !run.linesStartingWith("LOADED:").isEmpty(); }, kWait));
        const bool relayed = proxy.requests().size() > before;
        run.send("EXIT");
        EXPECT_TRUE(QTest::qWaitFor([&] { return run.process().state() == QProcess::NotRunning; }, kWait));
        return relayed;
    }

    HttpFixture proxy;
    ProgramHome home;
};
}  // namespace

TEST_F(SystemProxyRun, TheEmptySettingFollowsTheEnvironmentAndDirectOverridesIt)
{
    EXPECT_TRUE(relayedWith("", "http://orvex-test.invalid/page.html"));
    EXPECT_FALSE(relayedWith("", "http://bypassed.invalid/page.html", "bypassed.invalid"));
    EXPECT_FALSE(relayedWith("CNTDIRECT", "http://orvex-test.invalid/page.html"));
}
