// The program's engine against pages of a local server: the events a page window relies on, in
// the order it relies on them, and the new-window handshake with its pop-up handler.
#include "platform/EngineProfile.h"
#include "platform/WebEngineView.h"
#include "support/HttpFixture.h"
#include "support/QtPrinters.h"
#include "support/PageWaits.h"
#include "support/TempProfile.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every event of one engine as a line "name:arguments", in arrival order.
class EventLog {
public:
    // Each signal becomes one text line, so a test can check order, number and arguments with
    // plain string comparisons. The lambdas hold this, so the log must stay at one address;
    // Harness keeps it behind a pointer for that.
    explicit EventLog(Engine* engine) : m_engine(engine)
    {
        auto add = [this](const QString& line) { lines << line; };
        QObject::connect(engine, &Engine::titleChanged, engine, [add](const QString& t) { add("title:" + t); });
        QObject::connect(engine, &Engine::statusTextChanged, engine, [add](const QString& t) { add("status:" + t); });
        QObject::connect(engine, &Engine::progressChanged, engine,
                         [add](int p, int m) { add(QStringLiteral("progress:%1/%2").arg(p).arg(m)); });
        // A line such as "command:2=1" carries the command's number and whether it is enabled, so
        // the prefix "command:2" finds every report for that command.
        QObject::connect(engine, &Engine::commandStateChanged, engine,
                         [add](int c, bool on) { add(QStringLiteral("command:%1=%2").arg(c).arg(on)); });
        QObject::connect(engine, &Engine::downloadBegin, engine, [add] { add("downloadBegin"); });
        QObject::connect(engine, &Engine::downloadComplete, engine, [add] { add("downloadComplete"); });
        QObject::connect(engine, &Engine::beforeNavigate, engine, [add](const QString& a) { add("before:" + a); });
        QObject::connect(engine, &Engine::navigateComplete, engine, [add](const QString& a) { add("complete:" + a); });
        // Unlike the other events this one reads the engine while the signal is being delivered,
        // so the line records whether the engine was already idle at that moment and not at some
        // later time.
        QObject::connect(engine, &Engine::documentComplete, engine, [this, add] {
            add(QStringLiteral("document:busy=%1").arg(m_engine->busy()));
        });
        QObject::connect(engine, &Engine::windowSetLeft, engine, [add](int v) { add(QStringLiteral("left:%1").arg(v)); });
        QObject::connect(engine, &Engine::windowSetTop, engine, [add](int v) { add(QStringLiteral("top:%1").arg(v)); });
        QObject::connect(engine, &Engine::windowSetWidth, engine, [add](int v) { add(QStringLiteral("width:%1").arg(v)); });
        QObject::connect(engine, &Engine::windowSetHeight, engine, [add](int v) { add(QStringLiteral("height:%1").arg(v)); });
        QObject::connect(engine, &Engine::secureLockIconChanged, engine, [add](int s) { add(QStringLiteral("lock:%1").arg(s)); });
        QObject::connect(engine, &Engine::contextMenuShown, engine, [add] { add("contextMenu"); });
        QObject::connect(engine, &Engine::closeQuery, engine, [add] { add("closeQuery"); });
    }

    // Open to the tests, which compare positions in it and clear it to look at a later phase on
    // its own.
    QStringList lines;

    // Keeps arrival order and repeats, so comparing the result with a one-line list also proves
    // that the event came exactly once.
    QStringList starting(const QString& prefix) const
    {
        QStringList out;
        for (const QString& line : lines)
            if (line.startsWith(prefix))
                out << line;
        return out;
    }
    int count(const QString& prefix) const { return int(starting(prefix).size()); }
    // Gives an empty string when no such event came, so a comparison with an expected line fails
    // instead of reading past the end.
    QString last(const QString& prefix) const
    {
        const QStringList all = starting(prefix);
        return all.isEmpty() ? QString() : all.last();
    }

private:
    // Not owned; needed only to ask busy() when a document completes.
    Engine* m_engine;
};

// One page under test with its log. Both sit on the heap, so the pointers that the signal handlers
// hold stay good if a Harness is moved.
struct Harness {
    std::unique_ptr<WebEngineView> engine;
    std::unique_ptr<EventLog> events;
};

// The two-argument arg() fills both places in one pass, so a "%1" inside the title or body is left
// as it is. The body goes in as markup, unescaped.
QString page(const QString& title, const QString& body = QString())
{
    return QStringLiteral("<!DOCTYPE html><html><head><title>%1</title></head><body>%2</body></html>").arg(title, body);
}

// Renames the document once it has drawn a frame, so a test knows clicks will land.
const QString kReadyScript =
    "<script>addEventListener('load', () => requestAnimationFrame(() => requestAnimationFrame(() => "
    "{ document.title = 'ready'; })));</script>";

} // namespace

// The profile is shared by the whole suite, while the server, engines and recorded requests are
// new for each test. Whatever a test changes on the profile therefore reaches the next one unless
// SetUp resets it.
class EngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder has to exist before the profile, which is built on its path;
        // TearDownTestSuite deletes them in the opposite order.
        s_folder = new TempProfile;
        s_profile = new EngineProfile(s_folder->folder());
    }
    static void TearDownTestSuite()
    {
        delete s_profile;
        // Cleared because EngineClickTest inherits these functions and runs as a suite of its own,
        // which fills the same two pointers again.
        s_profile = nullptr;
        delete s_folder;
        s_folder = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(http.isListening());
        // Drops the source a previous test may have set. GoHomeOpensTheStartPageReadWhenAsked
        // installs a lambda that refers to one of its local variables, which is gone once that
        // test ends.
        s_profile->setHomePageSource({});
    }
    void TearDown() override
    {
        // Pages go before the profile they are made on; the newest first.
        while (!harnesses.empty())
            harnesses.pop_back();
    }

    // The log is connected before anything navigates, so it holds the engine's events from the
    // first navigation on. The window is shown because kReadyScript and the mouse clicks depend on
    // a page that really draws.
    Harness& make(QSize size = QSize(800, 600))
    {
        auto& h = harnesses.emplace_back();
        h.engine = std::make_unique<WebEngineView>(*s_profile);
        h.events = std::make_unique<EventLog>(h.engine.get());
        h.engine->resize(size);
        h.engine->show();
        return h;
    }

    // Navigates and waits for the load to end.
    bool load(Harness& h, const QUrl& url)
    {
        // Counted before navigating, so that the end of an earlier load cannot satisfy the wait:
        // with one "document:" line already logged, it waits for a second. True means only that
        // the load ended, which a refused page does too; false means the time ran out.
        const int before = h.events->count("document:");
        h.engine->navigate(url.toString());
        return QTest::qWaitFor([&] { return h.events->count("document:") > before && !h.engine->busy(); }, kWait);
    }
    // Runs a script in the page and waits for its result.
    QVariant evaluate(Harness& h, const QString& script)
    {
        QVariant result;
        bool done = false;
        // The result arrives later through the event loop, which qWaitFor keeps running. If it
        // never comes, the test is marked failed and the caller gets an invalid QVariant.
        h.engine->page()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kWait)) << script.toStdString();
        return result;
    }

    // Answers new-window requests: a new engine (recorded as a harness) or, when refusing, none.
    void handleNewWindows(Harness& opener)
    {
        // Every request is recorded before the decision, so refused ones can be counted as well. A
        // popup made here gets no handler of its own.
        opener.engine->setNewWindowHandler([this](const NewWindowRequest& request) -> Engine* {
            requests.push_back(request);
            if (refuse)
                return nullptr;
            // A pointer into harnesses, which stays good while further engines are added at the
            // end.
            popups.push_back(&make(QSize(400, 300)));
            return popups.back()->engine.get();
        });
    }

    // The window placement events of an engine, in order.
    static QStringList placedLines(const Harness& h)
    {
        // The log is the outer loop, so the lines come out in the order they arrived and not
        // grouped by name.
        QStringList placed;
        for (const QString& line : h.events->lines)
            for (const char* name : {"left:", "top:", "width:", "height:"})
                if (line.startsWith(name))
                    placed << line;
        return placed;
    }

    static TempProfile* s_folder;
    static EngineProfile* s_profile;
    HttpFixture http;
    // A deque and not a vector: adding at the end leaves references to existing elements valid,
    // and tests hold a Harness& for the opener while the handler adds popups.
    std::deque<Harness> harnesses;
    // While nothing is refused, requests[i] and popups[i] belong to the same window.
    std::vector<NewWindowRequest> requests;
    std::vector<Harness*> popups;
    // Read at each request, so a test may set it after handleNewWindows.
    bool refuse = false;
};

TempProfile* EngineTest::s_folder = nullptr;
EngineProfile* EngineTest::s_profile = nullptr;

TEST_F(EngineTest, ProfileIsPersistentAndKeepsItsFilesInTheProfileFolder)
{
    QWebEngineProfile* profile = s_profile->profile();
    EXPECT_FALSE(profile->isOffTheRecord());
    // "engine/" is joined on directly, which relies on folder() ending in a slash.
    const QString engineFolder = s_folder->folder() + "engine/";
    EXPECT_TRUE(profile->persistentStoragePath().startsWith(engineFolder)) << profile->persistentStoragePath().toStdString();
    EXPECT_TRUE(profile->cachePath().startsWith(engineFolder)) << profile->cachePath().toStdString();
    EXPECT_EQ(profile->persistentCookiesPolicy(), QWebEngineProfile::AllowPersistentCookies);
    EXPECT_EQ(profile->httpCacheType(), QWebEngineProfile::DiskHttpCache);
}

TEST_F(EngineTest, LoadReportsItsEventsInThePageWindowsOrder)
{
    http.page("/a.html", page("Page A"));
    Harness& h = make();
    const QString address = http.url("/a.html").toString();
    // A fresh engine has neither address nor document, even though it is already shown.
    EXPECT_EQ(h.engine->locationUrl(), "");
    EXPECT_FALSE(h.engine->hasDocument());

    ASSERT_TRUE(load(h, http.url("/a.html")));
    ASSERT_TRUE(waitForTitle(*h.engine, "Page A"));

    const QStringList& e = h.events->lines;
    // Announced first, completed with the address, ended at rest and not busy.
    ASSERT_FALSE(e.isEmpty());
    // Nothing at all may be logged before the announcement, not even a title or command state.
    EXPECT_EQ(e.first(), "before:" + address);
    EXPECT_EQ(h.events->starting("complete:"), QStringList{"complete:" + address});
    EXPECT_LT(e.indexOf("downloadBegin"), e.indexOf("complete:" + address));
    // A missing downloadComplete would have index -1 and fail here.
    EXPECT_LT(e.indexOf("complete:" + address), e.indexOf("downloadComplete"));
    EXPECT_EQ(h.events->last("document:"), "document:busy=0");
    EXPECT_TRUE(h.events->starting("title:").contains("title:Page A"));

    // Progress runs from 1 to 100 of 100 while loading, then rests at 0 before the document
    // is reported complete.
    const QStringList progress = h.events->starting("progress:");
    // At least one value while loading and the final rest; with fewer the loop below would have
    // nothing to check.
    ASSERT_GE(progress.size(), 2);
    // Stops before the last line, whose value 0 is outside the range checked here.
    for (qsizetype i = 0; i + 1 < progress.size(); ++i) {
        // Cuts off the nine characters of "progress:", so "progress:40/100" gives "40" and "100".
        const QStringList parts = progress[i].mid(9).split('/');
        EXPECT_GE(parts[0].toInt(), 1) << progress[i].toStdString();
        EXPECT_LE(parts[0].toInt(), 100) << progress[i].toStdString();
        EXPECT_EQ(parts[1], "100");
    }
    EXPECT_EQ(progress.last(), "progress:0/100");
    EXPECT_LT(e.lastIndexOf("progress:0/100"), e.lastIndexOf("document:busy=0"));

    // An ordinary site, and nothing to go back or forward to.
    EXPECT_EQ(h.events->starting("lock:"), QStringList{"lock:0"});
    // Command 1 is forward and command 2 is back, as the history test shows: after three loads 2
    // is on and 1 is off.
    EXPECT_EQ(h.events->last("command:1"), "command:1=0");
    EXPECT_EQ(h.events->last("command:2"), "command:2=0");

    EXPECT_EQ(h.engine->locationUrl(), address);
    EXPECT_EQ(h.engine->locationName(), "Page A");
    EXPECT_TRUE(h.engine->hasDocument());
    EXPECT_FALSE(h.engine->busy());
}

TEST_F(EngineTest, ServerRedirectIsOneNavigationEndingAtItsTarget)
{
    http.redirect("/old.html", "/new.html");
    http.page("/new.html", page("New"));
    Harness& h = make();
    ASSERT_TRUE(load(h, http.url("/old.html")));

    // The announcement carries the address asked for and the completion the one arrived at; the
    // redirect's target gets no announcement of its own.
    EXPECT_EQ(h.events->starting("before:"), QStringList{"before:" + http.url("/old.html").toString()});
    EXPECT_EQ(h.events->starting("complete:"), QStringList{"complete:" + http.url("/new.html").toString()});
    EXPECT_EQ(h.events->count("downloadBegin"), 1);
    EXPECT_EQ(h.engine->locationUrl(), http.url("/new.html").toString());
}

TEST_F(EngineTest, FrameNavigationsLeaveThePageAddressAlone)
{
    http.page("/outer.html", page("Outer", "<iframe src='/inner1.html'></iframe>"));
    http.page("/inner1.html", page("Inner 1"));
    http.page("/inner2.html", page("Inner 2"));
    Harness& h = make();
    ASSERT_TRUE(load(h, http.url("/outer.html")));
    // The frame's first document was fetched as part of the page's load, so the change of src
    // below is a separate, later navigation.
    ASSERT_EQ(http.hits("/inner1.html"), 1);

    // A frame navigating after the page has loaded.
    evaluate(h, "document.querySelector('iframe').src = '/inner2.html'");
    // Both path and readyState are needed: just after src changes, the frame still holds the old
    // document, which is already "complete". The script can read the frame because both come from
    // the same server.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return evaluate(h, "(() => { const d = document.querySelector('iframe').contentDocument;"
                               " return d.location.pathname + ' ' + d.readyState; })()")
                       .toString()
                == "/inner2.html complete";
        },
        kWait));

    // One line each, from the page itself: neither the frame's first document nor its second was
    // reported as a navigation of the page.
    const QString outer = http.url("/outer.html").toString();
    EXPECT_EQ(h.events->starting("complete:"), QStringList{"complete:" + outer});
    EXPECT_EQ(h.events->starting("before:"), QStringList{"before:" + outer});
    EXPECT_EQ(h.engine->locationUrl(), outer);
    EXPECT_EQ(h.engine->locationName(), "Outer");
}

TEST_F(EngineTest, HistoryListsFollowNavigationAndTravel)
{
    for (const char* name : {"A", "B", "C"})
        http.page(QStringLiteral("/%1.html").arg(name), page(QStringLiteral("Page %1").arg(name)));
    Harness& h = make();
    ASSERT_TRUE(load(h, http.url("/A.html")));
    ASSERT_TRUE(load(h, http.url("/B.html")));
    ASSERT_TRUE(load(h, http.url("/C.html")));

    // Nearest entry first: from C, one step back is B and two steps are A.
    EXPECT_EQ(h.engine->backTitles(), (QStringList{"Page B", "Page A"}));
    EXPECT_EQ(h.engine->forwardTitles(), QStringList());
    EXPECT_EQ(h.events->last("command:2"), "command:2=1");
    EXPECT_EQ(h.events->last("command:1"), "command:1=0");

    // From C, two steps back is A. Both others then lie ahead, again nearest first, and the two
    // command states swap.
    h.engine->travel(-2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.engine->locationName() == "Page A" && !h.engine->busy(); }, kWait));
    EXPECT_EQ(h.events->last("complete:"), "complete:" + http.url("/A.html").toString());
    EXPECT_EQ(h.engine->backTitles(), QStringList());
    EXPECT_EQ(h.engine->forwardTitles(), (QStringList{"Page B", "Page C"}));
    EXPECT_EQ(h.events->last("command:2"), "command:2=0");
    EXPECT_EQ(h.events->last("command:1"), "command:1=1");

    // Out of range does nothing; one step forward lands in the middle.
    h.engine->travel(5);
    // From A only two entries lie ahead, so the travel(5) before this must be ignored. Had it been
    // cut down to the furthest entry, the engine would head for C and not settle on B.
    h.engine->goForward();
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.engine->locationName() == "Page B" && !h.engine->busy(); }, kWait));
    EXPECT_EQ(h.engine->backTitles(), QStringList{"Page A"});
    EXPECT_EQ(h.engine->forwardTitles(), QStringList{"Page C"});
    EXPECT_EQ(h.events->last("command:2"), "command:2=1");
    EXPECT_EQ(h.events->last("command:1"), "command:1=1");
}

TEST_F(EngineTest, GoHomeOpensTheStartPageReadWhenAsked)
{
    http.page("/home1.html", page("Home 1"));
    http.page("/home2.html", page("Home 2"));
    EXPECT_EQ(s_profile->homePage(), "about:blank");
    // A home page of spaces only counts as none, so the answer remains about:blank.
    s_profile->setHomePage("  ");
    EXPECT_EQ(s_profile->homePage(), "about:blank");

    QString home = http.url("/home1.html").toString();
    // The lambda refers to the variable, so changing home below is enough for the second goHome()
    // to open the new page. An address remembered from the first call would show "Home 1" again.
    s_profile->setHomePageSource([&home] { return home; });
    Harness& h = make();
    h.engine->goHome();
    ASSERT_TRUE(waitForTitle(*h.engine, "Home 1"));

    home = http.url("/home2.html").toString();
    h.engine->goHome();
    ASSERT_TRUE(waitForTitle(*h.engine, "Home 2"));
    EXPECT_EQ(h.engine->locationUrl(), home);
}

TEST_F(EngineTest, ScriptCloseAsksThePageAndLeavesTheEngineAlone)
{
    http.page("/closer.html", page("Closer"));
    Harness& h = make();
    ASSERT_TRUE(load(h, http.url("/closer.html")));

    evaluate(h, "window.close()");
    // Closing is only asked for: the engine stays visible, and the script run afterwards shows
    // that the page is still alive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.events->count("closeQuery") == 1; }, kWait));
    EXPECT_TRUE(h.engine->isVisible());
    EXPECT_EQ(evaluate(h, "document.title").toString(), "Closer");
}

TEST_F(EngineTest, ContextMenuIsReportedBeforeTheEnginesMenuShows)
{
    http.page("/menu.html", page("Menu", "<p style='height:500px'>text</p>" + kReadyScript));
    Harness& h = make();
    ASSERT_TRUE(load(h, http.url("/menu.html")));
    ASSERT_TRUE(waitForTitle(*h.engine, "ready"));

    // Sent to the focus proxy because the web view takes its input through that child widget and
    // not itself.
    QTest::mouseClick(h.engine->view()->focusProxy(), Qt::RightButton, {}, QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.events->count("contextMenu") == 1; }, kWait));
    // The event comes first and the menu may follow later, hence a second wait. The menu is then
    // closed, since an open popup would stay the active one.
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, kWait));
    QApplication::activePopupWidget()->close();
}

// Clicks on a link that opens a new window: the request reaches the handler with the engine's
// own kind and user-gesture flag, and the handler's engine loads the link.
struct ClickCase {
    const char* name;
    // The middle-click case uses "_self", so there the new window can come only from the button
    // and not from the link's target.
    const char* target;
    Qt::MouseButton button;
    NewWindowRequest::Kind kind;
};

// Takes over the fixture's helpers, but as a separate suite it gets a new profile folder and
// profile.
class EngineClickTest : public EngineTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(EngineClickTest, OpensTheLinkInTheHandlersEngine)
{
    const ClickCase& c = GetParam();
    http.page("/target.html", page("Target"));
    // The link covers 300 by 200 pixels from the top left corner, so the click at (100, 100) lands
    // well inside it.
    http.page("/links.html",
              page("Links", QStringLiteral("<a href='/target.html' target='%1' style='position:absolute;left:0;top:0;"
                                           "width:300px;height:200px;display:block'>open</a>")
                                .arg(c.target)
                            + kReadyScript));
    Harness& opener = make();
    handleNewWindows(opener);
    ASSERT_TRUE(load(opener, http.url("/links.html")));
    ASSERT_TRUE(waitForTitle(*opener.engine, "ready"));

    QTest::mouseClick(opener.engine->view()->focusProxy(), c.button, {}, QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !requests.empty(); }, kWait));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, c.kind);
    EXPECT_EQ(requests[0].url, http.url("/target.html"));
    EXPECT_TRUE(requests[0].userInitiated);

    ASSERT_EQ(popups.size(), 1u);
    Harness& popup = *popups[0];
    ASSERT_TRUE(waitForTitle(*popup.engine, "Target"));
    // The title can arrive before the load has ended, so the completion is checked only after the
    // engine is idle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup.engine->busy(); }, kWait));
    const QString target = http.url("/target.html").toString();
    // value(0) gives an empty string if nothing was announced, so the check fails without an index
    // out of range.
    EXPECT_EQ(popup.events->starting("before:").value(0), "before:" + target);
    EXPECT_EQ(popup.events->last("complete:"), "complete:" + target);
    EXPECT_EQ(popup.engine->locationUrl(), target);
    // The opener stays where it was.
    EXPECT_EQ(opener.engine->locationUrl(), http.url("/links.html").toString());
}

// The last argument names each case in the test's output; GoogleTest accepts only letters, digits
// and underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(EngineLinks, EngineClickTest,
                         ::testing::Values(ClickCase{"BlankTarget", "_blank", Qt::LeftButton, NewWindowRequest::Kind::Tab},
                                           ClickCase{"MiddleClick", "_self", Qt::MiddleButton,
                                                     NewWindowRequest::Kind::BackgroundTab}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, RefusedScriptPopupsEachReachTheHandlerAndOpenNothing)
{
    http.page("/popup.html", page("Popup"));
    http.page("/opener.html", page("Opener"));
    Harness& opener = make();
    handleNewWindows(opener);
    refuse = true;
    ASSERT_TRUE(load(opener, http.url("/opener.html")));

    // Without a user gesture; the shell's blocker counts each one.
    evaluate(opener, "window.p1 = window.open('/popup.html'); window.p2 = window.open('/popup.html?2'); 0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.size() == 2; }, kWait));
    // The script does get window objects for refused pop-ups, and they turn to closed a little
    // later, so this is polled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return evaluate(opener, "window.p1.closed && window.p2.closed").toBool(); }, kWait));
    for (const NewWindowRequest& request : requests)
        EXPECT_FALSE(request.userInitiated);
    EXPECT_EQ(requests[0].url, http.url("/popup.html"));
    EXPECT_TRUE(popups.empty());
    // hits() goes by the path without its query, so this covers the second address,
    // "/popup.html?2", as well.
    EXPECT_EQ(http.hits("/popup.html"), 0);
    EXPECT_EQ(opener.engine->locationUrl(), http.url("/opener.html").toString());
}

TEST_F(EngineTest, ScriptPopupGeometryReachesTheNewEngineBeforeItNavigates)
{
    http.page("/small.html", page("Small"));
    http.page("/opener.html", page("Opener"));
    Harness& opener = make();
    handleNewWindows(opener);
    ASSERT_TRUE(load(opener, http.url("/opener.html")));

    // What the script did not give is not reported.
    const struct {
        const char* features;
        // What the script left out is 0 in the request: "left=30,top=40" gives a width and height
        // of 0.
        QRect geometry;
        // The events tell more than the rectangle: with only a size given, left and top are 0 in
        // the request but no "left:0" or "top:0" may be logged.
        QStringList placed;
    } cases[] = {
        {"width=300,height=200,left=10,top=20", QRect(10, 20, 300, 200), {"left:10", "top:20", "width:300", "height:200"}},
        {"left=30,top=40", QRect(30, 40, 0, 0), {"left:30", "top:40"}},
        {"width=250,height=150", QRect(0, 0, 250, 150), {"width:250", "height:150"}},
    };
    const QString address = http.url("/small.html").toString();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].features);
        evaluate(opener, QStringLiteral("window.small%1 = window.open('/small.html', '', '%2'); 0").arg(i).arg(cases[i].features));
        // The handler adds one popup for each request, so after case 0 there is one, after case 1
        // two, and index i is the window just opened.
        ASSERT_TRUE(QTest::qWaitFor([&] { return popups.size() == i + 1; }, kWait));
        EXPECT_EQ(requests[i].kind, NewWindowRequest::Kind::Dialog);
        EXPECT_EQ(requests[i].geometry, cases[i].geometry);
        Harness& popup = *popups[i];
        ASSERT_TRUE(waitForTitle(*popup.engine, "Small"));
        EXPECT_EQ(placedLines(popup), cases[i].placed);
        const QStringList& e = popup.events->lines;
        // The placement lines were just checked to be complete and in order, so if the last one
        // precedes the announcement, all of them do.
        EXPECT_LT(e.indexOf(cases[i].placed.last()), e.indexOf("before:" + address));
    }

    // Later requests report only what they change of the window the page is in.
    Harness& popup = *popups[0];
    // The load must be over before the log is cleared, or its late events would land among those
    // of the move and resize.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.events->count("document:") > 0 && !popup.engine->busy(); }, kWait));
    // The requests are worked out from the present frame, so that each value meant to change
    // really differs from the current one.
    const QRect frame = popup.engine->window()->frameGeometry();
    popup.events->lines.clear();
    evaluate(opener, QStringLiteral("window.small0.moveTo(%1, %2)").arg(frame.x() + 40).arg(frame.y() + 50));
    // Left is reported before top, so once top is there both are logged.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.events->count("top:") == 1; }, kWait));
    evaluate(opener, QStringLiteral("window.small0.resizeTo(%1, %2)").arg(frame.width() + 20).arg(frame.height()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.events->count("width:") == 1; }, kWait));
    // The resize keeps the height and asks for 20 more in width, so one width line and no height
    // line may follow the two of the move.
    EXPECT_EQ(placedLines(popup), (QStringList{QStringLiteral("left:%1").arg(frame.x() + 40),
                                               QStringLiteral("top:%1").arg(frame.y() + 50),
                                               QStringLiteral("width:%1").arg(frame.width() + 20)}));
}

TEST_F(EngineTest, EmptyScriptPopupAnnouncesItsBlankDocument)
{
    http.page("/opener.html", page("Opener"));
    Harness& opener = make();
    handleNewWindows(opener);
    ASSERT_TRUE(load(opener, http.url("/opener.html")));

    evaluate(opener, "window.w = window.open(''); window.w.document.title = 'Written'; 0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popups.empty(); }, kWait));
    // The request has no address, yet the new engine reports about:blank both as announced and as
    // completed, once each.
    EXPECT_TRUE(requests[0].url.isEmpty()) << requests[0].url.toString().toStdString();
    Harness& popup = *popups[0];
    // The script opened this page and not load(), so the test waits on the popup's own log.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.events->count("document:") > 0; }, kWait));
    EXPECT_EQ(popup.events->starting("before:"), QStringList{"before:about:blank"});
    EXPECT_EQ(popup.events->starting("complete:"), QStringList{"complete:about:blank"});
    EXPECT_EQ(popup.engine->locationUrl(), "about:blank");
}

TEST_F(EngineTest, SecureLockIsNeverGivenToAPageWithABadCertificate)
{
    const QString dir = s_folder->root();
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                              "-keyout", dir + "/key.pem", "-out", dir + "/cert.pem", "-days", "2", "-subj",
                              "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    // waitForFinished also returns false when the program could not be started, so a computer
    // without openssl skips the test instead of failing it.
    if (!openssl.waitForFinished(kWait) || openssl.exitCode() != 0)
        GTEST_SKIP() << "openssl is needed to make a test certificate";
    QFile certFile(dir + "/cert.pem"), keyFile(dir + "/key.pem");
    ASSERT_TRUE(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    // QSslKey has to be told the kind of key; Ec matches the "-newkey ec" above.
    HttpFixture https(QSslCertificate(certFile.readAll()), QSslKey(keyFile.readAll(), QSsl::Ec));
    ASSERT_TRUE(https.isListening());
    https.page("/secret.html", page("Secret"));
    http.page("/plain.html", page("Plain"));

    Harness& h = make();
    ASSERT_TRUE(load(h, http.url("/plain.html")));
    // The plain page sets the starting point: one report, of state 0.
    EXPECT_EQ(h.events->starting("lock:"), QStringList{"lock:0"});

    // A self-signed certificate: the engine refuses it, and the address alone is no lock.
    ASSERT_TRUE(load(h, https.url("/secret.html")));
    // Still the single line from the plain page: the refused one brought no new lock report,
    // although its address begins with https.
    EXPECT_EQ(h.events->starting("lock:"), QStringList{"lock:0"});
    // The error is remembered by host alone, without the port.
    EXPECT_TRUE(s_profile->hadCertificateError("127.0.0.1"));
    // The connection was refused before any request for the page was sent.
    EXPECT_EQ(https.hits("/secret.html"), 0);
}
