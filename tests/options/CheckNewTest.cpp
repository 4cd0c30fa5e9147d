// The check for a new version against the test's own server: every answer the version page can
// give, and a server that does not answer at all, each with what the window then says.
#include "options/TfrmCheckNew.h"

#include "app/SettingsStore.h"
#include "app/Version.h"
#include "support/HttpFixture.h"
#include "support/SilentServer.h"
#include "support/TempProfile.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

// A ceiling for a slow machine, not a delay: the waits return as soon as their condition holds.
constexpr int kWaitMs = 30000;

class CheckNew : public ::testing::Test {
protected:
    void SetUp() override { OpenSettings(profile.settingsFile()); }
    void TearDown() override
    {
        // The window goes first, so that it is destroyed while the settings are still open.
        window.reset();
        CloseSettings();
    }
    // Replaces the window of an earlier call. The default time limit is shorter than kWaitMs, so a
    // request that hangs ends with the window's own message before the test gives up waiting.
    TfrmCheckNew& check(const QString& versionPage, int timeoutMs = 10000)
    {
        window = std::make_unique<TfrmCheckNew>(versionPage, [this](const QString& a) { opened << a; }, timeoutMs);
        window->show();
        return *window;
    }
    bool waitForAnswer() const
    {
        // Runs the event loop while it waits, which the network answer needs to arrive. False
        // means the window had not finished after kWaitMs.
        return QTest::qWaitFor([this] { return window->finished(); }, kWaitMs);
    }
    QString text(const char* label) const { return window->findChild<QLabel*>(label)->text(); }
    // Asks about visibility relative to the window, so the result does not depend on whether the
    // window itself is on screen.
    bool shown(const char* name) const { return window->findChild<QWidget*>(name)->isVisibleTo(window.get()); }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }

    TempProfile profile;
    HttpFixture server;
    std::unique_ptr<TfrmCheckNew> window;
    // Takes the addresses the window asks to open, in order, in place of a browser.
    QStringList opened;
};

TEST_F(CheckNew, EachAnswerOfTheVersionPageGivesItsMessage)
{
    const QByteArray latest = "You are using the latest version of Orvex Browser.";
    const QByteArray failed = "Failed to download information of the new version.";
    // The rows sit around the program's own number, 800200001: one more is offered, the same or
    // one less is the latest. Thirty digits are too large, yet a page of 100000 digits counts as
    // holding no number at all. With an error status the body is not used, even when it holds a
    // newer number.
    const struct {
        const char* name;
        int status;
        QByteArray body;
        bool newer;
        QByteArray cover;   // pnlCover, when no new version is offered
        QByteArray reason;  // lblReason, on a failure
        const char* cancel;
    } cases[] = {
        {"newer", 200, "800200002", true, "", "", "No"},
        {"much newer, with spaces and a line end", 200, " \t900000000\r\n", true, "", "", "No"},
        {"the largest 64-bit number", 200, "9223372036854775807", true, "", "", "No"},
        {"same", 200, "800200001", false, latest, "", "OK"},
        {"older", 200, "800200000", false, latest, "", "OK"},
        {"leading zeros", 200, "000800200001", false, latest, "", "OK"},
        {"a point", 200, "8.02", false, failed, "The version page does not hold a version number.", "Close"},
        {"an HTML page", 200, "<html><body>800200002</body></html>", false, failed,
         "The version page does not hold a version number.", "Close"},
        {"digits then garbage", 200, "800200002abc", false, failed, "The version page does not hold a version number.",
         "Close"},
        {"a sign", 200, "+800200002", false, failed, "The version page does not hold a version number.", "Close"},
        {"empty", 200, "", false, failed, "The version page does not hold a version number.", "Close"},
        {"30 digits", 200, "999999999999999999999999999999", false, failed,
         "The version number on the version page is too large to be read.", "Close"},
        {"one past the largest 64-bit number", 200, "9223372036854775808", false, failed,
         "The version number on the version page is too large to be read.", "Close"},
        {"a long page", 200, QByteArray(100000, '9'), false, failed,
         "The version page does not hold a version number.", "Close"},
        {"not found", 404, "800200002", false, failed, "The version page answered with the error 404.", "Close"},
        {"server error", 500, "800200002", false, failed, "The version page answered with the error 500.", "Close"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the answer before the window is made, because the window starts its request without
        // a further call from the test.
        server.route("/update/version.htm", HttpFixture::Response{c.status, {{"Content-Type", "text/plain"}}, c.body});
        check(server.url("/update/version.htm").toString());
        // The event loop has not run since the window was made, so no answer can have replaced the
        // waiting text yet.
        EXPECT_EQ(text("pnlCover"), "Checking for new version...");
        ASSERT_TRUE(waitForAnswer());
        EXPECT_EQ(shown("lblNew"), c.newer);
        EXPECT_EQ(shown("btnYes"), c.newer);
        EXPECT_EQ(button("btnCancel")->text(), c.cancel);
        // With a newer version the offer is shown instead, so the cover's text is not compared.
        if (!c.newer)
            EXPECT_EQ(text("pnlCover"), QString::fromUtf8(c.cover));
        EXPECT_EQ(shown("lblReason"), !c.reason.isEmpty());
        if (!c.reason.isEmpty())
            EXPECT_EQ(text("lblReason"), QString::fromUtf8(c.reason));
        // Finding a newer version opens nothing by itself; that takes a click on Yes.
        EXPECT_TRUE(opened.isEmpty());
    }
    // One request for each window: a failed answer, such as the 404 or the 500, is not tried
    // again.
    EXPECT_EQ(server.hits("/update/version.htm"), int(std::size(cases)));
    // Never a stored copy.
    EXPECT_EQ(server.requests().last().header("Cache-Control"), "no-cache");
}

TEST_F(CheckNew, YesOpensTheDownloadPageOfTheSameSite)
{
    server.route("/update/version.htm", HttpFixture::Response{200, {{"Content-Type", "text/plain"}}, "800300000"});
    QSignalSpy accepted(&check(server.url("/update/version.htm").toString()), &QDialog::accepted);
    ASSERT_TRUE(waitForAnswer());
    QTest::mouseClick(button("btnYes"), Qt::LeftButton);
    // The page is taken from the root of the site, not from the /update/ folder in which the
    // version page lies.
    EXPECT_EQ(opened, QStringList{server.url("/download.html").toString()});
    EXPECT_EQ(accepted.count(), 1);
}

// A server that never answers: the window says so once the time is up, and it answers the user
// all the while.
TEST_F(CheckNew, NoAnswerWithinTheTimeIsAFailureAndNothingWaitsForIt)
{
    SilentServer silent;
    // The limit of 1500 ms is long enough for the checks made during the wait and short enough to
    // run out soon.
    check(silent.url("/update/version.htm"), 1500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.connections == 1; }, kWaitMs));
    // While the request hangs, the event loop runs: a timer of the test fires.
    bool tick = false;
    QTimer::singleShot(10, [&] { tick = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return tick; }, kWaitMs));
    // Shows that the tick came while the request was still open, not after it had failed.
    EXPECT_FALSE(window->finished());
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(text("pnlCover"), "Failed to download information of the new version.");
    // The limit is told in whole seconds, so 1500 ms reads as 2.
    EXPECT_EQ(text("lblReason"), "The version page did not answer within 2 seconds.");
    EXPECT_EQ(button("btnCancel")->text(), "Close");
    EXPECT_FALSE(shown("btnYes"));
    // The request was given up: its connection closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return silent.closed == 1; }, kWaitMs));
}

TEST_F(CheckNew, CancelWhileWaitingClosesTheWindowAndDropsTheRequest)
{
    SilentServer silent;
    // The limit of 60 seconds is longer than kWaitMs, so a connection that closes within the wait
    // was closed by the cancelling and not by the time running out.
    QSignalSpy rejected(&check(silent.url("/update/version.htm"), 60000), &QDialog::rejected);
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.connections == 1; }, kWaitMs));
    QTest::mouseClick(button("btnCancel"), Qt::LeftButton);
    EXPECT_EQ(rejected.count(), 1);
    // The request must not outlive its window: the server is asked for the closed connection after
    // the window is gone.
    window.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return silent.closed == 1; }, kWaitMs));
}

TEST_F(CheckNew, AServerThatCannotBeReachedIsAFailure)
{
    quint16 port = 0;
    {
        // The system picks a free port, and the end of this block closes the listener again. What
        // is left is a port number on which nothing listens, so the connection is refused at once.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        port = closed.serverPort();
    }
    check(QStringLiteral("http://127.0.0.1:%1/update/version.htm").arg(port));
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(text("pnlCover"), "Failed to download information of the new version.");
    // Only the beginning is compared, since the rest is the network's own wording of the error.
    EXPECT_TRUE(text("lblReason").startsWith("The version page could not be reached: ")) << text("lblReason").toStdString();
    EXPECT_FALSE(shown("btnYes"));
}

TEST(VersionPage, ReadAsTheDigitsOfOne64BitNumber)
{
    using V = VersionPageRead::Verdict;
    // Zeros in front do not count towards the size: 32 digits ending in 1 read as 1.
    // 18446744073709551616 is 2 to the power of 64 and would wrap round to 0 if the overflow went
    // unnoticed. A stray character outweighs the size, so twenty nines and an x are no number
    // rather than too large. Without a readable number the field stays 0.
    const struct {
        QByteArray text;
        V verdict;
        std::int64_t number;
    } cases[] = {
        {"800200002", V::Newer, 800200002},
        {"800200001", V::Latest, 800200001},
        {"0", V::Latest, 0},
        {"\xEF\xBB\xBF" "800200002\n", V::Newer, 800200002},
        {"9223372036854775807", V::Newer, std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", V::TooLarge, 0},
        {"18446744073709551616", V::TooLarge, 0},
        {"00000000000000000000000000000001", V::Latest, 1},
        {"99999999999999999999x", V::NoNumber, 0},
        {"-1", V::NoNumber, 0},
        {"8 0", V::NoNumber, 0},
        {"\xd9\xa1", V::NoNumber, 0},
        {"", V::NoNumber, 0},
        {" \r\n", V::NoNumber, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const VersionPageRead read = ReadVersionPage(c.text, kVersionNumber);
        EXPECT_EQ(read.verdict, c.verdict);
        EXPECT_EQ(read.number, c.number);
    }
}

}  // namespace
