// The web search in the real main window with scripted engines: the search bar's kinds and its
// page rule, the site search, the search panel's two tabs, the address bar's quick search, the
// keywords recorded and listed in the six boxes, the clearing, and texts too long to search.
#include "support/MainWindowFixture.h"
#include "support/FileBytes.h"
#include "support/PageWaits.h"

#include "app/CommandTable.h"
#include "finding/AddressBar.h"
#include "finding/SearchBar.h"
#include "finding/SearchKeywords.h"
#include "finding/SearchPanel.h"
#include "finding/SearchURL.h"
#include "finding/WebSearch.h"
#include "pages/TfrmPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {
const char* const kKeywordBoxes[] = {"cbSearchBar", "cbNSearch", "cbSAll", "cbSPhrase", "cbSOne", "cbSNo"};
const QString kWeb = "http://srv.test/search?hl=en&ie=utf-8&oe=utf-8&q=";
}  // namespace

class WebSearchInWindow : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        settings("");
    }
    // The settings of the run: no home page, the test's service, English in UTF-8 unless the
    // test's own lines (which come first, so they count) say otherwise.
    void settings(const QByteArray& more)
    {
        writeSettingsFile("[Orvex Browser Settings]\r\n" + more
                          + "StartsWithHomePage=no\r\nSearchServer=srv.test\r\nSearchLang=18\r\nSearchEncode=6\r\n\r\n");
    }
    QComboBox* box(const char* name) { return window->findChild<QComboBox*>(QString::fromLatin1(name)); }
    QLineEdit* edit(const char* name) { return box(name)->lineEdit(); }
    template <typename T>
    T* child(const char* name)
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    PageManager& pm() { return window->pages(); }
    ScriptedEngine* activeEngine() { return engineOf(pm().activePage()); }
    TfrmPage* open(const QString& text)
    {
        pm().OpenText(text);
        return pm().pagesInTabOrder().last();
    }
    void type(const char* name, const QString& text) { box(name)->setEditText(text); }
    bool enabled(const char* name)
    {
        window->commands().runUpdates();
        return window->commands()[name]->isEnabled();
    }
    // Runs a command as the user would: with its state brought up to date first.
    bool run(const char* name)
    {
        if (!enabled(name))
            return false;
        window->commands()[name]->trigger();
        return true;
    }
    QString keywordsFile() const { return profile.file("keywords.dat"); }
    static QStringList items(QComboBox* box)
    {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    }
};

TEST_F(WebSearchInWindow, SearchBarSearchesTheActivePageAndRecordsTheTextInEveryBox)
{
    start();
    TfrmPage* page = open("http://127.0.0.1/start");
    type("cbNSearch", "typed in the panel");
    type("cbSearchBar", "two words");
    QTest::keyClick(edit("cbSearchBar"), Qt::Key_Return);

    EXPECT_EQ(pm().pageCount(), 1);
    EXPECT_EQ(engineOf(page)->lastNavigated, kWeb + "two+words");
    EXPECT_EQ(ReadFileBytes(keywordsFile()), "two words\r\n");
    type("cbSearchBar", "\"a phrase\" Alpha");
    QTest::keyClick(edit("cbSearchBar"), Qt::Key_Enter);
    EXPECT_EQ(engineOf(page)->lastNavigated, kWeb + "%22a%20phrase%22+Alpha");
    EXPECT_EQ(ReadFileBytes(keywordsFile()), "two words\r\n\"a phrase\" Alpha\r\n");

    for (const char* name : kKeywordBoxes)
        EXPECT_EQ(items(box(name)), (QStringList{"\"a phrase\" Alpha", "two words"})) << name;
    EXPECT_EQ(box("cbNSearch")->currentText(), "typed in the panel");
    EXPECT_EQ(box("cbSearchBar")->currentText(), "\"a phrase\" Alpha");
    EXPECT_EQ(window->searchKeywordText(), "\"a phrase\" Alpha");
}

struct TargetCase {
    const char* name;
    bool pageOpen;
    bool shift;
    const char* newSearch;
    bool newPage;
};

class SearchBarTarget : public WebSearchInWindow, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(SearchBarTarget, OpensANewPageWithoutAPageWithShiftOrWithNewSearch)
{
    const TargetCase& c = GetParam();
    settings(QByteArray("NewSearch=") + c.newSearch + "\r\n");
    start();
    if (c.pageOpen)
        open("http://127.0.0.1/start");
    const int before = pm().pageCount();
    type("cbSearchBar", "word");
    // Enter takes the keys held with it; the commands take the keys held at that moment.
    QTest::keyClick(edit("cbSearchBar"), Qt::Key_Return, c.shift ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(pm().pageCount(), before + (c.newPage ? 1 : 0));
    EXPECT_EQ(activeEngine()->lastNavigated, kWeb + "word");
    heldModifiers = c.shift ? Qt::ShiftModifier : Qt::NoModifier;
    ASSERT_TRUE(run("actSearchNews"));
    // Now a page is open: only Shift or NewSearch make another.
    const bool again = c.shift || QByteArray(c.newSearch) == "yes";
    EXPECT_EQ(pm().pageCount(), before + (c.newPage ? 1 : 0) + (again ? 1 : 0));
    EXPECT_EQ(activeEngine()->lastNavigated, "http://srv.test/news?hl=en&ie=utf-8&oe=utf-8&q=word");
}

INSTANTIATE_TEST_SUITE_P(Rules, SearchBarTarget,
                         ::testing::Values(TargetCase{"ActivePage", true, false, "no", false},
                                           TargetCase{"NoPage", false, false, "no", true},
                                           TargetCase{"Shift", true, true, "no", true},
                                           TargetCase{"NewSearch", true, false, "yes", true},
                                           TargetCase{"OnlyTheExactYes", true, false, "Yes", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebSearchInWindow, TheKindsMenuHoldsTheOtherSearchesWhichNeedNoText)
{
    start();
    QMenu* kinds = window->tbtSearchBar()->mSearch();
    QStringList names;
    for (QAction* a : kinds->actions())
        names << a->objectName();
    EXPECT_EQ(names, (QStringList{"actSearchImages", "actSearchGroups", "actSearchDirs", "actSearchNews",
                                  "actSearchLyrics", "actSearchSofts"}));
    auto* web = child<QToolButton>("bSearchWeb");
    ASSERT_TRUE(web);
    EXPECT_EQ(web->defaultAction(), window->commands()["actSearchWeb"]);
    EXPECT_EQ(web->menu(), kinds);

    TfrmPage* page = open("http://127.0.0.1/start");
    EXPECT_FALSE(enabled("actSearchWeb"));
    QTest::keyClick(edit("cbSearchBar"), Qt::Key_Return);
    EXPECT_EQ(engineOf(page)->lastNavigated, "http://127.0.0.1/start") << "Enter in an empty box does nothing";
    const std::pair<const char*, QString> empties[] = {
        {"actSearchImages", "http://srv.test/images?hl=en&ie=utf-8&oe=utf-8&q="},
        {"actSearchGroups", "http://srv.test/groups?hl=en&ie=utf-8&oe=utf-8&q="},
        {"actSearchDirs", "http://srv.test/search?&cat=gwd%2FTop&hl=en&ie=utf-8&oe=utf-8&q="},
        {"actSearchLyrics", kLyricsSearchEndpoint},
        {"actSearchSofts", kSoftwareSearchEndpoint},
    };
    for (const auto& [name, address] : empties) {
        ASSERT_TRUE(run(name)) << name;
        EXPECT_EQ(engineOf(page)->lastNavigated, address) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(keywordsFile())) << "an empty text is no keyword";
    type("cbSearchBar", "x");
    EXPECT_TRUE(enabled("actSearchWeb"));
    ASSERT_TRUE(run("actSearchWeb"));
    EXPECT_EQ(engineOf(page)->lastNavigated, kWeb + "x");
}

TEST_F(WebSearchInWindow, SiteSearchSearchesTheCurrentSiteThenTheSameSiteAgain)
{
    start();
    TfrmPage* page = open("http://a.b.c/x/page.html");
    AddressBar* address = window->tbtAddressBar();
    address->setAddress("http://a.b.c/x/page.html");
    EXPECT_FALSE(enabled("actSearchSite")) << "no keywords";
    type("cbSearchBar", "x y");
    ASSERT_TRUE(run("actSearchSite"));
    const QString first = kWeb + "site:a.b.c+x+y";
    EXPECT_EQ(engineOf(page)->lastNavigated, first);
    EXPECT_EQ(ReadFileBytes(keywordsFile()), "x y\r\n");

    // From the result page, a page of the service itself, the same site with new keywords.
    address->setAddress(first);
    type("cbSearchBar", "z");
    ASSERT_TRUE(run("actSearchSite"));
    EXPECT_EQ(engineOf(page)->lastNavigated, kWeb + "site:a.b.c+z");
    heldModifiers = Qt::ShiftModifier;
    ASSERT_TRUE(run("actSearchSite"));
    EXPECT_EQ(pm().pageCount(), 2);
    heldModifiers = Qt::NoModifier;

    for (const char* service : {"http://srv.test/search?q=z", "http://www.google.com/search?q=z", "about:blank"}) {
        address->setAddress(service);
        EXPECT_FALSE(enabled("actSearchSite")) << service;
    }
}

TEST_F(WebSearchInWindow, TheNormalTabSearchesItsKindInANewPageWhileItsBoxIsTicked)
{
    start();
    TfrmPage* page = open("http://127.0.0.1/start");
    auto* newPage = child<QCheckBox>("cbNSearchNew");
    EXPECT_TRUE(newPage->isChecked()) << "OpenNewforSearch starts as yes";
    child<QRadioButton>("rbNews")->setChecked(true);
    type("cbNSearch", "a b");
    // Shift plays no part here.
    heldModifiers = Qt::ShiftModifier;
    QTest::mouseClick(child<QPushButton>("xpbNSearch"), Qt::LeftButton);
    heldModifiers = Qt::NoModifier;
    EXPECT_EQ(pm().pageCount(), 2);
    EXPECT_EQ(activeEngine()->lastNavigated, "http://srv.test/news?hl=en&ie=utf-8&oe=utf-8&q=a+b");
    EXPECT_EQ(ReadFileBytes(keywordsFile()), "a b\r\n");

    // Clearing either box clears the other and is written.
    QTest::mouseClick(child<QCheckBox>("cbASearchNew"), Qt::LeftButton);
    EXPECT_FALSE(newPage->isChecked());
    EXPECT_EQ(ReadSetting("OpenNewforSearch"), "no");
    child<QRadioButton>("rbSoftware")->setChecked(true);
    QTest::keyClick(edit("cbNSearch"), Qt::Key_Return);
    EXPECT_EQ(pm().pageCount(), 2);
    EXPECT_EQ(activeEngine()->lastNavigated, QString(kSoftwareSearchEndpoint) + "a+b");
    EXPECT_EQ(engineOf(page)->lastNavigated, "http://127.0.0.1/start");
    EXPECT_EQ(ReadFileBytes(keywordsFile()), "a b\r\n");
}

TEST_F(WebSearchInWindow, TheAdvancedTabSendsEveryFieldAndRecordsTheFilledOnesConverted)
{
    settings("OpenNewforSearch=no\r\nSearchPage=dxtsSearchAdvanced\r\n");
    start();
    EXPECT_EQ(child<QTabWidget>("SearchPageControl")->currentWidget()->objectName(), "dxtsSearchAdvanced");
    EXPECT_FALSE(child<QCheckBox>("cbASearchNew")->isChecked());
    TfrmPage* page = open("http://127.0.0.1/start");
    EXPECT_FALSE(child<QPushButton>("xpbASearch")->isEnabled());
    type("cbSNo", "x y");
    QTest::keyClick(edit("cbSNo"), Qt::Key_Return);
    EXPECT_EQ(engineOf(page)->lastNavigated,
              kWeb + "&as_q=&btnG=Google+Search&as_epq=&as_oq=&as_eq=x+y");
    EXPECT_EQ(ReadFileBytes(keywordsFile()), "x+y\r\n");

    child<QRadioButton>("rbAImages")->setChecked(true);
    type("cbSAll", "a b");
    type("cbSPhrase", "\"c d\"");
    type("cbSOne", "e");
    QTest::mouseClick(child<QPushButton>("xpbASearch"), Qt::LeftButton);
    EXPECT_EQ(engineOf(page)->lastNavigated, "http://srv.test/images?hl=en&ie=utf-8&oe=utf-8&q=&as_q=a+b"
                                             "&btnG=Google+Search&as_epq=%22c%20d%22&as_oq=e&as_eq=x+y");
    EXPECT_EQ(ReadFileBytes(keywordsFile()), "x+y\r\na+b\r\n\"c d\"\r\ne\r\n");
    EXPECT_EQ(pm().pageCount(), 1);

    // A switch of tabs is written.
    child<QTabWidget>("SearchPageControl")->setCurrentIndex(0);
    EXPECT_EQ(ReadSetting("SearchPage"), "dxtsSearchNormal");
}

TEST_F(WebSearchInWindow, ResetEmptiesThePanelAndLeavesTheBarAndTheFile)
{
    start();
    WriteFileBytes(keywordsFile(), "kept\r\n");
    child<QRadioButton>("rbLyrics")->setChecked(true);
    child<QRadioButton>("rbAGroups")->setChecked(true);
    for (const char* name : kKeywordBoxes)
        type(name, name);
    ASSERT_TRUE(run("actResetSearch"));
    EXPECT_TRUE(child<QRadioButton>("rbWeb")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("rbAWeb")->isChecked());
    for (const char* name : {"cbNSearch", "cbSAll", "cbSPhrase", "cbSOne", "cbSNo"})
        EXPECT_EQ(box(name)->currentText(), "") << name;
    EXPECT_EQ(box("cbSearchBar")->currentText(), "cbSearchBar");
    EXPECT_EQ(ReadFileBytes(keywordsFile()), "kept\r\n");
    EXPECT_TRUE(enabled("actSearchOptions"));
}

TEST_F(WebSearchInWindow, ClearingTheKeywordsAsksAndThenEmptiesTheFileAndEveryBox)
{
    WriteFileBytes(keywordsFile(), "one\r\ntwo\r\n");
    start();
    for (const char* name : kKeywordBoxes) {
        EXPECT_EQ(items(box(name)), (QStringList{"one", "two"})) << name;
        type(name, "typed");
    }
    // No keeps everything.
    prompts.answers = {false};
    ASSERT_TRUE(run("actClearSearchKeywords"));
    ASSERT_EQ(prompts.questions, QStringList{"Are you sure you want to clear all the typed keywords?"});
    EXPECT_EQ(ReadFileBytes(keywordsFile()), "one\r\ntwo\r\n");
    EXPECT_EQ(box("cbSOne")->currentText(), "typed");

    prompts.answers = {true};
    ASSERT_TRUE(run("actClearSearchKeywords"));
    EXPECT_TRUE(QFileInfo(keywordsFile()).isFile());
    EXPECT_EQ(QFileInfo(keywordsFile()).size(), 0);
    for (const char* name : kKeywordBoxes) {
        EXPECT_EQ(box(name)->count(), 0) << name;
        EXPECT_EQ(box(name)->currentText(), "") << name;
    }
    // The panel's button is the same command.
    auto* button = child<QToolButton>("bClearSearchKeywords");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->defaultAction(), window->commands()["actClearSearchKeywords"]);
}

TEST_F(WebSearchInWindow, ATextTooLongToSearchIsRefusedWithANoticeAndNothingIsSent)
{
    start();
    TfrmPage* page = open("http://127.0.0.1/start");
    const QString megabyte(1024 * 1024, 'w');
    type("cbSearchBar", megabyte);
    ASSERT_TRUE(run("actSearchWeb"));
    QTest::keyClick(edit("cbSearchBar"), Qt::Key_Return);
    type("cbNSearch", megabyte);
    QTest::mouseClick(child<QPushButton>("xpbNSearch"), Qt::LeftButton);
    window->tbtAddressBar()->cbAddress->setEditText(megabyte);
    ASSERT_TRUE(run("actQuickSearch"));

    EXPECT_EQ(engineOf(page)->calls("navigate:").size(), 1) << "only the page's own address";
    EXPECT_EQ(pm().pageCount(), 1);
    ASSERT_EQ(prompts.notices.size(), 4);
    EXPECT_TRUE(prompts.notices.first().contains(QString::number(kMaxSearchTextChars)))
        << prompts.notices.first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(keywordsFile()));

    // The longest text that may be searched is.
    type("cbSearchBar", QString(kMaxSearchTextChars, 'w'));
    ASSERT_TRUE(run("actSearchWeb"));
    EXPECT_EQ(engineOf(page)->lastNavigated, kWeb + QString(kMaxSearchTextChars, 'w'));
    EXPECT_EQ(prompts.notices.size(), 4);
}

TEST_F(WebSearchInWindow, QuickSearchSearchesTheAddressTextWithoutRecordingIt)
{
    settings("SearchLang=27\r\nSearchEncode=14\r\n");
    start();
    TfrmPage* page = open("http://127.0.0.1/start");
    window->tbtAddressBar()->cbAddress->setEditText("Ünï words");
    ASSERT_TRUE(run("actQuickSearch"));
    EXPECT_EQ(engineOf(page)->lastNavigated,
              "http://srv.test/search?hl=de&ie=Windows-1252&oe=Windows-1252&q=%DCn%EF+words");
    EXPECT_FALSE(QFileInfo::exists(keywordsFile()));
}

TEST_F(WebSearchInWindow, StartUpListsAHundredThousandKeywordsInEveryBox)
{
    QByteArray file;
    for (int i = 0; i < 100000; ++i)
        file += "keyword " + QByteArray::number(99999 - i) + "\r\n";
    WriteFileBytes(keywordsFile(), file);
    start();
    for (const char* name : kKeywordBoxes) {
        ASSERT_EQ(box(name)->count(), 100000) << name;
        EXPECT_EQ(box(name)->itemText(0), "keyword 0") << name;
        EXPECT_EQ(box(name)->currentText(), "") << name;
    }
    TfrmPage* page = open("http://127.0.0.1/start");
    type("cbSearchBar", "KEYWORD 5");
    ASSERT_TRUE(run("actSearchWeb"));
    EXPECT_EQ(engineOf(page)->lastNavigated, kWeb + "KEYWORD+5");
    EXPECT_EQ(ReadFileBytes(keywordsFile()), file) << "a keyword it holds, compared without case";
    type("cbSearchBar", "new one");
    ASSERT_TRUE(run("actSearchWeb"));
    EXPECT_EQ(ReadFileBytes(keywordsFile()), file + "new one\r\n");
    EXPECT_EQ(box("cbSNo")->count(), 100001);
}

TEST_F(WebSearchInWindow, AFileOfAnOlderCyrillicSystemIsReadInItsCodePage)
{
    settings("SearchEncode=5\r\n");
    WriteFileBytes(keywordsFile(), "\xcf\xf0\xe8\xe2\xe5\xf2\r\xec\xe8\xf0");
    start();
    EXPECT_EQ(items(box("cbSearchBar")), (QStringList{"мир", "Привет"}));
    TfrmPage* page = open("http://127.0.0.1/start");
    type("cbSearchBar", "мир");
    ASSERT_TRUE(run("actSearchWeb"));
    EXPECT_EQ(engineOf(page)->lastNavigated,
              "http://srv.test/search?hl=en&ie=windows-1251&oe=windows-1251&q=%EC%E8%F0");
    EXPECT_EQ(ReadFileBytes(keywordsFile()), "\xcf\xf0\xe8\xe2\xe5\xf2\r\xec\xe8\xf0") << "a keyword it holds";
}

TEST_F(WebSearchInWindow, SearchParametersOutsideTheirTablesFallBack)
{
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nSearchServer=\r\nSearchLang=200\r\n"
                      "SearchEncode=-3\r\n\r\n");
    start();
    const SearchParameters p = window->webSearch().parameters();
    EXPECT_EQ(p.server, kDefaultSearchServer);
    EXPECT_EQ(p.language, kDefaultSearchLanguage);
    EXPECT_EQ(p.encoding, CurrentSettingDefaultsContext().searchEncoding);
}

TEST_F(WebSearchInWindow, TheSearchBarCommandShowsAndHidesTheBar)
{
    start();
    auto* bar = window->tbtSearchBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(enabled("actSearchBar"));
    EXPECT_TRUE(window->commands()["actSearchBar"]->isChecked());
    window->commands()["actSearchBar"]->trigger();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(ReadSetting("SearchBar"), "no");
    window->commands()["actSearchBar"]->trigger();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(ReadSetting("SearchBar"), "yes");
}

TEST_F(WebSearchInWindow, ASearchBarHiddenByTheSettingsStaysHidden)
{
    settings("SearchBar=no\r\n");
    start();
    EXPECT_FALSE(window->tbtSearchBar()->isVisible());
    window->commands().runUpdates();
    EXPECT_FALSE(window->commands()["actSearchBar"]->isChecked());
}

// Keys and clicks as the window system delivers them: to the active window and its focused box,
// which hands the keys on to its edit field; and the mouse on the buttons where they are drawn.
class WebSearchByTheUser : public WebSearchInWindow {
protected:
    void startActive(const QByteArray& more = {})
    {
        settings(more);
        start();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // The box takes the focus as a click gives it; the text is typed key by key into it.
    void typeInto(const char* name, const QString& text)
    {
        QComboBox* b = box(name);
        ASSERT_TRUE(b->isVisible()) << name;
        b->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([b] { return b->hasFocus(); }, 5000)) << name;
        b->clearEditText();
        QTest::keyClicks(QApplication::focusWidget(), text);
        ASSERT_EQ(b->currentText(), text) << name;
    }
    void pressEnter(Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        QTest::keyClick(window->windowHandle(), Qt::Key_Return, held);
        QCoreApplication::processEvents();
    }
    // Every pop-up menu that opens is handed to `react`, once.
    void watchMenus(std::function<void(QMenu*)> react)
    {
        m_react = std::move(react);
        m_watch.setInterval(5);
        QObject::connect(&m_watch, &QTimer::timeout, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || menu == m_handled)
                return;
            m_handled = menu;
            // The same menu may open again, however soon.
            QObject::connect(menu, &QMenu::aboutToHide, menu, [this] { m_handled = nullptr; },
                             Qt::SingleShotConnection);
            m_react(menu);
        });
        m_watch.start();
    }
    void TearDown() override
    {
        m_watch.stop();
        WebSearchInWindow::TearDown();
    }

private:
    QTimer m_watch;
    QMenu* m_handled = nullptr;
    std::function<void(QMenu*)> m_react;
};

TEST_F(WebSearchByTheUser, EnterTypedInAnyKeywordBoxSearchesAndRecordsTheKeyword)
{
    startActive("OpenNewforSearch=no\r\n");
    open("http://127.0.0.1/start");
    run("actSearchBand");
    auto* tabs = child<QTabWidget>("SearchPageControl");
    const QString advanced = "&btnG=Google+Search&as_epq=";
    struct Row {
        const char* box;
        int tab;  // the search panel's tab that shows the box, or -1 for the search bar
        const char* typed;
        Qt::KeyboardModifiers held;
        QString address;
        int pages;            // the open pages afterwards
        const char* keyword;  // the line added to the keyword file
    };
    const Row rows[] = {
        {"cbSearchBar", -1, "two words", Qt::NoModifier, kWeb + "two+words", 1, "two words"},
        {"cbSearchBar", -1, "shifted", Qt::ShiftModifier, kWeb + "shifted", 2, "shifted"},
        {"cbNSearch", 0, "a b", Qt::NoModifier, kWeb + "a+b", 2, "a b"},
        {"cbSAll", 1, "c d", Qt::NoModifier, kWeb + "&as_q=c+d" + advanced + "&as_oq=&as_eq=", 2, "c+d"},
        {"cbSNo", 1, "e", Qt::NoModifier, kWeb + "&as_q=" + advanced + "&as_oq=&as_eq=e", 2, "e"},
    };
    QByteArray recorded;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.box);
        run("actResetSearch");
        if (row.tab >= 0)
            tabs->setCurrentIndex(row.tab);
        typeInto(row.box, row.typed);
        pressEnter(row.held);
        EXPECT_EQ(pm().pageCount(), row.pages);
        EXPECT_EQ(activeEngine()->lastNavigated, row.address);
        recorded += QByteArray(row.keyword) + "\r\n";
        EXPECT_EQ(ReadFileBytes(keywordsFile()), recorded);
    }

    // Enter in an empty box does nothing.
    const qsizetype searches = activeEngine()->calls("navigate:").size();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.box);
        run("actResetSearch");
        if (row.tab >= 0)
            tabs->setCurrentIndex(row.tab);
        typeInto(row.box, "");
        pressEnter();
    }
    EXPECT_EQ(activeEngine()->calls("navigate:").size(), searches);
    EXPECT_EQ(pm().pageCount(), 2);
    EXPECT_EQ(ReadFileBytes(keywordsFile()), recorded);
}

TEST_F(WebSearchByTheUser, TheKindsOpenFromTheArrowWhileAnEmptyBoxDisablesSearchWeb)
{
    startActive();
    TfrmPage* page = open("http://127.0.0.1/start");
    auto* web = child<QToolButton>("bSearchWeb");
    ASSERT_TRUE(web && web->isVisible());
    EXPECT_FALSE(enabled("actSearchWeb"));
    const QPoint mainPart(4, web->height() / 2);
    const QPoint arrow(web->width() - 3, web->height() / 2);

    // The main part stays shut.
    QTest::mouseClick(web, Qt::LeftButton, {}, mainPart);
    EXPECT_EQ(engineOf(page)->calls("navigate:").size(), 1);

    // The arrow opens the kinds, every one of them available; each searches with an empty query.
    QStringList shown;
    const char* pick = "actSearchImages";
    watchMenus([&](QMenu* menu) {
        shown.clear();
        for (QAction* a : menu->actions())
            shown << a->objectName() + (a->isEnabled() ? "" : " (off)");
        QAction* kind = window->commands()[pick];
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(kind).center());
    });
    const std::pair<const char*, QString> kinds[] = {
        {"actSearchImages", "http://srv.test/images?hl=en&ie=utf-8&oe=utf-8&q="},
        {"actSearchLyrics", kLyricsSearchEndpoint},
    };
    for (const auto& [name, address] : kinds) {
        pick = name;
        QTest::mouseClick(web, Qt::LeftButton, {}, arrow);
        ASSERT_TRUE(QTest::qWaitFor([&, a = address] { return engineOf(page)->lastNavigated == a; }, 5000)) << name;
        EXPECT_EQ(shown, (QStringList{"actSearchImages", "actSearchGroups", "actSearchDirs", "actSearchNews",
                                      "actSearchLyrics", "actSearchSofts"}));
        EXPECT_FALSE(enabled("actSearchWeb"));
    }

    // With keywords the main part searches the web.
    type("cbSearchBar", "x");
    EXPECT_TRUE(enabled("actSearchWeb"));
    QTest::mouseClick(web, Qt::LeftButton, {}, mainPart);
    EXPECT_EQ(engineOf(page)->lastNavigated, kWeb + "x");
}
