// The proxy list's lines and files: what names a proxy, what is refused and why.
#include "browsing/ProxyList.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct LineCase {
    const char* line;
    bool usable;
    const char* host;  // when usable
    int port;
    const char* problem;  // a word of the reason, when refused
};

class ProxyLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ProxyLineTest, NamesTheProxyOrSaysWhyNot)
{
    const LineCase& c = GetParam();
    const ProxyParse parse = ParseProxyLine(QString::fromUtf8(c.line));
    ASSERT_EQ(parse.route.has_value(), c.usable) << c.line << " " << parse.problem.toStdString();
    if (c.usable) {
        EXPECT_EQ(parse.route->kind, ProxyRoute::Kind::Server);
        EXPECT_EQ(parse.route->host, QString::fromUtf8(c.host));
        EXPECT_EQ(parse.route->port, c.port);
    } else {
        EXPECT_TRUE(parse.problem.contains(QString::fromUtf8(c.problem))) << parse.problem.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ProxyLineTest,
    ::testing::Values(LineCase{"proxy.example.com:8080", true, "proxy.example.com", 8080, ""},
                      LineCase{"  10.0.0.1:3128 \t", true, "10.0.0.1", 3128, ""},
                      // Without a port, the usual port of web proxies.
                      LineCase{"proxy.example.com", true, "proxy.example.com", 80, ""},
                      LineCase{"[::1]:8080", true, "::1", 8080, ""},
                      LineCase{"[2001:db8::5]", true, "2001:db8::5", 80, ""},
                      LineCase{"proxy:00080", true, "proxy", 80, ""},
                      LineCase{"prøxy.example:1", true, "prøxy.example", 1, ""},
                      LineCase{"host:65535", true, "host", 65535, ""},
                      LineCase{":80", false, "", 0, "no address"},
                      LineCase{"host:", false, "", 0, "no port"},
                      LineCase{"host:99999", false, "", 0, "between 1 and 65535"},
                      LineCase{"host:0", false, "", 0, "between 1 and 65535"},
                      LineCase{"host:123456789012345678901234567890", false, "", 0, "between 1 and 65535"},
                      LineCase{"host:80a", false, "", 0, "not a number"},
                      LineCase{"host:-1", false, "", 0, "not a number"},
                      LineCase{"::1:8080", false, "", 0, "brackets"},
                      LineCase{"[::1:8080", false, "", 0, "closing bracket"},
                      LineCase{"[example.com]:80", false, "", 0, "not an IPv6 address"},
                      LineCase{"[::1]x80", false, "", 0, "only a colon"},
                      LineCase{"http://proxy:80", false, "", 0, "not a host name"},
                      LineCase{"user@proxy:80", false, "", 0, "not a host name"},
                      LineCase{"pro xy:80", false, "", 0, "not a host name"},
                      LineCase{"a..b:80", false, "", 0, "not a host name"},
                      LineCase{"", false, "", 0, "empty"}));

TEST(ProxySettingTest, EmptyAndDirectAreTheirOwnRoutes)
{
    EXPECT_EQ(ProxyRouteForSetting(QString()).route->kind, ProxyRoute::Kind::System);
    EXPECT_EQ(ProxyRouteForSetting("CNTDIRECT").route->kind, ProxyRoute::Kind::Direct);
    EXPECT_EQ(ProxyRouteForSetting("p:81").route, (ProxyRoute{ProxyRoute::Kind::Server, "p", 81}));
    EXPECT_FALSE(ProxyRouteForSetting("cntdirect:x").route);
}

TEST(ProxyFileTest, KeepsTheUsableLinesInOrderAndCountsTheRest)
{
    const QByteArray bytes = "\xEF\xBB\xBF" "a:1\r\n\r\n  \r\n:80\r\nb\nhost:\rc:3\r\n\x01\x02\xff\xfe:9\r\n[::1]:8080";
    const ProxyFileRead read = ParseProxyFile(bytes);
    ASSERT_TRUE(read.readable());
    QStringList texts;
    for (const ProxyLine& line : read.proxies)
        texts << line.text;
    EXPECT_EQ(texts, (QStringList{"a:1", "b", "c:3", "[::1]:8080"}));
    EXPECT_EQ(read.refusedCount, 3);
    ASSERT_EQ(read.refused.size(), 3);
    // Line numbers count every line, blank ones too, whatever ends them.
    EXPECT_EQ(read.refused[0].number, 4);
    EXPECT_EQ(read.refused[1].number, 6);
    EXPECT_EQ(read.refused[2].number, 8);
    const QString message = RefusedProxyLinesText("/p/proxies.dat", read);
    EXPECT_TRUE(message.contains("3 lines")) << message.toStdString();
    EXPECT_TRUE(message.contains("line 4, \":80\"")) << message.toStdString();
    // Control characters of a damaged line are not shown as they are.
    EXPECT_FALSE(message.contains(QChar(0x01)));
}

TEST(ProxyFileTest, AFileInAnOlderCodePageStillReads)
{
    // "prøxy" in Windows-1252: not UTF-8.
    const ProxyFileRead read = ParseProxyFile(QByteArray("pr\xF8xy.example:8080\r\n"));
    ASSERT_EQ(read.proxies.size(), 1);
    EXPECT_EQ(read.proxies[0].text, QString::fromUtf8("prøxy.example:8080"));
}

TEST(ProxyFileTest, HostileFilesAreBoundedAndKeepTheirGoodLines)
{
    // Ten thousand proxies, a megabyte-long line and binary garbage in one file.
    QByteArray bytes;
    for (int i = 0; i < 10000; ++i)
        bytes += "proxy" + QByteArray::number(i) + ".example:" + QByteArray::number(1 + i % 60000) + "\r\n";
    bytes += QByteArray(1024 * 1024, 'x') + ":80\r\n";
    for (int i = 0; i < 4096; ++i)
        bytes += char((i * 131) % 256);
    bytes += "\r\nlast:1\r\n";
    const ProxyFileRead read = ParseProxyFile(bytes);
    // Garbage that happens to spell a host name is one; every listed proxy is kept, in order.
    ASSERT_GE(read.proxies.size(), 10001);
    EXPECT_EQ(read.proxies[9999].text, "proxy9999.example:" + QString::number(1 + 9999 % 60000));
    EXPECT_EQ(read.proxies.last().text, "last:1");
    EXPECT_GE(read.refusedCount, 2);
    EXPECT_TRUE(read.refused[0].problem.contains("characters long")) << read.refused[0].problem.toStdString();
    EXPECT_LE(read.refused[0].text.size(), 64);
}

TEST(ProxyFileTest, MissingAndOversizedFilesAreToldApart)
{
    QTemporaryDir dir;
    EXPECT_EQ(ReadProxyFile(dir.filePath("proxies.dat")).status, FileStatus::Missing);
    QFile big(dir.filePath("big.dat"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(ProxyLimits::kMaxFileBytes + 1));
    big.close();
    const ProxyFileRead read = ReadProxyFile(big.fileName());
    EXPECT_EQ(read.status, FileStatus::TooLarge);
    EXPECT_TRUE(read.proxies.isEmpty());
}
}  // namespace
