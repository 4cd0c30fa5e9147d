// The rules under the engine's downloads, decisions and error pages, without an engine.
#include "platform/EngineDecisions.h"
#include "platform/EngineDownloads.h"
#include "platform/EngineErrorPages.h"
#include "support/TempProfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QSslCertificate>
#include <gtest/gtest.h>

// Download names -----------------------------------------------------------------------------------

TEST(DownloadNames, AFreeNameIsFoundBesideTakenOnes)
{
    const struct {
        const char* name;
        QStringList taken;
        const char* expected;
    } cases[] = {
        {"report.pdf", {}, "report.pdf"},
        {"report.pdf", {"report.pdf"}, "report (1).pdf"},
        {"report.pdf", {"report.pdf", "report (1).pdf", "report (2).pdf"}, "report (3).pdf"},
        {"archive.tar.gz", {"archive.tar.gz"}, "archive (1).tar.gz"},
        {"my.notes.txt", {"my.notes.txt"}, "my.notes (1).txt"},
        {"README", {"README"}, "README (1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QSet<QString> taken(c.taken.begin(), c.taken.end());
        const QString path = UniqueDownloadPath("/downloads", c.name, [&](const QString& p) {
            EXPECT_TRUE(p.startsWith("/downloads/")) << p.toStdString();
            return taken.contains(p.mid(11));
        });
        EXPECT_EQ(path, QString("/downloads/") + c.expected);
    }
}

TEST(DownloadNames, ASuggestedNameCannotLeaveTheFolderOrHide)
{
    const struct {
        QString suggested;
        const char* expected;
    } cases[] = {
        {"../../etc/passwd", "passwd"},
        {"..\\..\\boot.ini", "boot.ini"},
        {".bashrc", "bashrc"},
        {"...", "download"},
        {"", "download"},
        {"  ", "download"},
        {QString("a\nb\tc.txt"), "a_b_c.txt"},
        {"what?.txt", "what_.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suggested.toStdString());
        EXPECT_EQ(SafeDownloadName(c.suggested), c.expected);
    }
}

// Progress texts -----------------------------------------------------------------------------------

TEST(DownloadTexts, SizesSpeedsAndTimesReadAsPeopleSayThem)
{
    const struct {
        qint64 received, total;
        double rate;
        const char* expected;
    } cases[] = {
        {512, -1, 0, "512 bytes"},
        {1536, 10 * 1024 * 1024, 0, "1.5 KB of 10.0 MB"},
        {5 * 1024 * 1024, 10 * 1024 * 1024, 1024 * 1024, "5.0 MB of 10.0 MB, 1.0 MB/s, 5 s left"},
        // A time left is rounded up: never "0 s" while something is left.
        {10 * 1024 * 1024 - 1, 10 * 1024 * 1024, 1024 * 1024, "10.0 MB of 10.0 MB, 1.0 MB/s, 1 s left"},
        {0, 3LL * 1024 * 1024 * 1024, 1024 * 1024, "0 bytes of 3.00 GB, 1.0 MB/s, 51 min 12 s left"},
        {100, -1, 2048, "100 bytes, 2.0 KB/s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(DownloadProgressText(c.received, c.total, c.rate), c.expected);
    }
    EXPECT_EQ(FormatDuration(3600), "1 h");
    EXPECT_EQ(FormatDuration(3 * 3600 + 125), "3 h 2 min");
    EXPECT_EQ(FormatDuration(120), "2 min");
}

TEST(DownloadTexts, TheSpeedFollowsTheLastSecondsOnly)
{
    TransferRate rate;
    EXPECT_EQ(rate.bytesPerSecond(), 0);
    EXPECT_EQ(rate.secondsLeft(1000), -1);
    rate.add(0, 0);
    rate.add(50, 100);
    // Too short a time to tell.
    EXPECT_EQ(rate.bytesPerSecond(), 0);

    // Ten seconds at 1000 bytes a second, then the transfer slows to 100 bytes a second.
    for (int t = 1; t <= 10; ++t)
        rate.add(t * 1000, t * 1000);
    EXPECT_DOUBLE_EQ(rate.bytesPerSecond(), 1000);
    EXPECT_EQ(rate.secondsLeft(2500), 3);
    for (int t = 1; t <= 10; ++t)
        rate.add(10000 + t * 1000, 10000 + t * 100);
    EXPECT_NEAR(rate.bytesPerSecond(), 100, 1);
}

// Decisions ----------------------------------------------------------------------------------------

TEST(EngineDecisionsTest, AlwaysAllowedSchemesAreKeptAndADamagedFileIsRead)
{
    TempProfile profile;
    const QString path = profile.file("allowed-schemes.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mailto\r\nnot a scheme\r\n\r\n1bad\nNEWS \n\xff\xfe\nirc\n");
    }
    EngineDecisions decisions(path);
    EXPECT_EQ(decisions.allowedSchemes(), (QStringList{"mailto", "news", "irc"}));
    EXPECT_TRUE(decisions.schemeAllowed("MailTo"));
    EXPECT_FALSE(decisions.schemeAllowed("tel"));

    decisions.allowScheme("tel");
    decisions.allowScheme("javascript: alert(1)");  // no scheme name: never kept
    decisions.allowScheme("tel");
    EngineDecisions later(path);
    EXPECT_EQ(later.allowedSchemes(), (QStringList{"mailto", "news", "irc", "tel"}));

    // Without a file they last for the run.
    EngineDecisions memory;
    memory.allowScheme("mailto");
    EXPECT_TRUE(memory.schemeAllowed("mailto"));
}

TEST(EngineDecisionsTest, ACertificateExceptionHoldsForOneHostAndOneCertificate)
{
    const QList<QSslCertificate> first = QSslCertificate::fromPath("/etc/ssl/certs/*.pem", QSsl::Pem,
                                                                   QSslCertificate::PatternSyntax::Wildcard);
    if (first.size() < 2)
        GTEST_SKIP() << "two certificates of the system are needed";
    const QByteArray one = EngineDecisions::chainDigest({first[0]});
    const QByteArray two = EngineDecisions::chainDigest({first[1]});
    ASSERT_NE(one, two);
    EXPECT_TRUE(EngineDecisions::chainDigest({}).isEmpty());

    EngineDecisions decisions;
    decisions.allowCertificate("Example.org", one);
    EXPECT_TRUE(decisions.certificateAllowed("example.org", one));
    EXPECT_FALSE(decisions.certificateAllowed("example.org", two));
    EXPECT_FALSE(decisions.certificateAllowed("other.example.org", one));
    // Without a chain there is nothing to make an exception for.
    decisions.allowCertificate("nochain.org", QByteArray());
    EXPECT_FALSE(decisions.certificateAllowed("nochain.org", QByteArray()));
}

TEST(EngineDecisionsTest, APermissionAnswerHoldsForItsOriginAndFeatureOnly)
{
    EngineDecisions decisions;
    EXPECT_FALSE(decisions.permission("https://a.org", 1).has_value());
    decisions.setPermission("https://a.org", 1, false);
    decisions.setPermission("https://a.org", 0, true);
    EXPECT_EQ(decisions.permission("https://A.org", 1), std::optional<bool>(false));
    EXPECT_EQ(decisions.permission("https://a.org", 0), std::optional<bool>(true));
    EXPECT_FALSE(decisions.permission("http://a.org", 1).has_value());
    EXPECT_FALSE(decisions.permission("https://a.org:8443", 1).has_value());
}

// Schemes ------------------------------------------------------------------------------------------

TEST(EngineSchemes, OnlyTheEnginesOwnSchemesLoadInThePage)
{
    for (const char* scheme : {"http", "HTTPS", "file", "about", "data", "blob", "javascript", "view-source", "qrc", ""})
        EXPECT_TRUE(IsEngineScheme(scheme)) << scheme;
    for (const char* scheme : {"mailto", "news", "irc", "tel", "ftp", "ssh", "orvex-proceed", "magnet"})
        EXPECT_FALSE(IsEngineScheme(scheme)) << scheme;
}

// Error pages --------------------------------------------------------------------------------------

TEST(ErrorPagesTest, EveryTextOnThePageIsEscaped)
{
    // The engine's own texts may hold markup, and an address may hold quotes.
    ErrorPages::Page page = ErrorPages::unreachable(QUrl("http://a.example/x'y\"z"), -102,
                                                    "<strong onclick=\"evil()\">net::ERR</strong>");
    page.goOnLink = "orvex-proceed:abc\" onmouseover=\"evil()";
    page.goOnHost = "<b>host</b>";
    const QString html = ErrorPages::html(page);
    EXPECT_FALSE(html.contains("<strong")) << html.toStdString();
    EXPECT_FALSE(html.contains("<b>")) << html.toStdString();
    EXPECT_TRUE(html.contains("&lt;strong onclick=&quot;evil()&quot;&gt;net::ERR&lt;/strong&gt;")) << html.toStdString();
    // No quote of the texts ends an attribute early.
    EXPECT_FALSE(html.contains("abc\" onmouseover")) << html.toStdString();
    EXPECT_TRUE(html.contains("href=\"orvex-proceed:abc&quot; onmouseover=&quot;evil()\"")) << html.toStdString();
    EXPECT_FALSE(html.contains("x'y\"z")) << html.toStdString();
    EXPECT_TRUE(html.contains("The server refused the connection."));
}

TEST(ErrorPagesTest, TheScriptCarriesThePageUnchanged)
{
    // Line breaks, quotes and a closing script tag inside the page must not end the string.
    ErrorPages::Page page = ErrorPages::certificate(QUrl("https://bad.example/"), "line one\nline 'two' \"</script>\"",
                                                    "orvex-proceed:0123");
    const QString script = ErrorPages::replaceDocumentScript(page);
    const QRegularExpressionMatch match = QRegularExpression(R"(var d = (\[.*\])\[0\];)").match(script);
    ASSERT_TRUE(match.hasMatch()) << script.toStdString();
    const QJsonDocument parsed = QJsonDocument::fromJson(match.captured(1).toUtf8());
    ASSERT_TRUE(parsed.isArray());
    EXPECT_EQ(parsed.array().at(0).toString(), ErrorPages::html(page));
    EXPECT_TRUE(ErrorPages::html(page).contains("id=\"goOn\""));
    EXPECT_TRUE(ErrorPages::html(page).contains("Go on to bad.example (not recommended)"));
}

TEST(ErrorPagesTest, UnknownErrorsStillSaySomething)
{
    EXPECT_EQ(ErrorPages::networkProblem(-9999), "The page could not be loaded.");
    EXPECT_EQ(ErrorPages::certificateProblem(-9999, "The engine's words."), "The engine's words.");
    EXPECT_EQ(ErrorPages::certificateProblem(-9999, ""), "it is not valid.");
    EXPECT_EQ(ErrorPages::httpProblem(418), "The server answered with an error (HTTP 418).");
    EXPECT_EQ(ErrorPages::httpProblem(502), "The server could not answer the request (HTTP 502).");
}
