// Cascade: the pages stay inside the page area, one title bar below and right of the page
// behind, in their order, the current page in front.
#include "support/MainWindowFixture.h"

#include "app/CommandTable.h"
#include "pages/Cascade.h"
#include "pages/TfrmPage.h"

namespace {
struct CascadeCase {
    int pages;
    QSize window;
};
void PrintTo(const CascadeCase& c, std::ostream* os)
{
    *os << c.pages << " pages in a " << c.window.width() << "x" << c.window.height() << " window";
}
}  // namespace

class Cascade : public MainWindowFixture, public ::testing::WithParamInterface<CascadeCase> {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    }
};

TEST_P(Cascade, PagesStayInsideTheAreaWithEveryTitleBarShowing)
{
    const CascadeCase c = GetParam();
    start();
    window->showNormal();
    window->resize(c.window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == c.window; }, 5000));
    PageManager& pm = window->pages();
    for (int i = 0; i < c.pages; ++i)
        pm.OpenText(QStringLiteral("http://127.0.0.1/%1").arg(i));
    // A page from the middle of the tab strip in front, so that z-order and tab order differ.
    pm.pagesInTabOrder().at(c.pages / 2)->bringToFront();
    QCoreApplication::sendPostedEvents();
    const QList<TfrmPage*> before = pm.pagesInZOrder();
    TfrmPage* active = pm.activePage();

    window->commands().runUpdates();
    window->commands()["actCascade"]->trigger();
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(pm.pagesInZOrder(), before) << "the pages keep their order";
    EXPECT_EQ(pm.activePage(), active);
    const QSize area = window->pageClientArea();
    const QRect inside(QPoint(0, 0), area);
    // Back to front.
    QList<TfrmPage*> pages = before;
    std::reverse(pages.begin(), pages.end());
    const QSize size = pages.first()->size();
    int run = 0;
    QList<int> runOf;
    for (int i = 0; i < pages.size(); ++i) {
        TfrmPage* page = pages.at(i);
        const QRect r = page->geometry();
        const std::string at = "page " + std::to_string(i) + " of " + std::to_string(c.pages);
        EXPECT_FALSE(page->maximised()) << at;
        EXPECT_TRUE(inside.contains(r)) << at;
        EXPECT_EQ(r.size(), size) << at << ": every page the same size";
        if (c.pages > 1) {
            EXPECT_LT(r.width(), area.width()) << at;
            EXPECT_LT(r.height(), area.height()) << at;
        }
        if (i == 0) {
            EXPECT_EQ(r.topLeft(), QPoint(0, 0));
        } else {
            const QRect previous = pages.at(i - 1)->geometry();
            const QPoint step = r.topLeft() - previous.topLeft();
            if (r.topLeft() == QPoint(0, 0)) {
                ++run;  // the next run starts again in the corner
            } else {
                EXPECT_GT(step.x(), 0) << at;
                EXPECT_EQ(step.x(), step.y()) << at;
                // The step clears the title bar of the page behind.
                EXPECT_GT(page->widget()->geometry().top(), 0) << at << ": the page has its title bar";
                EXPECT_GE(step.y(), page->widget()->geometry().top() - 1) << at;
            }
        }
        runOf << run;
    }
    // No page in front covers the title bar of one behind it in its run; the front run shows
    // every title bar.
    for (int i = 0; i < pages.size(); ++i) {
        const QRect r = pages.at(i)->geometry();
        const QPoint title(r.left() + 4, r.top() + pages.at(i)->widget()->geometry().top() / 2);
        for (int j = i + 1; j < pages.size(); ++j)
            if (runOf.at(j) == runOf.at(i))
                EXPECT_FALSE(pages.at(j)->geometry().contains(title)) << i << " under " << j;
    }
    if (c.pages >= 12)
        EXPECT_GT(run, 0) << "many pages take more than one run";
}

INSTANTIATE_TEST_SUITE_P(PageCountsAndAreas, Cascade,
                         ::testing::Values(CascadeCase{1, {900, 650}}, CascadeCase{3, {900, 650}},
                                           CascadeCase{5, {1400, 1000}}, CascadeCase{4, {640, 480}},
                                           CascadeCase{14, {900, 650}}));

TEST(CascadeRule, PlacesInTheAreaWithOneStepBetweenThem)
{
    struct Case {
        int count;
        QSize area;
        int step;
        QList<QRect> places;
    };
    const Case cases[] = {
        {0, {900, 600}, 25, {}},
        {2, {0, 600}, 25, {}},
        // A third of the smaller side in steps: 8 steps, so windows of 700 x 400.
        {3, {900, 600}, 25, {{0, 0, 700, 400}, {25, 25, 700, 400}, {50, 50, 700, 400}}},
        // After nine places a run starts again at the corner.
        {11, {900, 600}, 25, {}},
        // Too small for one step: every window fills the area.
        {2, {60, 60}, 25, {{0, 0, 60, 60}, {0, 0, 60, 60}}},
    };
    for (const Case& c : cases) {
        const QList<QRect> places = CascadePlaces(c.count, c.area, c.step);
        if (c.count == 11) {
            ASSERT_EQ(places.size(), 11);
            EXPECT_EQ(places.at(8).topLeft(), QPoint(200, 200));
            EXPECT_EQ(places.at(8).bottomRight(), QPoint(899, 599));
            EXPECT_EQ(places.at(9).topLeft(), QPoint(0, 0));
            EXPECT_EQ(places.at(10).topLeft(), QPoint(25, 25));
            continue;
        }
        EXPECT_EQ(places, c.places) << c.count << " in " << c.area.width() << "x" << c.area.height();
    }
}
