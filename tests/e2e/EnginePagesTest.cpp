// What the real engine's page shows when it cannot get a document, when it asks for full screen
// and when its renderer is killed.
#include "platform/EngineFullScreen.h"
#include "support/EngineFixture.h"
#include "support/HttpFixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <signal.h>

namespace {

QString page(const QString& title, const QString& body = QString())
{
    return QStringLiteral("<!DOCTYPE html><html><head><title>%1</title></head><body>%2</body></html>").arg(title, body);
}

// A port nothing listens on any more.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

// Error pages ------------------------------------------------------------------------------------

struct UnreachableCase {
    const char* name;
    std::function<QUrl(const HttpFixture&)> address;
    const char* problem;
    friend void PrintTo(const UnreachableCase& c, std::ostream* out) { *out << c.name; }
};

class EngineErrorPage : public EngineFixture, public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(EngineErrorPage, SaysWhatWentWrongAndKeepsTheAddress)
{
    const UnreachableCase& c = GetParam();
    HttpFixture http;
    http.route("/broken", HttpFixture::Response{500, {}, QByteArray()});
    const QUrl address = c.address(http);

    WebEngineView& view = make();
    QStringList completed;
    QObject::connect(&view, &Engine::navigateComplete, &view, [&](const QString& a) { completed << a; });
    ASSERT_TRUE(load(view, address));
    ASSERT_TRUE(waitForText(view, c.problem)) << text(view).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.locationName() == "The page cannot be displayed"; }, kEngineWait));
    EXPECT_EQ(view.locationUrl(), address.toString());
    ASSERT_FALSE(completed.isEmpty());
    EXPECT_EQ(completed.last(), address.toString());
    EXPECT_TRUE(text(view).contains(address.toDisplayString())) << text(view).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, EngineErrorPage,
    ::testing::Values(
        UnreachableCase{"Refused",
                        [](const HttpFixture&) { return QUrl(QStringLiteral("http://127.0.0.1:%1/page.html").arg(closedPort())); },
                        "The server refused the connection."},
        UnreachableCase{"UnknownName", [](const HttpFixture&) { return QUrl("http://no-such-host.invalid/"); },
                        "The server's name could not be found."},
        UnreachableCase{"ServerErrorWithoutAPage", [](const HttpFixture& http) { return http.url("/broken"); },
                        "The server could not answer the request (HTTP 500)."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineErrorPage, AServersOwnErrorPageStaysAndRefreshTriesAgain)
{
    HttpFixture http;
    bool working = false;
    http.route("/flaky", [&](const HttpFixture::Request&) {
        return working ? HttpFixture::Response{200, {}, page("Back again").toUtf8()}
                       : HttpFixture::Response{503, {}, QByteArray()};
    });
    http.route("/missing", HttpFixture::Response{404, {}, page("Our own 404", "nothing here").toUtf8()});

    WebEngineView& view = make();
    ASSERT_TRUE(load(view, http.url("/missing")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.locationName() == "Our own 404"; }, kEngineWait));
    // Whatever the program ran in the page at the load's end ran before a script sent after it.
    evaluate(view, "0", QWebEngineScript::ApplicationWorld);
    EXPECT_EQ(text(view), "nothing here");

    ASSERT_TRUE(load(view, http.url("/flaky")));
    ASSERT_TRUE(waitForText(view, "HTTP 503"));
    working = true;
    view.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.locationName() == "Back again"; }, kEngineWait));
    EXPECT_EQ(view.locationUrl(), http.url("/flaky").toString());
}

// Full screen ------------------------------------------------------------------------------------

class EngineFullScreenTest : public EngineFixture {};

TEST_F(EngineFullScreenTest, APageFillsTheScreenWhenItAsksAndEscLeaves)
{
    HttpFixture http;
    http.page("/video.html",
              page("Video", "<button id='full' style='display:block;width:300px;height:120px'"
                            " onclick='document.documentElement.requestFullscreen()'>full</button>"));
    WebEngineView& view = make();
    ASSERT_TRUE(load(view, http.url("/video.html")));
    // Without a click the engine refuses it.
    evaluate(view, "document.documentElement.requestFullscreen().catch(() => document.title = 'refused'); 0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.locationName() == "refused"; }, kEngineWait));
    EXPECT_EQ(view.fullScreenWindow(), nullptr);

    ASSERT_TRUE(click(view, "#full"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.fullScreenWindow() != nullptr; }, kEngineWait));
    EngineFullScreen* full = view.fullScreenWindow();
    EXPECT_TRUE(full->isFullScreen());
    EXPECT_EQ(full->view()->page(), view.page());
    EXPECT_TRUE(full->notice()->isVisible());
    EXPECT_TRUE(full->notice()->text().contains("Esc"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return evaluate(view, "document.fullscreenElement !== null").toBool(); }, kEngineWait));

    QWidget* keys = QApplication::focusWidget() && QApplication::focusWidget()->window() == full
                        ? QApplication::focusWidget()
                        : full->view()->focusProxy();
    QTest::keyClick(keys, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.fullScreenWindow() == nullptr; }, kEngineWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return evaluate(view, "document.fullscreenElement === null").toBool(); }, kEngineWait));
    // Back in its page, working.
    EXPECT_EQ(view.view()->page(), view.page());
    evaluate(view, "document.title = 'still here'");
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.locationName() == "still here"; }, kEngineWait));
}

// A killed renderer --------------------------------------------------------------------------------

class EngineStoppedRenderer : public EngineFixture {};

TEST_F(EngineStoppedRenderer, TheNoticeShowsUntilRefreshLoadsThePageAgain)
{
    HttpFixture http;
    http.page("/one.html", page("One", "one"));
    WebEngineView& view = make();
    ASSERT_TRUE(load(view, http.url("/one.html")));
    const qint64 pid = view.page()->renderProcessPid();
    ASSERT_GT(pid, 0);

    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.stopped(); }, kEngineWait));
    auto* notice = view.findChild<QWidget*>("pnlStopped");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(view.busy());
    EXPECT_EQ(view.locationUrl(), http.url("/one.html").toString());

    // The notice's own button reloads as Refresh does.
    const int before = http.hits("/one.html");
    notice->findChild<QPushButton*>("btnRefresh")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.stopped() && http.hits("/one.html") > before; }, kEngineWait));
    ASSERT_TRUE(waitForText(view, "one"));
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(view.view()->isVisible());
    EXPECT_NE(view.page()->renderProcessPid(), pid);
}
