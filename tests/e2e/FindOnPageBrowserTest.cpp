// Find and Highlight on real pages: the selection F3 leaves, the paint read back from the page,
// with the page's own scripts on (and trying to get in the way) and switched off.
#include "support/RealEngineWindowFixture.h"

#include "app/CommandTable.h"
#include "app/MessageTexts.h"
#include "finding/FindOnPage.h"
#include "pages/TfrmPage.h"
#include "support/HttpFixture.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

QVariant evaluate(WebEngineView* view, const QString& script, quint32 world = QWebEngineScript::ApplicationWorld)
{
    QVariant out;
    bool done = false;
    view->page()->runJavaScript(script, world, [&](const QVariant& v) {
        out = v;
        done = true;
    });
    EXPECT_TRUE(spinUntil([&] { return done; }));
    return out;
}

// The element the selection starts in and the selected text, or "none".
const char kSelection[] = R"JS((function () {
  var s = getSelection();
  if (!s.rangeCount || s.isCollapsed) return 'none';
  var n = s.getRangeAt(0).startContainer;
  var e = n.nodeType === 1 ? n : n.parentElement;
  return e.id + ':' + s.toString();
})())JS";

// Each painted piece of text with its background colour, in document order.
const char kPaint[] = R"JS(Array.prototype.map.call(document.getElementsByTagName('orvex-mark'),
  function (m) { return m.textContent + '|' + getComputedStyle(m).backgroundColor; }))JS";

class FindBrowser : public RealEngineWindowFixture {
protected:
    void SetUp() override
    {
        RealEngineWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
        start();
        window->findOnPage().setSearchText([this] { return searchText; });
        window->findOnPage().setKeywordRecorder([this](const QString& text) { recorded << text; });
    }
    TfrmPage* open(const QString& path, const QString& title, bool scripts = true)
    {
        TfrmPage* page = window->pages().CreatePage(false, true);
        viewOf(page)->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, scripts);
        page->NavigatePage(server.url(path).toString());
        EXPECT_TRUE(waitForTitle(page, title));
        return page;
    }
    void waitIdle() { ASSERT_TRUE(spinUntil([this] { return !window->findOnPage().busy(); })); }
    void run(const char* command)
    {
        window->commands().runUpdates();
        QAction* a = window->commands()[command];
        ASSERT_TRUE(a->isEnabled()) << command;
        a->trigger();
        waitIdle();
    }
    // F3 as the user presses it in the page.
    void pressF3(TfrmPage* page)
    {
        QWebEngineView* view = viewOf(page)->view();
        QWidget* target = view->focusProxy() ? view->focusProxy() : view;
        window->commands().runUpdates();
        const qsizetype before = recorded.size();
        QTest::keyClick(target, Qt::Key_F3);
        // The key's command may run from the event loop: it records the text when it does.
        ASSERT_TRUE(spinUntil([&] { return recorded.size() > before; }));
        waitIdle();
    }

    HttpFixture server;
    QString searchText;
    QStringList recorded;
};

}  // namespace

TEST_F(FindBrowser, EachF3SelectsTheNextOccurrenceUntilThePageIsDone)
{
    server.page("/find.html", "<html><head><title>Find</title></head><body>"
                              "<p id=a>one needle</p><p id=b>two Needle</p><p id=c>three needle</p></body></html>");
    TfrmPage* page = open("/find.html", "Find");
    WebEngineView* view = viewOf(page);
    searchText = "needle";

    pressF3(page);
    EXPECT_EQ(evaluate(view, kSelection).toString(), "a:needle");
    pressF3(page);
    EXPECT_EQ(evaluate(view, kSelection).toString(), "b:Needle");
    run("actFindKeyword");
    EXPECT_EQ(evaluate(view, kSelection).toString(), "c:needle");
    EXPECT_TRUE(prompts.notices.isEmpty());

    // Past the last: said once, nothing selected, and the next starts from the top again.
    run("actFindKeyword");
    EXPECT_EQ(prompts.notices, QStringList{MessageText("sFinishedSearch")});
    EXPECT_EQ(evaluate(view, kSelection).toString(), "none");
    run("actFindKeyword");
    EXPECT_EQ(evaluate(view, kSelection).toString(), "a:needle");
    EXPECT_EQ(prompts.notices.size(), 1);
    EXPECT_EQ(recorded.size(), 5);

    // A selection the user makes is where the next search starts, once it is a new search.
    window->findOnPage().markRestart();
    evaluate(view, "getSelection().selectAllChildren(document.getElementById('b'))");
    run("actFindKeyword");
    EXPECT_EQ(evaluate(view, kSelection).toString(), "b:Needle");

    // The page's own scripts see nothing of the shell's.
    EXPECT_EQ(evaluate(view, "typeof window.__orvexFindStart", QWebEngineScript::MainWorld).toString(), "undefined");
}

TEST_F(FindBrowser, FindingAfterTheLastOccurrenceOfANewSearchSaysThePageIsDone)
{
    server.page("/tail.html", "<html><head><title>Tail</title></head><body>"
                              "<p id=a>needle</p><p id=b>nothing here</p></body></html>");
    TfrmPage* page = open("/tail.html", "Tail");
    WebEngineView* view = viewOf(page);
    searchText = "needle";
    // The caret stands behind the only occurrence.
    evaluate(view, "getSelection().collapse(document.getElementById('b').firstChild, 3)");
    run("actFindKeyword");
    EXPECT_EQ(prompts.notices, QStringList{MessageText("sFinishedSearch")});
    run("actFindKeyword");
    EXPECT_EQ(evaluate(view, kSelection).toString(), "a:needle");
}

class HighlightBrowser : public FindBrowser, public ::testing::WithParamInterface<bool> {};

TEST_P(HighlightBrowser, PaintsEachKeywordInItsColourAndTheNextUseTakesThePaintOff)
{
    const bool scripts = GetParam();
    // With scripts on, the page tries to get in the way of a script that shares its world.
    server.page("/paint.html",
                "<html><head><title>Paint</title></head><body>"
                "<p id=first>Alpha beta <b>gam</b>ma</p>\n<p>alpha and \"c   d\" here: c d</p>"
                "<p style='display:none'>alpha hidden</p>"
                "<script>document.title = 'Ran'; String.prototype.indexOf = function () { return -1; };"
                "document.createTreeWalker = function () { throw new Error('no'); };</script>"
                "</body></html>");
    TfrmPage* page = open("/paint.html", scripts ? "Ran" : "Paint", scripts);
    WebEngineView* view = viewOf(page);
    const QString before = evaluate(view, "document.body.innerHTML").toString();
    ASSERT_FALSE(before.isEmpty());

    searchText = "alpha gamma \"c d\"";
    run("actHighlight");
    const QStringList painted = evaluate(view, kPaint).toStringList();
    EXPECT_EQ(painted, (QStringList{"Alpha|rgb(255, 255, 0)", "gam|rgb(255, 0, 0)", "ma|rgb(255, 0, 0)",
                                    "alpha|rgb(255, 255, 0)", "c   d|rgb(0, 255, 255)", "c d|rgb(0, 255, 255)"}));
    EXPECT_EQ(page->highlightedKeywords(), (QStringList{"alpha", "gamma", "c d"}));
    EXPECT_TRUE(prompts.notices.isEmpty());

    // The same text again: the paint comes off and the document is as it was.
    run("actHighlight");
    EXPECT_TRUE(evaluate(view, kPaint).toStringList().isEmpty());
    EXPECT_EQ(evaluate(view, "document.body.innerHTML").toString(), before);
    EXPECT_TRUE(page->highlightedKeywords().isEmpty());

    // Keywords the page does not hold are said.
    searchText = "absent";
    run("actHighlight");
    EXPECT_EQ(prompts.notices, QStringList{MessageText("sNoKeywords")});
    EXPECT_EQ(page->caption(), scripts ? "Ran" : "Paint");
    EXPECT_EQ(recorded.size(), 3);
}

INSTANTIATE_TEST_SUITE_P(PageScripts, HighlightBrowser, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "on" : "off"; });

TEST_F(FindBrowser, AReloadedPageIsPaintedAgain)
{
    server.page("/again.html", "<html><head><title>Again</title></head><body><p>word and word</p></body></html>");
    TfrmPage* page = open("/again.html", "Again");
    WebEngineView* view = viewOf(page);
    searchText = "word";
    run("actHighlight");
    ASSERT_EQ(evaluate(view, kPaint).toStringList().size(), 2);
    view->refresh();
    ASSERT_TRUE(spinUntil([&] { return page->highlightedKeywords().isEmpty() && !view->busy(); }));
    ASSERT_TRUE(spinUntil([&] { return evaluate(view, "document.readyState").toString() == "complete"; }));
    run("actHighlight");
    EXPECT_EQ(evaluate(view, kPaint).toStringList().size(), 2);
    EXPECT_EQ(page->highlightedKeywords(), QStringList{"word"});
}

TEST_F(FindBrowser, TheSeventhKeywordTakesTheFirstColourAgain)
{
    server.page("/seven.html", "<html><head><title>Seven</title></head><body>"
                               "<p>k1 k2 k3 k4 k5 k6 k7</p></body></html>");
    TfrmPage* page = open("/seven.html", "Seven");
    searchText = "k1 k2 k3 k4 k5 k6 k7";
    run("actHighlight");
    EXPECT_EQ(evaluate(viewOf(page), kPaint).toStringList(),
              (QStringList{"k1|rgb(255, 255, 0)", "k2|rgb(255, 0, 0)", "k3|rgb(0, 255, 255)", "k4|rgb(255, 0, 255)",
                           "k5|rgb(0, 0, 255)", "k6|rgb(0, 255, 0)", "k7|rgb(255, 255, 0)"}));
}

TEST_F(FindBrowser, KeywordsAreTakenAsTextNotAsPatterns)
{
    server.page("/marks.html", "<html><head><title>Marks</title></head><body>"
                               "<p>abc a.c (x) x 1$ [y]</p></body></html>");
    TfrmPage* page = open("/marks.html", "Marks");
    searchText = "a.c (x) 1$ [y] \\";
    run("actHighlight");
    EXPECT_EQ(evaluate(viewOf(page), kPaint).toStringList(),
              (QStringList{"a.c|rgb(255, 255, 0)", "(x)|rgb(255, 0, 0)", "1$|rgb(0, 255, 255)", "[y]|rgb(255, 0, 255)"}));
    EXPECT_EQ(page->highlightedKeywords(), (QStringList{"a.c", "(x)", "1$", "[y]", "\\"}));
}

TEST_F(FindBrowser, HighlightRightAfterFindLeavesNothingSelected)
{
    server.page("/both.html", "<html><head><title>Both</title></head><body>"
                              "<p id=a>one needle here</p><p id=b>two needle there</p></body></html>");
    TfrmPage* page = open("/both.html", "Both");
    WebEngineView* view = viewOf(page);
    searchText = "needle";
    run("actFindKeyword");
    ASSERT_EQ(evaluate(view, kSelection).toString(), "a:needle");

    // The paint is the only mark left on the page, on and off again.
    run("actHighlight");
    EXPECT_EQ(evaluate(view, kPaint).toStringList(), (QStringList{"needle|rgb(255, 255, 0)", "needle|rgb(255, 255, 0)"}));
    EXPECT_EQ(evaluate(view, kSelection).toString(), "none");
    run("actFindKeyword");
    run("actHighlight");
    EXPECT_TRUE(evaluate(view, kPaint).toStringList().isEmpty());
    EXPECT_EQ(evaluate(view, kSelection).toString(), "none");
}
