// The bars' places across starts: dragged to other rows and docks, hidden and shown, restored
// widget by widget from the layout keys; the first start's places; damaged keys; the lock.
#include "support/MainWindowFixture.h"

#include "app/CommandTable.h"
#include "finding/AddressBar.h"
#include "finding/SearchBar.h"
#include "mainwindow/MenuBar.h"
#include "mainwindow/ToolbarLayoutRules.h"
#include "mainwindow/ToolbarPlaces.h"
#include "mainwindow/ToolbarState.h"
#include "mainwindow/Toolbars.h"
#include "mainwindow/StatusBar.h"
#include "mainwindow/WindowTray.h"
#include "mainwindow/ButtonChoices.h"
#include "mainwindow/TfrmCustomizeButtons.h"

#include <QListWidget>
#include <QDataStream>

#include <QComboBox>
#include <QLayout>
#include <QMainWindow>
#include <QToolBar>
#include <map>

namespace {
// What one bar looks like on the screen.
struct BarLook {
    Qt::ToolBarArea area;
    bool visible;
    QRect geometry;
    bool operator==(const BarLook&) const = default;
};
std::ostream& operator<<(std::ostream& out, const BarLook& look)
{
    return out << "area " << int(look.area) << (look.visible ? " shown " : " hidden ") << look.geometry.x() << ","
               << look.geometry.y() << " " << look.geometry.width() << "x" << look.geometry.height();
}
using Layout = std::map<std::string, BarLook>;

const char* const kBars[] = {"tbtMainMenu", "tbtMDIControl", "tbtButtons", "tbtAddressBar", "tbtSearchBar",
                             "tbtLinks",    "tbtTabs",       "tbtStatus"};
}  // namespace

class ToolbarLayout : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nMaximized=no\r\n"
                          "Left=10\r\nTop=10\r\nWidth=780\r\nHeight=560\r\n\r\n");
    }
    void run(const char* name)
    {
        window->commands().runUpdates();
        window->commands()[name]->trigger();
        settle();
    }
    QToolBar* bar(const char* name) const { return window->findChild<QToolBar*>(QString::fromLatin1(name)); }
    void settle() const
    {
        for (int i = 0; i < 3; ++i) {
            letPendingWorkRun();
            window->layout()->activate();
        }
    }
    Layout look() const
    {
        settle();
        Layout layout;
        for (const char* name : kBars) {
            QToolBar* b = bar(name);
            layout[name] = BarLook{window->toolBarArea(b), b->isVisible(), b->isVisible() ? b->geometry() : QRect()};
        }
        return layout;
    }
    void restart()
    {
        window->close();
        window.reset();
        CloseSettings();
        start();
        settle();
    }
    // The layout keys of the file on disk, in the file's order.
    QStringList layoutKeys() const
    {
        QStringList keys;
        for (const QByteArray& line : settingsFile().split('\n')) {
            const QString text = QString::fromUtf8(line).trimmed();
            if (text.startsWith("TTB") || text.startsWith("BTB") || text.startsWith("BandVersion"))
                keys << text;
        }
        return keys;
    }
    // The visible bars of a dock as the file lists them: number, row, position.
    std::vector<std::array<int, 3>> fileSlots(const char* prefix) const
    {
        std::vector<std::array<int, 3>> out;
        for (int i = 0;; ++i) {
            const int tag = fileValue(QString("%1TAG%2").arg(prefix).arg(i)).toInt();
            if (tag == -1 || fileValue(QString("%1TAG%2").arg(prefix).arg(i)).isNull())
                return out;
            out.push_back({tag, fileValue(QString("%1ROW%2").arg(prefix).arg(i)).toInt(),
                           fileValue(QString("%1POS%2").arg(prefix).arg(i)).toInt()});
        }
    }
    // The shown bars of an area as the screen shows them, row by row and left to right:
    // number, row, x.
    std::vector<std::array<int, 3>> screenSlots(Qt::ToolBarArea area) const
    {
        settle();
        std::vector<std::pair<QRect, int>> bars;
        for (const DesignBar& d : DesignBars())
            if (QToolBar* b = bar(d.name); b && b->isVisible() && window->toolBarArea(b) == area)
                bars.push_back({b->geometry(), d.number});
        std::sort(bars.begin(), bars.end(), [](auto& a, auto& b) {
            return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
        });
        std::vector<std::array<int, 3>> out;
        QList<int> rows;
        for (auto& [r, number] : bars) {
            if (!rows.contains(r.y()))
                rows << r.y();
            out.push_back({number, int(rows.indexOf(r.y())), r.x()});
        }
        return out;
    }
    // The standard buttons as the bar shows them: number and whether shown.
    QList<std::pair<int, bool>> buttonsLook() const
    {
        QList<std::pair<int, bool>> out;
        for (int number : window->tbtButtons()->order())
            out << std::pair{number, window->tbtButtons()->isShownByUser(number)};
        return out;
    }
    // Drags the bar by its handle to a point of the window, as the user does.
    void drag(QToolBar* b, QPoint to)
    {
        // The bar lands at once rather than gliding into its place.
        window->setAnimated(false);
        const QPoint handle(4, b->height() / 2);
        QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, handle);
        const QPoint start = b->mapToGlobal(handle);
        const QPoint end = window->mapToGlobal(to);
        for (int step = 1; step <= 12; ++step) {
            const QPoint at = start + (end - start) * step / 12;
            QWidget* under = QApplication::widgetAt(at);
            QMouseEvent move(QEvent::MouseMove, b->mapFromGlobal(at), at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(b, &move);
            Q_UNUSED(under);
            QCoreApplication::processEvents();
        }
        QMouseEvent release(QEvent::MouseButtonRelease, b->mapFromGlobal(end), end, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(b, &release);
        settle();
    }
};

TEST_F(ToolbarLayout, DraggedHiddenAndCustomisedBarsAreTheSameAfterARestart)
{
    start();
    settle();
    const Layout design = look();
    // The search bar into the standard buttons' row, towards its right end; the address bar
    // into the bottom dock, onto the status bar's row; the links bar shown, the status bar hidden.
    QToolBar* buttons = bar("tbtButtons");
    drag(bar("tbtSearchBar"), QPoint(buttons->geometry().right() - 200, buttons->geometry().center().y()));
    QToolBar* status = bar("tbtStatus");
    drag(bar("tbtAddressBar"), QPoint(status->geometry().center().x(), status->geometry().center().y()));
    ASSERT_EQ(window->toolBarArea(bar("tbtAddressBar")), Qt::BottomToolBarArea);
    ASSERT_EQ(bar("tbtSearchBar")->y(), buttons->y());
    run("actLinksBar");
    run("actStatusBar");
    // Two buttons customised: Stop hidden, Home moved up.
    {
        TfrmCustomizeButtons dialog(window->buttonChoices(), window.get());
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ready(); }, 5000));
        dialog.lvButtons->item(3)->setCheckState(Qt::Unchecked);
        dialog.lvButtons->setCurrentRow(5);
        dialog.btnMoveUpClick();
    }
    const Layout moved = look();
    ASSERT_NE(moved, design);
    const auto movedButtons = buttonsLook();
    ASSERT_FALSE(movedButtons.at(3).second);
    ASSERT_EQ(movedButtons.at(4).first, 5);
    const auto top = screenSlots(Qt::TopToolBarArea);
    const auto bottom = screenSlots(Qt::BottomToolBarArea);

    restart();
    EXPECT_EQ(look(), moved);
    EXPECT_EQ(buttonsLook(), movedButtons);
    // The file lists each dock's shown bars in row-then-position order, as the screen shows them.
    EXPECT_EQ(fileSlots("TTB"), top);
    EXPECT_EQ(fileSlots("BTB"), bottom);
    EXPECT_EQ(fileValue("BandVersion"), "8.0");
    const QStringList keys = layoutKeys();

    // And once more: the same screen and the same keys.
    restart();
    EXPECT_EQ(look(), moved);
    window->close();
    EXPECT_EQ(layoutKeys(), keys);
    // The first nine slots of each dock are always there, the free ones "-1".
    for (const char* prefix : {"TTB", "BTB"})
        for (int i = 0; i < 9; ++i)
            for (const char* part : {"TAG", "ROW", "POS"})
                EXPECT_FALSE(fileValue(QString("%1%2%3").arg(prefix, part).arg(i)).isNull()) << prefix << part << i;
    EXPECT_EQ(fileValue("BTBTAG1"), "3") << "the address bar, after the tab strip";
    EXPECT_EQ(fileValue("BTBTAG2"), "-1") << "the hidden status bar is not saved";
}

TEST_F(ToolbarLayout, AHiddenBarIsNotSavedAndComesBackAtItsDesignPlace)
{
    start();
    run("actLinksBar");
    QToolBar* buttons = bar("tbtButtons");
    drag(bar("tbtLinks"), QPoint(buttons->geometry().right() - 150, buttons->geometry().center().y()));
    ASSERT_EQ(bar("tbtLinks")->y(), buttons->y());
    run("actLinksBar");
    restart();
    for (int i = 0; i < 9; ++i)
        EXPECT_NE(fileValue(QString("TTBTAG%1").arg(i)), "5");
    run("actLinksBar");
    // Its own row below the search bar, at the row's start.
    QToolBar* links = bar("tbtLinks");
    EXPECT_GT(links->y(), bar("tbtSearchBar")->y());
    EXPECT_EQ(links->x(), 0);
}

TEST_F(ToolbarLayout, TheFirstStartPutsThePageWindowButtonsAtTheEndOfTheMenuRow)
{
    start();
    settle();
    QToolBar* menu = bar("tbtMainMenu");
    QToolBar* pageButtons = bar("tbtMDIControl");
    EXPECT_EQ(pageButtons->y(), menu->y());
    EXPECT_EQ(pageButtons->geometry().right(), window->width() - 1);
    // Every page-window button still shows: the row's end is taken back by the bar's width.
    for (int number = 6; number <= 16; ++number)
        EXPECT_TRUE(window->tbtMDIControl()->button(number)->isVisible()) << number;
    EXPECT_EQ(fileValue("BandVersion"), "8.0");
    EXPECT_EQ(fileValue("TTBTAG1"), "1");
    EXPECT_EQ(fileValue("TTBROW1"), "0");
}

TEST(ToolbarLayoutRules, FirstStartPlaces)
{
    std::vector<BarPlace> design;
    QSet<int> visible;
    for (const DesignBar& d : DesignBars())
        if (d.number <= 8 && d.number != 6) {
            design.push_back(d.place);
            if (d.number != 5)
                visible.insert(d.number);
        }
    auto placeOf = [](const std::vector<BarPlace>& places, int number) {
        return *std::find_if(places.begin(), places.end(), [&](const BarPlace& p) { return p.number == number; });
    };
    struct Case {
        int screen;
        BarPlace pageButtons;
        BarPlace search;
    };
    const Case cases[] = {
        {1024, {1, DockSide::Top, 0, 1024}, {4, DockSide::Top, 2, 474}},
        {800, {1, DockSide::Top, 0, 800}, {4, DockSide::Top, 3, 0}},
        {801, {1, DockSide::Top, 0, 801}, {4, DockSide::Top, 2, 251}},
    };
    for (const Case& c : cases) {
        const auto places = FirstStartPlaces(design, visible, c.screen);
        EXPECT_EQ(placeOf(places, 1), c.pageButtons) << c.screen;
        EXPECT_EQ(placeOf(places, 4), c.search) << c.screen;
        EXPECT_EQ(placeOf(places, 2), placeOf(design, 2)) << c.screen;
    }
    // With the standard buttons hidden the fifth visible bar is the links bar's successor.
    visible.remove(2);
    visible.insert(5);
    const auto places = FirstStartPlaces(design, visible, 1024);
    EXPECT_EQ(placeOf(places, 5), (BarPlace{5, DockSide::Top, 2, 474}));
}

TEST(ToolbarLayoutRules, PlanLinesPlacesBarsByTheWidthOfTheBarBefore)
{
    const std::map<int, int> widths{{0, 100}, {1, 50}, {2, 80}, {3, 60}};
    auto natural = [&](int n) { return widths.at(n); };
    const QSet<int> all{0, 1, 2, 3};
    using P = BarPlace;
    constexpr DockSide T = DockSide::Top;
    struct Case {
        const char* name;
        std::vector<BarPlace> places;
        QSet<int> visible;
        int width;
        std::vector<std::vector<LineBar>> lines;
    };
    const Case cases[] = {
        {"a gap after the first bar", {P{0, T, 0, 0}, P{1, T, 0, 300}}, all, 800, {{{0, 0, 300}, {1, 300, -1}}}},
        {"the first bar starts its row", {P{0, T, 0, 40}, P{1, T, 0, 300}}, all, 800, {{{0, 0, 300}, {1, 300, -1}}}},
        {"too close: after the bar before", {P{0, T, 0, 0}, P{1, T, 0, 30}}, all, 800, {{{0, 0, -1}, {1, 100, -1}}}},
        {"beyond the end: taken back", {P{0, T, 0, 0}, P{1, T, 0, 5000}, P{2, T, 0, 6000}}, all, 800,
         {{{0, 0, 670}, {1, 670, -1}, {2, 720, -1}}}},
        {"rows in order, gaps closed", {P{2, T, 7, 0}, P{0, T, 0, 0}, P{1, T, 3, 10}}, all, 800,
         {{{0, 0, -1}}, {{1, 0, -1}}, {{2, 0, -1}}}},
        {"a hidden bar takes no room", {P{0, T, 0, 0}, P{3, T, 0, 100}, P{1, T, 0, 400}}, {0, 1}, 800,
         {{{0, 0, 400}, {3, 100, -1}, {1, 400, -1}}}},
        {"the other dock's bars stay out", {P{0, T, 0, 0}, P{1, DockSide::Bottom, 0, 0}}, all, 800, {{{0, 0, -1}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanLines(c.places, T, c.visible, natural, c.width), c.lines) << c.name;
}

TEST(ToolbarLayoutRules, RestoredPlacesMoveVisibleBarsAndSendDamagedOnesToTheirDesign)
{
    std::vector<BarPlace> design;
    for (const DesignBar& d : DesignBars())
        design.push_back(d.place);
    const QSet<int> visible{0, 1, 2, 3, 4, 7, 8};
    auto placeOf = [](const std::vector<BarPlace>& places, int number) {
        return *std::find_if(places.begin(), places.end(), [&](const BarPlace& p) { return p.number == number; });
    };
    const std::vector<LayoutSlot> top{{0, true, 0, 0}, {4, true, 1, 300}, {3, false, 0, 0}, {5, true, 0, 10},
                                      {42, true, 1, 1}};
    const std::vector<LayoutSlot> bottom{{2, true, 1, 20}};
    const auto places = RestoredPlaces(design, visible, top, bottom);
    EXPECT_EQ(placeOf(places, 4), (BarPlace{4, DockSide::Top, 1, 300}));
    EXPECT_EQ(placeOf(places, 2), (BarPlace{2, DockSide::Bottom, 1, 20})) << "moved to the other dock";
    EXPECT_EQ(placeOf(places, 3), placeOf(design, 3)) << "damaged: its design place";
    EXPECT_EQ(placeOf(places, 5), placeOf(design, 5)) << "hidden: left alone";
    EXPECT_EQ(places.size(), design.size()) << "an unknown number places nothing";
}

TEST_F(ToolbarLayout, DamagedLayoutKeysPutThatBarAloneAtItsDesignPlace)
{
    // A stored layout with the search bar beside the standard buttons and the address bar in the
    // bottom dock; the search bar's row or position damaged each time.
    const QByteArray base = "[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nMaximized=no\r\nLeft=10\r\n"
                            "Top=10\r\nWidth=780\r\nHeight=560\r\nBandVersion=8.0\r\n"
                            "TTBTAG0=0\r\nTTBROW0=0\r\nTTBPOS0=0\r\nTTBTAG1=1\r\nTTBROW1=0\r\nTTBPOS1=520\r\n"
                            "TTBTAG2=2\r\nTTBROW2=1\r\nTTBPOS2=0\r\nTTBTAG3=4\r\nTTBROW3=ROW\r\nTTBPOS3=POS\r\n"
                            "TTBTAG4=-1\r\nBTBTAG0=7\r\nBTBROW0=0\r\nBTBPOS0=0\r\nBTBTAG1=3\r\nBTBROW1=1\r\n"
                            "BTBPOS1=0\r\nBTBTAG2=8\r\nBTBROW2=2\r\nBTBPOS2=0\r\nBTBTAG3=-1\r\n\r\n";
    const std::pair<const char*, const char*> damaged[] = {
        {"1", "400"},  // sound: the search bar beside the buttons
        {"one", "400"}, {"1", "4OO"}, {"-1", "400"}, {"1", "-5"}, {"", "400"}, {"1", "99999999999"}, {"1.0", "400"},
    };
    for (const auto& [row, pos] : damaged) {
        window.reset();
        CloseSettings();
        QByteArray file = base;
        file.replace("TTBROW3=ROW", QByteArray("TTBROW3=") + row).replace("TTBPOS3=POS", QByteArray("TTBPOS3=") + pos);
        writeSettingsFile(file);
        start();
        settle();
        const std::string what = std::string(row) + " / " + pos;
        QToolBar* search = bar("tbtSearchBar");
        QToolBar* buttons = bar("tbtButtons");
        // Every other bar where the keys put it.
        EXPECT_EQ(window->toolBarArea(bar("tbtAddressBar")), Qt::BottomToolBarArea) << what;
        EXPECT_GT(bar("tbtAddressBar")->y(), bar("tbtTabs")->y()) << what;
        EXPECT_EQ(bar("tbtMDIControl")->x(), 520) << what;
        EXPECT_EQ(window->toolBarArea(search), Qt::TopToolBarArea) << what;
        if (QByteArray(row) == "1" && QByteArray(pos) == "400") {
            // Beside the buttons: as near to 400 as their own width lets it.
            EXPECT_EQ(search->y(), buttons->y()) << what;
            EXPECT_EQ(search->x(), buttons->geometry().right() + 1) << what;
        } else {
            // The design: a row of its own below the standard buttons, at its start.
            EXPECT_GT(search->y(), buttons->y()) << what;
            EXPECT_EQ(search->x(), 0) << what;
        }
    }
}

TEST_F(ToolbarLayout, ADamagedBarNumberSkipsItsSlotOnly)
{
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nMaximized=no\r\nWidth=780\r\n"
                      "BandVersion=8.0\r\nTTBTAG0=zero\r\nTTBROW0=0\r\nTTBPOS0=0\r\nTTBTAG1=2\r\nTTBROW1=0\r\n"
                      "TTBPOS1=0\r\nTTBTAG2=-1\r\n\r\n");
    start();
    settle();
    // The standard buttons, named after the damaged slot, still come to the first row.
    EXPECT_EQ(bar("tbtButtons")->y(), bar("tbtMainMenu")->y());
}

TEST_F(ToolbarLayout, TheLockStopsDraggingAndLastsAcrossStarts)
{
    start();
    window->commands().runUpdates();
    EXPECT_FALSE(window->commands()["actLockToolbars"]->isChecked());
    run("actLockToolbars");
    EXPECT_EQ(ReadSetting("LockToolbars"), "yes");
    window->commands().runUpdates();
    EXPECT_TRUE(window->commands()["actLockToolbars"]->isChecked());
    for (const char* name : kBars)
        if (QByteArray(name) != "tbtTabs")
            EXPECT_FALSE(bar(name)->isMovable()) << name;
    // A drag moves nothing.
    const Layout locked = look();
    QToolBar* buttons = bar("tbtButtons");
    drag(bar("tbtSearchBar"), QPoint(buttons->geometry().right() - 200, buttons->geometry().center().y()));
    EXPECT_EQ(look(), locked);

    restart();
    window->commands().runUpdates();
    EXPECT_TRUE(window->commands()["actLockToolbars"]->isChecked());
    EXPECT_FALSE(bar("tbtSearchBar")->isMovable());
    run("actLockToolbars");
    EXPECT_EQ(ReadSetting("LockToolbars"), "no");
    EXPECT_TRUE(bar("tbtSearchBar")->isMovable());
    buttons = bar("tbtButtons");
    drag(bar("tbtSearchBar"), QPoint(buttons->geometry().right() - 200, buttons->geometry().center().y()));
    EXPECT_EQ(bar("tbtSearchBar")->y(), bar("tbtButtons")->y());
}

TEST_F(ToolbarLayout, HidingToTheTraySavesThePlaces)
{
    start();
    QToolBar* buttons = bar("tbtButtons");
    drag(bar("tbtSearchBar"), QPoint(buttons->geometry().right() - 200, buttons->geometry().center().y()));
    const auto top = screenSlots(Qt::TopToolBarArea);
    window->tray().HideToTray();
    ASSERT_TRUE(window->tray().inTray());
    FlushSettings();
    // The hidden bars on rows of their own take no row in the file, and the next start shows
    // the same rows with those bars still there.
    EXPECT_EQ(fileSlots("TTB"), top);
    restart();
    EXPECT_EQ(screenSlots(Qt::TopToolBarArea), top);
    EXPECT_EQ(fileSlots("TTB"), top);
}

TEST(ToolbarStateCodec, ReadsAndWritesTheWindowsOwnState)
{
    QMainWindow window;
    auto* a = new QToolBar("a", &window);
    a->setObjectName("a");
    auto* b = new QToolBar("b", &window);
    b->setObjectName("b");
    window.addToolBar(Qt::TopToolBarArea, a);
    window.addToolBarBreak();
    window.addToolBar(Qt::TopToolBarArea, b);
    const QByteArray saved = window.saveState();
    const auto state = ParseToolbarState(saved);
    ASSERT_TRUE(state);
    ASSERT_EQ(state->lines.size(), 2u);
    EXPECT_EQ(state->lines[0].bars[0].name, "a");
    EXPECT_EQ(state->lines[1].bars[0].name, "b");
    EXPECT_EQ(EncodeToolbarState(*state), saved);
    // Anything else is no state of this form.
    for (const QByteArray& bad : {QByteArray(), saved.left(saved.size() - 3), saved + "x", QByteArray("garbage"),
                                  QByteArray(saved).replace(0, 4, QByteArray("\0\0\0\1", 4))})
        EXPECT_FALSE(ParseToolbarState(bad)) << bad.toHex().toStdString();
}

TEST_F(ToolbarLayout, ABarDraggedOutFloatsWithItsOwnWidthAndIsDockedAgainAtTheNextStart)
{
    start();
    settle();
    AddressBar* address = window->tbtAddressBar();
    const QRect design = address->geometry();
    // Into the middle of the page area, away from both docks.
    drag(address, window->rect().center());
    ASSERT_TRUE(address->isFloating());
    EXPECT_EQ(address->cbAddress->width(), 380);
    window->close();
    for (int i = 0; i < 9; ++i)
        EXPECT_NE(fileValue(QString("TTBTAG%1").arg(i)), "3") << "a floating bar is in no dock";
    window.reset();
    CloseSettings();
    start();
    settle();
    address = window->tbtAddressBar();
    EXPECT_FALSE(address->isFloating());
    EXPECT_EQ(address->geometry(), design);
    EXPECT_GE(address->cbAddress->width(), 200);
    EXPECT_NE(address->cbAddress->width(), 380);
}
