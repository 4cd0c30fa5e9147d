#include "support/MainWindowFixture.h"

#include "app/CommandTable.h"
#include "pages/PageImages.h"
#include "pages/TabButton.h"
#include "pages/TabStrip.h"
#include "pages/TfrmPage.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class TabStripTest : public testing::Test {
protected:
    void SetUp() override
    {
        strip.resize(796, 22);
        strip.show();
    }

    QList<TTabButton*> addPages(int count, bool layout = true)
    {
        QList<TTabButton*> added;
        for (int i = 0; i < count; ++i) {
            pages.push_back(std::make_unique<QObject>());
            added.append(strip.CreateTab(pages.back().get()));
        }
        if (layout)
            strip.LayoutTabs();
        return added;
    }

    static void doubleClick(QWidget* widget, QPoint at)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    }

    std::vector<std::unique_ptr<QObject>> pages;
    // Declared after the pages, so it goes first and leaves them nothing to take off.
    TabStrip strip;
};

struct StripCase {
    int count;
    int tabWidth;
    int perRow;
    int height;
};

class TabStripLayout : public TabStripTest, public testing::WithParamInterface<StripCase> {};

TEST_P(TabStripLayout, TabsPlacedShownAndStripSized)
{
    const StripCase& c = GetParam();
    const QList<TTabButton*> tabs = addPages(c.count);
    ASSERT_EQ(strip.tabs(), tabs);
    for (int i = 0; i < tabs.size(); ++i) {
        const QRect expected((i % c.perRow) * (c.tabWidth + 1), (i / c.perRow) * 23, c.tabWidth,
                             22);
        EXPECT_EQ(tabs[i]->geometry(), expected) << "tab " << i;
        EXPECT_TRUE(tabs[i]->isVisible()) << "tab " << i;
    }
    EXPECT_EQ(strip.height(), c.height);
    EXPECT_EQ(strip.sizeHint().height(), c.height);
    EXPECT_EQ(strip.minimumSizeHint().height(), c.height);
}

INSTANTIATE_TEST_SUITE_P(TabStrip796, TabStripLayout,
                         testing::Values(StripCase{1, 160, 1, 22}, StripCase{4, 160, 4, 22},
                                         StripCase{6, 131, 6, 22}, StripCase{14, 60, 13, 45},
                                         StripCase{40, 60, 13, 91}));

TEST_F(TabStripTest, NewTabIsHiddenAboutBlankUntilLayout)
{
    QFont statusFont(QStringLiteral("DejaVu Sans"), 7);
    statusFont.setItalic(true);
    strip.setTabFont(statusFont);
    TTabButton* tab = addPages(1, false).first();

    EXPECT_TRUE(tab->isHidden());
    EXPECT_EQ(tab->parentWidget(), &strip);
    EXPECT_EQ(tab->text(), QStringLiteral("about:blank"));
    EXPECT_EQ(tab->toolTip(), QStringLiteral("about:blank"));
    EXPECT_EQ(tab->height(), 22);
    EXPECT_EQ(tab->glyph().toImage(), PageImage(PageImageAtRest).toImage());
    EXPECT_TRUE(tab->font().italic());
    EXPECT_EQ(strip.pageOf(tab), pages.back().get());
    EXPECT_EQ(strip.tabOf(pages.back().get()), tab);

    strip.LayoutTabs();
    EXPECT_TRUE(tab->isVisible());
}

TEST_F(TabStripTest, RemovingATabMovesTheRestUpAndShrinksTheStrip)
{
    QList<TTabButton*> tabs = addPages(14);
    ASSERT_EQ(strip.height(), 45);

    strip.removeTab(tabs[3]);
    tabs.removeAt(3);
    EXPECT_EQ(strip.tabs(), tabs);
    // 13 tabs share the one row: 796 div 13 - 1.
    for (int i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(tabs[i]->geometry(), QRect(i * 61, 0, 60, 22)) << "tab " << i;
    EXPECT_EQ(strip.height(), 22);

    // Taking it off twice, or a tab the strip never had, changes nothing.
    TTabButton stranger;
    strip.removeTab(&stranger);
    strip.removeTab(nullptr);
    EXPECT_EQ(strip.tabs(), tabs);
}

TEST_F(TabStripTest, LastTabGoneLeavesOneRow)
{
    addPages(30);
    ASSERT_EQ(strip.height(), 68);
    pages.clear();
    EXPECT_TRUE(strip.tabs().isEmpty());
    EXPECT_EQ(strip.height(), 22);
    EXPECT_EQ(strip.sizeHint().height(), 22);
}

TEST_F(TabStripTest, TabGoesWithItsPage)
{
    QList<TTabButton*> tabs = addPages(3);
    pages[0].reset();
    tabs.removeFirst();
    EXPECT_EQ(strip.tabs(), tabs);
    EXPECT_EQ(tabs[0]->geometry(), QRect(0, 0, 160, 22));
    EXPECT_EQ(tabs[1]->geometry(), QRect(161, 0, 160, 22));

    // A tab deleted by someone else is forgotten, and its page no longer removes anything.
    delete tabs[0];
    tabs.removeFirst();
    EXPECT_EQ(strip.tabs(), tabs);
    EXPECT_EQ(tabs[0]->geometry(), QRect(0, 0, 160, 22));
    pages[1].reset();
    EXPECT_EQ(strip.tabs(), tabs);
}

TEST_F(TabStripTest, TooNarrowOrSuspendedKeepsThePreviousLayout)
{
    const QList<TTabButton*> tabs = addPages(14);
    strip.resize(50, strip.height());
    EXPECT_EQ(tabs[13]->geometry(), QRect(0, 23, 60, 22));
    EXPECT_EQ(strip.height(), 45);

    strip.setSuspended(true);
    strip.resize(1400, strip.height());
    const QList<TTabButton*> more = addPages(1);
    EXPECT_TRUE(more[0]->isHidden());
    EXPECT_EQ(tabs[13]->geometry(), QRect(0, 23, 60, 22));

    // Back from the tray: 15 tabs share 1400 pixels in one row.
    strip.setSuspended(false);
    EXPECT_TRUE(more[0]->isVisible());
    EXPECT_EQ(more[0]->geometry(), QRect(14 * 93, 0, 92, 22));
    EXPECT_EQ(strip.height(), 22);
}

TEST_F(TabStripTest, ResizingRelaysOut)
{
    const QList<TTabButton*> tabs = addPages(14);
    strip.resize(1400, strip.height());
    EXPECT_EQ(tabs[13]->geometry(), QRect(13 * 100, 0, 99, 22));
    EXPECT_EQ(strip.height(), 22);
    strip.resize(400, strip.height());
    // (400 + 1) div 61 = 6 a row in three rows; the rest of 35 pixels makes them 65 wide.
    EXPECT_EQ(tabs[13]->geometry(), QRect(66, 46, 65, 22));
    EXPECT_EQ(strip.height(), 68);
}

TEST_F(TabStripTest, MiddleClickReportsTheTabPressedOnly)
{
    const QList<TTabButton*> tabs = addPages(3);
    QSignalSpy middle(&strip, &TabStrip::tabMiddleClicked);

    // Pressed on the first, released over the second: no tab was clicked.
    const QPoint overSecond = tabs[1]->geometry().center() - tabs[0]->pos();
    QTest::mousePress(tabs[0], Qt::MiddleButton, {}, tabs[0]->rect().center());
    QTest::mouseMove(tabs[0], overSecond);
    QTest::mouseRelease(tabs[0], Qt::MiddleButton, {}, overSecond);
    EXPECT_EQ(middle.count(), 0);

    QTest::mouseClick(tabs[2], Qt::MiddleButton);
    ASSERT_EQ(middle.count(), 1);
    EXPECT_EQ(middle.at(0).at(0).value<TTabButton*>(), tabs[2]);
}

TEST_F(TabStripTest, RightClickReportsTabAndPosition)
{
    const QList<TTabButton*> tabs = addPages(2);
    QSignalSpy right(&strip, &TabStrip::tabRightClicked);

    QTest::mousePress(tabs[1], Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseMove(tabs[1], QPoint(5, 40));
    QTest::mouseRelease(tabs[1], Qt::RightButton, {}, QPoint(5, 40));
    EXPECT_EQ(right.count(), 0);

    QTest::mouseClick(tabs[1], Qt::RightButton, {}, QPoint(7, 9));
    ASSERT_EQ(right.count(), 1);
    EXPECT_EQ(right.at(0).at(0).value<TTabButton*>(), tabs[1]);
    EXPECT_EQ(right.at(0).at(1).toPoint(), tabs[1]->mapToGlobal(QPoint(7, 9)));
}

TEST_F(TabStripTest, ClicksCarryModifiersAndOneTabIsDown)
{
    const QList<TTabButton*> tabs = addPages(3);
    QSignalSpy clicked(&strip, &TabStrip::tabClicked);

    QTest::mouseClick(tabs[0], Qt::LeftButton);
    QTest::mouseClick(tabs[2], Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(0).at(0).value<TTabButton*>(), tabs[0]);
    EXPECT_EQ(clicked.at(0).at(1).value<Qt::KeyboardModifiers>(), Qt::NoModifier);
    EXPECT_EQ(clicked.at(1).at(0).value<TTabButton*>(), tabs[2]);
    EXPECT_EQ(clicked.at(1).at(1).value<Qt::KeyboardModifiers>(), Qt::ControlModifier);

    EXPECT_EQ(strip.activeTab(), tabs[2]);
    EXPECT_FALSE(tabs[0]->isChecked());
    // Clicking the active tab again leaves it down.
    QTest::mouseClick(tabs[2], Qt::LeftButton);
    EXPECT_TRUE(tabs[2]->isChecked());
    // Activation from the page side moves the down state too.
    tabs[1]->setChecked(true);
    EXPECT_EQ(strip.activeTab(), tabs[1]);
    EXPECT_FALSE(tabs[2]->isChecked());
}

TEST_F(TabStripTest, DoubleClicksOnTabAndOnFreeArea)
{
    const QList<TTabButton*> tabs = addPages(2);
    QSignalSpy onTab(&strip, &TabStrip::tabDoubleClicked);
    QSignalSpy onFree(&strip, &TabStrip::freeAreaDoubleClicked);

    doubleClick(tabs[1], tabs[1]->rect().center());
    ASSERT_EQ(onTab.count(), 1);
    EXPECT_EQ(onTab.at(0).at(0).value<TTabButton*>(), tabs[1]);
    EXPECT_EQ(onFree.count(), 0);

    doubleClick(&strip, QPoint(700, 10));
    EXPECT_EQ(onFree.count(), 1);
    EXPECT_EQ(onTab.count(), 1);
}

// In the main window's toolbar the strip takes the toolbar's width and the toolbar grows with
// the rows.
TEST(TabStripInToolBar, ExpandsAndGrowsWithRows)
{
    QMainWindow window;
    auto* toolbar = new QToolBar(&window);
    toolbar->setObjectName(QStringLiteral("tbtTabs"));
    window.addToolBar(Qt::BottomToolBarArea, toolbar);
    auto* strip = new TabStrip;
    toolbar->addWidget(strip);
    window.resize(820, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->width() > 700; }));

    std::vector<std::unique_ptr<QObject>> pages;
    for (int i = 0; i < 40; ++i) {
        pages.push_back(std::make_unique<QObject>());
        strip->CreateTab(pages.back().get());
    }
    strip->LayoutTabs();
    const int rows = (40 + (strip->width() + 1) / 61 - 1) / ((strip->width() + 1) / 61);
    EXPECT_EQ(strip->height(), rows * 23 - 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return toolbar->height() >= strip->height(); }));

    pages.resize(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return toolbar->height() < 40; }));
    EXPECT_EQ(strip->height(), 22);
}

// The right button on a tab of the real main window, with the mouse going through the window as
// the window system sends it: the press, then the release.
class TabMenuInWindow : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
        // Every pop-up menu that opens is noted and handed to the test's reaction; without
        // one it is closed again.
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                handled = nullptr;  // the same menu may open again
            if (!menu || menu == handled)
                return;
            handled = menu;
            // The tab menu is one object shown again and again: each showing is handled anew,
            // however soon it follows the last.
            QObject::connect(menu, &QMenu::aboutToHide, menu, [this, menu] {
                if (handled == menu)
                    handled = nullptr;
            }, Qt::SingleShotConnection);
            QStringList items;
            for (QAction* a : menu->actions())
                items << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? a->text() : a->objectName());
            shown << (menu->objectName().isEmpty() ? QStringLiteral("(unnamed)") : menu->objectName());
            shownItems << items;
            if (react)
                react(menu);
            else
                menu->close();
        });
        watch.start();
    }
    void TearDown() override
    {
        watch.stop();
        MainWindowFixture::TearDown();
    }

    PageManager& pm() { return window->pages(); }
    TfrmPage* open(const QString& text)
    {
        pm().OpenText(text);
        return pm().pagesInTabOrder().last();
    }
    QWindow* handle() { return window->windowHandle(); }
    QPoint inWindow(QWidget* widget, QPoint at) { return widget->mapTo(window.get(), at); }
    void rightClick(TTabButton* tab)
    {
        const QPoint at = inWindow(tab, tab->rect().center());
        QTest::mousePress(handle(), Qt::RightButton, {}, at);
        // A menu runs its own loop until it closes: the watch has seen it when this returns.
        QTest::mouseRelease(handle(), Qt::RightButton, {}, at);
    }
    // Chooses the item as the user does: a click on it in the open menu.
    static void choose(QMenu* menu, const char* name)
    {
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(name)) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        ADD_FAILURE() << "no " << name << " in the menu";
        menu->close();
    }
    std::function<void(QMenu*)> react;
    QTimer watch;
    QPointer<QMenu> handled;
    QStringList shown;
    QList<QStringList> shownItems;
};

TEST_F(TabMenuInWindow, RightClickOnATabOpensItsMenuAndItsCommandsActOnThatTab)
{
    start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    TfrmPage* first = open("http://127.0.0.1/first");
    TfrmPage* second = open("http://127.0.0.1/second");
    open("http://127.0.0.1/third");
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->tab()->isVisible(); }));

    // Duplicate on the first tab, while another page is in front.
    react = [](QMenu* menu) { choose(menu, "actCDuplicate"); };
    rightClick(first->tab());
    ASSERT_EQ(shown, QStringList{"tbxTabMenu"});
    EXPECT_EQ(shownItems.value(0),
              (QStringList{"actCAddFavorites", "actCAddLinks", "Add To Group", "-", "actCloseAll", "actCCloseExcept", "actCloseChecked", "-", "actCDuplicate", "Auto Refresh",
                           "actCRefresh", "-", "actCRestore", "actCMinimize", "actCMaximize", "-", "actCClose"}));
    ASSERT_EQ(pm().pageCount(), 4);
    TfrmPage* copy = pm().pagesInTabOrder().last();
    EXPECT_EQ(static_cast<ScriptedEngine*>(copy->WB())->lastNavigated, "http://127.0.0.1/first");

    // Close All Except This Window on the second tab keeps the second page only.
    prompts.answers = {true};
    react = [](QMenu* menu) { choose(menu, "actCCloseExcept"); };
    rightClick(second->tab());
    EXPECT_EQ(shown, (QStringList{"tbxTabMenu", "tbxTabMenu"}));
    EXPECT_EQ(prompts.questions,
              QStringList{"Are you sure you want to close all browser windows except the window you selected?"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return pm().pageCount() == 1; }));
    EXPECT_EQ(pm().pagesInTabOrder(), QList<TfrmPage*>{second});
}

TEST_F(TabMenuInWindow, RightPressDraggedOffATabOpensNoToolbarsMenu)
{
    start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    TfrmPage* page = open("http://127.0.0.1/page");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->tab()->isVisible(); }));
    QWidget* area = window->findChild<QMdiArea*>("MDIClient");
    ASSERT_NE(area, nullptr);

    const QPoint onTab = inWindow(page->tab(), page->tab()->rect().center());
    const QPoint offTab = inWindow(area, area->rect().center());
    QTest::mousePress(handle(), Qt::RightButton, {}, onTab);
    QTest::mouseMove(handle(), offTab);
    QTest::mouseRelease(handle(), Qt::RightButton, {}, offTab);
    // A right click on the tab afterwards opens its menu, and only that one.
    rightClick(page->tab());
    EXPECT_EQ(shown, QStringList{"tbxTabMenu"});
}

} // namespace
