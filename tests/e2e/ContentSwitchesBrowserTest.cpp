// The content switches, the Flash filter, working offline and the user agent with the real engine
// against pages of a local server: what the server saw tells what the engine really fetched.
#include "support/RealEngineWindowFixture.h"

#include "app/CommandTable.h"
#include "browsing/OfflineMode.h"
#include "pages/TfrmPage.h"
#include "platform/EngineProfile.h"
#include "platform/WebEngineView.h"
#include "support/HttpFixture.h"

#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>

namespace {
QString html(const QString& title, const QString& body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><title>%1</title></head><body>%2</body></html>").arg(title, body);
}

// The transparent 1 x 1 picture.
const QByteArray kGif = QByteArray::fromHex("4749463839610100010080000000000000ffffff21f90401000000002c00000000010001000002014400"
                                            "3b");
}  // namespace

class ContentBrowser : public RealEngineWindowFixture {
protected:
    void SetUp() override
    {
        RealEngineWindowFixture::SetUp();
        for (const char* path : {"/p1.gif", "/p2.gif", "/p3.gif", "/p4.gif", "/p5.gif", "/pic.png", "/noscript.gif"})
            server.route(path, HttpFixture::Response{200, {{"Content-Type", "image/gif"}}, kGif});
        for (const char* path : {"/after", "/beacon", "/beacon-external"})
            server.route(path, HttpFixture::Response{204, {}, {}});
    }

    void startWith(const QByteArray& lines = {})
    {
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n" + lines + "\r\n");
        start();
        window->commands().runUpdates();
    }
    // Opens the address in a new page and waits until its load has ended.
    TfrmPage* load(const QString& path, int wait = kWait)
    {
        window->pages().OpenText(server.url(path).toString());
        TfrmPage* page = window->pages().activePage();
        EXPECT_TRUE(page);
        if (page)
            EXPECT_TRUE(waitForLoad(page, wait));
        return page;
    }
    // The load that runs now (or the next one) has ended.
    static bool waitForLoad(TfrmPage* page, int wait = kWait)
    {
        QSignalSpy done(viewOf(page), &Engine::documentComplete);
        return QTest::qWaitFor([&] { return done.count() > 0 && !viewOf(page)->busy(); }, wait);
    }
    // Runs the program's own script in the page and returns its value.
    static QVariant run(TfrmPage* page, const QString& script)
    {
        QVariant result;
        bool done = false;
        viewOf(page)->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kWait));
        return result;
    }
    // A request the page makes after everything it did so far: once the server has it, what the
    // page would have fetched before has arrived too.
    void fetchAfter(TfrmPage* page)
    {
        const int before = server.hits("/after");
        run(page, "fetch('/after', {cache: 'no-store'}); true");
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.hits("/after") > before; }, kWait));
    }
    void command(const char* name)
    {
        window->commands().runUpdates();
        window->commands()[name]->trigger();
    }
    int hits(const QStringList& paths) const
    {
        int sum = 0;
        for (const QString& path : paths)
            sum += server.hits(path);
        return sum;
    }

    HttpFixture server;
};

TEST_F(ContentBrowser, PicturesOffFetchesNoPictureUntilTheyAreOnAndThePageIsReloaded)
{
    const QStringList pictures{"/p1.gif", "/p2.gif", "/p3.gif", "/p4.gif", "/p5.gif"};
    server.page("/pictures.html",
                html("Pictures", "<img src='/p1.gif'><img src='/p2.gif'><img src='/p3.gif'><img src='/p4.gif'>"
                                 "<div style=\"width:10px;height:10px;background-image:url('/p5.gif')\"></div>"));
    startWith("ShowPictures=no\r\n");
    TfrmPage* page = load("/pictures.html");
    fetchAfter(page);
    EXPECT_EQ(server.hits("/pictures.html"), 1);
    EXPECT_EQ(hits(pictures), 0) << server.requestedPaths().join(' ').toStdString();

    // On again: the page is not reloaded by the switch; a reload fetches them.
    command("actAllowPictures");
    fetchAfter(page);
    EXPECT_EQ(server.hits("/pictures.html"), 1);
    window->commands()["actRefresh"]->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hits(pictures) == 5; }, kWait))
        << server.requestedPaths().join(' ').toStdString();
}

TEST_F(ContentBrowser, ScriptsOffRunNoScriptOfThePageButThePrograms)
{
    server.route("/external.js", HttpFixture::Response{200, {{"Content-Type", "text/javascript"}},
                                                      "fetch('/beacon-external');"});
    server.page("/scripts.html", html("Scripts", "<script>fetch('/beacon'); document.title = 'ran';</script>"
                                                 "<script src='/external.js'></script>"
                                                 "<noscript><img src='/noscript.gif'></noscript>"));
    startWith();
    command("actEnableScripts");
    TfrmPage* page = load("/scripts.html");
    fetchAfter(page);
    EXPECT_EQ(server.hits("/beacon"), 0);
    EXPECT_EQ(server.hits("/external.js"), 0);
    EXPECT_EQ(server.hits("/beacon-external"), 0);
    // The engine itself runs no script: it shows what a page without scripts shows.
    EXPECT_EQ(server.hits("/noscript.gif"), 1);
    EXPECT_EQ(page->caption(), "Scripts");
    // The program's own scripts still run in the page.
    EXPECT_EQ(run(page, "document.title = 'changed by the program'; document.title").toString(),
              "changed by the program");
    EXPECT_TRUE(waitForTitle(page, "changed by the program"));

    // Scripts on again: the page's scripts run from its next load.
    command("actEnableScripts");
    window->commands()["actRefresh"]->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hits("/beacon-external") == 1; }, kWait));
    EXPECT_EQ(server.hits("/beacon"), 1);
    EXPECT_TRUE(waitForTitle(page, "ran"));
}

TEST_F(ContentBrowser, VideosAndSoundsOffFetchNoMedia)
{
    const QString media = QStringLiteral(
        "<video id='v' src='/clip%1.webm' preload='auto' autoplay muted></video>"
        "<audio id='a' src='/tune%1.mp3' preload='auto' autoplay></audio>");
    server.page("/media1.html", html("Media", media.arg(1)));
    server.page("/media2.html", html("Media", media.arg(2)));
    for (const char* path : {"/clip1.webm", "/clip2.webm"})
        server.route(path, HttpFixture::Response{200, {{"Content-Type", "video/webm"}}, QByteArray(64, 'v')});
    for (const char* path : {"/tune1.mp3", "/tune2.mp3"})
        server.route(path, HttpFixture::Response{200, {{"Content-Type", "audio/mpeg"}}, QByteArray(64, 'a')});
    startWith();
    // Both on: the engine asks for both.
    TfrmPage* first = load("/media1.html");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hits("/clip1.webm") > 0 && server.hits("/tune1.mp3") > 0; }, kWait))
        << server.requestedPaths().join(' ').toStdString();
    EXPECT_FALSE(viewOf(first)->page()->isAudioMuted());

    command("actAllowVideos");
    command("actAllowSounds");
    // The page already shown is silent at once.
    EXPECT_TRUE(viewOf(first)->page()->isAudioMuted());
    TfrmPage* second = load("/media2.html");
    EXPECT_TRUE(viewOf(second)->page()->isAudioMuted());
    // Both elements have given up on their source.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return run(second, "!!(document.getElementById('v').error && document.getElementById('a').error)").toBool(); },
        kWait));
    fetchAfter(second);
    EXPECT_EQ(server.hits("/clip2.webm"), 0);
    EXPECT_EQ(server.hits("/tune2.mp3"), 0);
}

TEST_F(ContentBrowser, ForbiddenFlashIsRefusedWhileAPictureOfThePageLoads)
{
    // This engine has no Flash player: it fetches an embedded Flash file only when the page names
    // another type for it, or shows it as a frame or a picture.
    const QString body = QStringLiteral(
        "<embed src='/movie%1.swf' width='20' height='20' type='text/plain'>"
        "<object data='/anim%1.swf?x=1' width='20' height='20' type='text/html'></object>"
        "<iframe src='/frame%1.swf#a'></iframe><img src='/img%1.swf'>"
        "<img src='/pic.png'><a href='/movie%1.swf'>movie</a>");
    server.page("/flash1.html", html("Flash", body.arg(1)));
    server.page("/flash2.html", html("Flash", body.arg(2)));
    const QStringList flash1{"/movie1.swf", "/anim1.swf", "/frame1.swf", "/img1.swf"};
    const QStringList flash2{"/movie2.swf", "/anim2.swf", "/frame2.swf", "/img2.swf"};
    for (const QString& path : flash1 + flash2)
        server.route(path, HttpFixture::Response{200, {{"Content-Type", "application/x-shockwave-flash"}}, "FWS"});
    startWith();
    // Allowed: the engine asks for the embedded files.
    load("/flash1.html");
    ASSERT_TRUE(QTest::qWaitFor([&] { return hits(flash1) == 4; }, kWait)) << server.requestedPaths().join(' ').toStdString();

    command("actAllowFlash");
    ASSERT_TRUE(engineProfile->flashFilterRegistered());
    const int pictures = server.hits("/pic.png");
    TfrmPage* page = load("/flash2.html");
    fetchAfter(page);
    EXPECT_EQ(server.hits("/pic.png"), pictures + 1);
    // The link itself leads nowhere either.
    viewOf(page)->navigate(server.url("/movie2.swf").toString());
    ASSERT_TRUE(waitForLoad(page));
    fetchAfter(load("/flash1.html"));
    EXPECT_EQ(hits(flash2), 0) << server.requestedPaths().join(' ').toStdString();

    // Allowed again: the filter is gone for every page at once.
    command("actAllowFlash");
    viewOf(page)->navigate(server.url("/movie2.swf").toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hits("/movie2.swf") == 1; }, kWait));
}

TEST_F(ContentBrowser, ActiveXOffRefusesPluginContentJavaOffItsApplets)
{
    // The engine's one plug-in shows PDF documents; <object> and <embed> of other document types
    // load as frames, as they did without ActiveX.
    const QString body = QStringLiteral(
        "<embed src='/doc%1.pdf' type='application/pdf' width='50' height='50'>"
        "<object data='/sheet%1.pdf' type='application/pdf' width='50' height='50'></object>"
        "<object data='/applet%1.jar' type='text/html' width='20' height='20'></object><img src='/pic.png'>");
    for (int n = 1; n <= 3; ++n) {
        server.page(QStringLiteral("/objects%1.html").arg(n), html("Objects", body.arg(n)));
        for (const char* name : {"/doc%1.pdf", "/sheet%1.pdf"})
            server.route(QString::fromLatin1(name).arg(n),
                         HttpFixture::Response{200, {{"Content-Type", "application/pdf"}}, "%PDF-1.4\n%%EOF\n"});
        server.route(QStringLiteral("/applet%1.jar").arg(n), HttpFixture::Response{200, {{"Content-Type", "text/plain"}}, "x"});
    }
    const auto fetched = [this](int n) {
        QStringList out;
        for (const char* name : {"/doc%1.pdf", "/sheet%1.pdf", "/applet%1.jar"})
            if (server.hits(QString::fromLatin1(name).arg(n)) > 0)
                out << QString::fromLatin1(name).section('%', 0, 0);
        return out.join(' ');
    };
    // Pages with plug-in objects take seconds before their loads end without a screen (8 to 25 s
    // each, measured here): these loads get a wait of their own.
    constexpr int kPdfPageWait = 4 * kWait;
    startWith();
    load("/objects1.html", kPdfPageWait);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetched(1) == "/doc /sheet /applet"; }, kWait)) << fetched(1).toStdString();

    command("actEnableActiveX");
    TfrmPage* page = load("/objects2.html", kPdfPageWait);
    fetchAfter(page);
    EXPECT_EQ(fetched(2), "/applet");
    EXPECT_FALSE(viewOf(page)->page()->settings()->testAttribute(QWebEngineSettings::PluginsEnabled));
    EXPECT_EQ(server.hits("/pic.png"), 2);

    command("actEnableActiveX");
    command("actEnableJavaApplets");
    page = load("/objects3.html", kPdfPageWait);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetched(3) == "/doc /sheet"; }, kWait)) << fetched(3).toStdString();
    fetchAfter(page);
    EXPECT_EQ(fetched(3), "/doc /sheet");
}

TEST_F(ContentBrowser, OfflineSendsNoRequestAndSaysHowToGoOnline)
{
    server.page("/first.html", html("First", "first"));
    server.page("/second.html", html("Second", "second"));
    server.page("/third.html", html("Third", "third"));
    startWith();
    TfrmPage* page = load("/first.html");
    ASSERT_TRUE(waitForTitle(page, "First"));

    command("actOffline");
    ASSERT_TRUE(window->offlineMode().IsWorkingOffline());
    viewOf(page)->navigate(server.url("/second.html").toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewOf(page)->locationName() == "Working offline"; }, kWait));
    const QString text = run(page, "document.body.innerText").toString();
    EXPECT_TRUE(text.contains("working offline")) << text.toStdString();
    EXPECT_TRUE(text.contains("Work Offline in the File menu")) << text.toStdString();
    EXPECT_EQ(viewOf(page)->locationUrl(), server.url("/second.html").toString());
    EXPECT_EQ(server.hits("/second.html"), 0);
    EXPECT_EQ(server.requestedPaths(), QStringList{"/first.html"});

    // Online again: nothing is reloaded by itself; a refresh loads the page.
    command("actOffline");
    ASSERT_FALSE(window->offlineMode().IsWorkingOffline());
    load("/third.html");
    EXPECT_EQ(server.hits("/third.html"), 1);
    EXPECT_EQ(server.hits("/second.html"), 0);
    // Back to the page that said it, and Refresh as it says.
    command("actPreviousPage");
    ASSERT_EQ(window->pages().activePage(), page);
    command("actRefresh");
    ASSERT_TRUE(waitForTitle(page, "Second"));
    EXPECT_EQ(server.hits("/second.html"), 1);
}

TEST_F(ContentBrowser, TheServerSeesTheProgramsTokenInTheUserAgent)
{
    server.page("/agent.html", html("Agent", "agent"));
    startWith();
    TfrmPage* page = load("/agent.html");
    ASSERT_EQ(server.hits("/agent.html"), 1);
    const QByteArray agent = server.requests().first().header("User-Agent");
    EXPECT_TRUE(agent.contains("; Orvex Browser [orvex-browser.org])")) << agent.toStdString();
    EXPECT_EQ(agent.count("Orvex Browser"), 1);
    EXPECT_EQ(run(page, "navigator.userAgent").toString().toUtf8(), agent);
}
