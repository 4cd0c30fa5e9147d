// Find and Highlight for the search bar's text through the main window with the scripted engine:
// the keywords, where a Find starts and when it has passed the end, the paint switched on and
// off, and what every use records. What the scripts do in a real page is shown end to end.
#include "support/MainWindowFixture.h"

#include "app/CommandTable.h"
#include "app/MessageTexts.h"
#include "finding/FindOnPage.h"
#include "pages/TfrmPage.h"
#include "support/PageWaits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMdiArea>

namespace {

// The name of a shell script and its arguments: "/*name*/(function ...)({...});".
QString scriptName(const QString& script)
{
    return script.startsWith("/*") ? script.mid(2, script.indexOf("*/") - 2) : QString();
}
QJsonObject scriptArguments(const QString& script)
{
    const qsizetype open = script.lastIndexOf(")({");
    if (open < 0)
        return {};
    QString json = script.mid(open + 2);
    json.chop(2);  // ");"
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

class FindFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        start();
        find().setSearchText([this] { return searchText; });
        find().setKeywordRecorder([this](const QString& text) { recorded << text; });
    }
    FindOnPage& find() { return window->findOnPage(); }

    // A page with a document whose finds and scripts the test answers.
    TfrmPage* openPage(const QString& address)
    {
        TfrmPage* page = window->pages().CreatePage(false, true);
        page->NavigatePage(address);
        ScriptedEngine* engine = engineOf(page);
        engine->simulateLoad(address, "Page");
        engine->findAnswer = [this](const QString& text, int) {
            if (text.isEmpty())
                return Engine::FindResult{};
            const int active = answers.isEmpty() ? 0 : answers.takeFirst();
            return Engine::FindResult{active > 0 ? matches : 0, active};
        };
        engine->scriptAnswer = [this](const QString& script) -> QVariant {
            const QString name = scriptName(script);
            if (name == "findStart")
                return QVariantMap{{"start", hasSelection}};
            if (name == "findCheck")
                return QVariantMap{{"selection", true}, {"before", false}};
            if (name == "highlight")
                return QVariantMap{{"painted", scriptArguments(script)["words"].toArray().isEmpty() ? 0 : painted}};
            return true;
        };
        return page;
    }
    void waitIdle() { ASSERT_TRUE(spinUntil([this] { return !find().busy(); }, 5000)); }
    void pressFind()
    {
        window->commands().runUpdates();
        window->commands()["actFindKeyword"]->trigger();
        waitIdle();
    }
    void pressHighlight()
    {
        window->commands().runUpdates();
        window->commands()["actHighlight"]->trigger();
        waitIdle();
    }
    // The scripts of one name the engine ran, with their arguments.
    QList<QJsonObject> scriptsNamed(ScriptedEngine* engine, const QString& name)
    {
        QList<QJsonObject> out;
        for (const QString& s : engine->scripts)
            if (scriptName(s) == name)
                out << scriptArguments(s);
        return out;
    }

    QString searchText;
    QStringList recorded;
    int matches = 2;
    QList<int> answers;  // the occurrence each find of the text reports
    bool hasSelection = false;
    int painted = 1;
};

}  // namespace

TEST(SplitKeywords, SeparatesAtSpacesAndPlusesOutsidePhrases)
{
    const std::pair<const char*, QStringList> rows[] = {
        {"a b", {"a", "b"}},
        {"a b \"c d\"", {"a", "b", "c d"}},
        {"\"c d\" e", {"c d", "e"}},
        {"a+b", {"a", "b"}},
        {"a ", {"a"}},
        // A part that begins with "+" is taken whole.
        {" a", {"+a"}},
        {"a  b", {"a", "+b"}},
        {"+", {"+"}},
        // An unclosed phrase runs to the end and keeps its quote.
        {"\"c d", {"\"c d"}},
        {"\"\"", {""}},
        {"k1 k2 k3 k4 k5 k6 k7", {"k1", "k2", "k3", "k4", "k5", "k6", "k7"}},
        {"", {}},
    };
    for (const auto& [text, keywords] : rows)
        EXPECT_EQ(SplitKeywords(QString::fromUtf8(text)), keywords) << text;
}

TEST(FindPassedTheEnd, ComparesTheOccurrenceWithTheLastAndTheStart)
{
    struct Row {
        int previous, active;
        bool selection, before, hadStart, passed;
    };
    const Row rows[] = {
        {0, 1, true, false, false, false},  // a new search from the top
        {0, 3, true, false, true, false},   // a new search from the selection, found behind it
        {0, 1, true, true, true, true},     // ... wrapped to the top
        {1, 2, true, false, true, false},   // going on
        {2, 1, true, true, true, true},     // the engine wrapped
        {2, 2, true, false, true, true},    // the only one again
        {2, 3, false, false, true, false},  // no selection to compare: the number decides
        {0, 1, false, false, true, true},
        {0, 1, false, false, false, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FindPassedTheEnd(r.previous, r.active, r.selection, r.before, r.hadStart), r.passed)
            << r.previous << " " << r.active << " " << r.selection << r.before << r.hadStart;
}

TEST_F(FindFixture, TheCommandsNeedATextAndADocument)
{
    auto enabled = [this](const char* name) {
        window->commands().runUpdates();
        return window->commands()[name]->isEnabled();
    };
    searchText = "needle";
    EXPECT_FALSE(enabled("actFindKeyword"));
    TfrmPage* page = window->pages().CreatePage(false, true);
    EXPECT_FALSE(enabled("actFindKeyword"));
    engineOf(page)->simulateLoad("http://example.test/", "Page");
    EXPECT_TRUE(enabled("actFindKeyword"));
    EXPECT_TRUE(enabled("actHighlight"));
    searchText.clear();
    EXPECT_FALSE(enabled("actFindKeyword"));
    EXPECT_FALSE(enabled("actHighlight"));
    EXPECT_EQ(window->commands()["actFindKeyword"]->shortcut(), QKeySequence(Qt::Key_F3));
}

TEST_F(FindFixture, FindGoesOnBehindEachOccurrenceAndSaysOnceWhenThePageHasNoMore)
{
    TfrmPage* page = openPage("http://example.test/");
    ScriptedEngine* engine = engineOf(page);
    searchText = "\"two words\" x";
    answers = {1, 2, 1, 1};

    pressFind();
    pressFind();
    EXPECT_TRUE(prompts.notices.isEmpty());
    // The third find wraps to the first occurrence: the page is done.
    pressFind();
    EXPECT_EQ(prompts.notices, QStringList{MessageText("sFinishedSearch")});
    EXPECT_EQ(scriptsNamed(engine, "unselect").size(), 1);
    // The next one starts over from the selection and finds the first again.
    pressFind();
    EXPECT_EQ(prompts.notices.size(), 1);

    // The whole text with its quotes is searched, every find ends the engine's own first.
    EXPECT_EQ(engine->calls("findText:\"two words\" x:0").size(), 4);
    QList<bool> fromSelection;
    for (const QJsonObject& args : scriptsNamed(engine, "findStart"))
        fromSelection << args["fromSelection"].toBool();
    EXPECT_EQ(fromSelection, (QList<bool>{true, false, false, true}));
    // Every press is recorded as a keyword.
    EXPECT_EQ(recorded.size(), 4);
    EXPECT_EQ(recorded.first(), searchText);
}

TEST_F(FindFixture, ATextThatIsNotOnThePageEndsAtOnceAndIsStillRecorded)
{
    TfrmPage* page = openPage("http://example.test/");
    searchText = "absent";
    answers = {0};
    pressFind();
    EXPECT_EQ(prompts.notices, QStringList{MessageText("sFinishedSearch")});
    EXPECT_EQ(recorded, QStringList{"absent"});
    // Scripts that fail leave the engine's own answer to decide: found, and no word said.
    engineOf(page)->scriptAnswer = [](const QString&) { return QVariant(); };
    answers = {1};
    prompts.notices.clear();
    pressFind();
    EXPECT_TRUE(prompts.notices.isEmpty());
    EXPECT_EQ(recorded.size(), 2);
}

TEST_F(FindFixture, ComingBackToAPageStartsTheNextFindFromItsSelection)
{
    TfrmPage* first = openPage("http://one.test/");
    searchText = "needle";
    answers = {1, 2};
    matches = 3;
    pressFind();
    TfrmPage* second = openPage("http://two.test/");
    window->pages().mdiArea()->setActiveSubWindow(second);
    window->pages().mdiArea()->setActiveSubWindow(first);
    ASSERT_EQ(window->pages().activePage(), first);
    pressFind();
    const QList<QJsonObject> starts = scriptsNamed(engineOf(first), "findStart");
    ASSERT_EQ(starts.size(), 2);
    EXPECT_TRUE(starts[0]["fromSelection"].toBool());
    EXPECT_TRUE(starts[1]["fromSelection"].toBool());
}

TEST_F(FindFixture, PressesWhileTheEngineWorksWaitTheirTurn)
{
    TfrmPage* page = openPage("http://example.test/");
    searchText = "needle";
    matches = 3;
    answers = {1, 2, 3};
    window->commands().runUpdates();
    for (int i = 0; i < 3; ++i)
        window->commands()["actFindKeyword"]->trigger();
    EXPECT_TRUE(find().busy());
    waitIdle();
    QList<bool> fromSelection;
    for (const QJsonObject& args : scriptsNamed(engineOf(page), "findStart"))
        fromSelection << args["fromSelection"].toBool();
    EXPECT_EQ(fromSelection, (QList<bool>{true, false, false}));
    EXPECT_TRUE(prompts.notices.isEmpty());
}

TEST_F(FindFixture, HighlightPaintsTheKeywordsInTurnAndTheSameKeywordsTakeThePaintOff)
{
    TfrmPage* page = openPage("http://example.test/");
    ScriptedEngine* engine = engineOf(page);
    searchText = "a b \"c d\" e f g h";
    pressHighlight();
    QList<QJsonObject> runs = scriptsNamed(engine, "highlight");
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0]["words"].toArray().toVariantList(),
              (QVariantList{"a", "b", "c d", "e", "f", "g", "h"}));
    EXPECT_EQ(runs[0]["colours"].toArray().toVariantList(),
              (QVariantList{"yellow", "Red", "Aqua", "Fuchsia", "Blue", "Lime"}));
    EXPECT_EQ(page->highlightedKeywords(), (QStringList{"a", "b", "c d", "e", "f", "g", "h"}));
    EXPECT_TRUE(engine->log.contains("activateDocument"));

    // Again with the same text: the paint comes off and nothing new is painted.
    pressHighlight();
    runs = scriptsNamed(engine, "highlight");
    ASSERT_EQ(runs.size(), 2);
    EXPECT_TRUE(runs[1]["words"].toArray().isEmpty());
    EXPECT_TRUE(page->highlightedKeywords().isEmpty());

    // Another text between two presses paints the new keywords.
    pressHighlight();
    searchText = "z";
    pressHighlight();
    runs = scriptsNamed(engine, "highlight");
    ASSERT_EQ(runs.size(), 4);
    EXPECT_EQ(runs[3]["words"].toArray().toVariantList(), QVariantList{"z"});
    EXPECT_EQ(page->highlightedKeywords(), QStringList{"z"});
    EXPECT_EQ(recorded.size(), 4);
    EXPECT_TRUE(prompts.notices.isEmpty());
}

TEST_F(FindFixture, ANewDocumentHasNoPaintSoTheNextHighlightPaintsAgain)
{
    TfrmPage* page = openPage("http://example.test/");
    searchText = "word";
    pressHighlight();
    ASSERT_EQ(page->highlightedKeywords(), QStringList{"word"});
    engineOf(page)->simulateLoad("http://example.test/", "Page");
    EXPECT_TRUE(page->highlightedKeywords().isEmpty());
    pressHighlight();
    const QList<QJsonObject> runs = scriptsNamed(engineOf(page), "highlight");
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[1]["words"].toArray().toVariantList(), QVariantList{"word"});
    EXPECT_EQ(page->highlightedKeywords(), QStringList{"word"});
}

TEST_F(FindFixture, KeywordsThatAreNotOnThePageAreSaidAndLeaveNothingMarkedAsPainted)
{
    TfrmPage* page = openPage("http://example.test/");
    searchText = "here";
    pressHighlight();
    ASSERT_EQ(page->highlightedKeywords(), QStringList{"here"});
    // The old paint is taken off before the new keywords are looked for.
    painted = 0;
    searchText = "absent";
    pressHighlight();
    EXPECT_EQ(prompts.notices, QStringList{MessageText("sNoKeywords")});
    EXPECT_TRUE(page->highlightedKeywords().isEmpty());
    // So the first keywords paint again, rather than switching a paint off that is gone.
    painted = 1;
    searchText = "here";
    pressHighlight();
    EXPECT_EQ(page->highlightedKeywords(), QStringList{"here"});
    EXPECT_EQ(scriptsNamed(engineOf(page), "highlight").last()["words"].toArray().toVariantList(),
              QVariantList{"here"});
}

TEST_F(FindFixture, AnAnswerAboutADocumentThatWasReplacedIsDropped)
{
    TfrmPage* page = openPage("http://example.test/");
    searchText = "word";
    window->commands().runUpdates();
    window->commands()["actHighlight"]->trigger();
    // The page loads another document before the engine answers.
    engineOf(page)->simulateLoad("http://example.test/next", "Next");
    waitIdle();
    EXPECT_TRUE(page->highlightedKeywords().isEmpty());
}
