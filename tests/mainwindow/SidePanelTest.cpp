// The side panel through the real main window: its sections and commands, the splitter's width
// rule and button, and what the settings keep for the next start.
#include "support/MainWindowFixture.h"

#include "app/CommandTable.h"
#include "app/MessageTexts.h"
#include "mainwindow/SidePanel.h"
#include "mainwindow/SideSplitter.h"
#include "options/TfrmOptions.h"
#include "support/Waits.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSplitterHandle>
#include <QToolButton>

#include <optional>
#include <ostream>

namespace {

class SidePanelFixture : public MainWindowFixture {
protected:
    TfrmOrvexBrowser& startWith(const QByteArray& settings)
    {
        writeSettingsFile("[Orvex Browser Settings]\r\n" + settings);
        return start();
    }
    SidePanel& side() { return window->pnlSide(); }
    SideSplitter& splitter() { return window->dfsSplitter(); }
    QSplitterHandle* handle() { return splitter().handle(1); }
    void run(const char* command) { window->commands()[command]->trigger(); }
    bool checked(const char* command)
    {
        window->commands().runUpdates();
        return window->commands()[command]->isChecked();
    }
    // Whether the splitter and the column can be seen.
    bool splitterVisible() { return splitter().shown() && handle() && handle()->isVisible(); }

    void send(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held)
    {
        const QPoint local = target->mapFromGlobal(global);
        QMouseEvent event(type, local, local, global, button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // Drags the handle, taken away from its button, until the column would be `width` wide.
    void dragTo(int width)
    {
        QSplitterHandle* h = handle();
        ASSERT_TRUE(h && h->isVisible());
        const QPoint grip(h->width() / 2, 4);
        send(h, QEvent::MouseButtonPress, h->mapToGlobal(grip), Qt::LeftButton, Qt::LeftButton);
        const QPoint target = splitter().mapToGlobal(QPoint(width + grip.x(), grip.y()));
        send(h, QEvent::MouseMove, target, Qt::NoButton, Qt::LeftButton);
        send(h, QEvent::MouseButtonRelease, target, Qt::LeftButton, Qt::NoButton);
    }
    void pressButton()
    {
        QSplitterHandle* h = handle();
        ASSERT_TRUE(h && h->isVisible());
        const QPoint centre = h->mapToGlobal(h->rect().center());
        send(h, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        send(h, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    }
};

struct DragRow {
    const char* name;
    int dragTo;
    bool hideSplitter;
    bool open;             // the column stays open after the drag
    int width;             // the column's width after the drag
    const char* sideWidth; // SideWidth afterwards
    int reopenedWidth;     // the width the next opening gives the column
};

std::ostream& operator<<(std::ostream& out, const DragRow& row)
{
    return out << row.name;
}

class SplitterDrag : public SidePanelFixture, public ::testing::WithParamInterface<DragRow> {};

}  // namespace

TEST(SideWidthRule, RefusesWidthsBetweenTheClosedColumnAndSeventyPixels)
{
    const std::pair<int, std::optional<int>> rows[] = {
        {-40, 1}, {0, 1}, {1, 1}, {2, std::nullopt}, {69, std::nullopt}, {70, 70}, {300, 300},
    };
    for (const auto& [requested, accepted] : rows)
        EXPECT_EQ(AcceptedSideWidth(requested), accepted) << requested;
}

TEST_P(SplitterDrag, KeepsTheRuleAndTheWidthForTheNextOpening)
{
    const DragRow& row = GetParam();
    startWith(QByteArray("HideSplitter=") + (row.hideSplitter ? "yes" : "no") + "\r\n");
    run("actFavoritesBand");
    ASSERT_EQ(splitter().columnWidth(), 200);

    dragTo(row.dragTo);
    EXPECT_EQ(side().columnOpen(), row.open);
    EXPECT_EQ(splitter().columnWidth(), row.width);
    EXPECT_EQ(ReadSetting("SideWidth"), row.sideWidth);
    EXPECT_EQ(ReadSetting("SideBar"), row.open ? "yes" : "no");
    EXPECT_EQ(checked("actFavoritesBand"), row.open);
    if (!row.open) {
        // Closed by the drag: the splitter goes with HideSplitter, else it waits at the left edge.
        EXPECT_EQ(splitterVisible(), !row.hideSplitter);
        if (!row.hideSplitter)
            EXPECT_LT(splitter().handleLeft(), 2);
    }

    // Closed by its command and opened again: the last width of 70 or more.
    if (row.open)
        run("actFavoritesBand");
    EXPECT_FALSE(side().columnOpen());
    run("actFavoritesBand");
    EXPECT_TRUE(side().columnOpen());
    EXPECT_EQ(splitter().columnWidth(), row.reopenedWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, SplitterDrag,
    ::testing::Values(DragRow{"closed_hidden", 1, true, false, 0, "200", 200},
                      DragRow{"closed_kept", 1, false, false, 1, "200", 200},
                      DragRow{"two_refused", 2, true, true, 200, "200", 200},
                      DragRow{"sixty_nine_refused", 69, false, true, 200, "200", 200},
                      DragRow{"seventy", 70, true, true, 70, "70", 70},
                      DragRow{"three_hundred", 300, false, true, 300, "300", 300}),
    [](const ::testing::TestParamInfo<DragRow>& info) { return std::string(info.param.name); });

TEST_F(SidePanelFixture, FirstStartKeepsTheColumnClosedAndFavoritesOpensItTwoHundredWide)
{
    start();
    EXPECT_FALSE(side().columnOpen());
    EXPECT_FALSE(side().isVisible());
    EXPECT_FALSE(splitterVisible());
    for (const char* command : {"actSearchBand", "actFavoritesBand", "actHistoryBand"})
        EXPECT_FALSE(checked(command)) << command;

    // The standard toolbar's button.
    auto* button = window->findChild<QToolButton*>("bFavorites");
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_TRUE(side().isVisible());
    EXPECT_EQ(side().openSection(), SideSection::Favorites);
    EXPECT_EQ(splitter().columnWidth(), 200);
    EXPECT_TRUE(checked("actFavoritesBand"));
    EXPECT_FALSE(checked("actSearchBand"));
    EXPECT_EQ(ReadSetting("SideBar"), "yes");
    EXPECT_EQ(ReadSetting("FavoritesBand"), "yes");
    EXPECT_EQ(ReadSetting("SearchBand"), "no");
    EXPECT_EQ(ReadSetting("HistoryBand"), "no");
    // The open section fills the column; the others show only their caption bars.
    auto* favorites = window->findChild<QWidget*>("pnlFavorites");
    auto* history = window->findChild<QWidget*>("pnlHistory");
    auto* historyCaption = window->findChild<QWidget*>("tbxHistory");
    ASSERT_TRUE(favorites && history && historyCaption);
    spinUntil([&] { return favorites->height() > history->height(); }, 5000);
    EXPECT_GT(favorites->height(), history->height());
    EXPECT_LE(history->height(), historyCaption->height() + 4);
    EXPECT_TRUE(window->findChild<QToolButton*>("lsbFavorites")->font().bold());
    EXPECT_FALSE(window->findChild<QToolButton*>("lsbHistory")->font().bold());
}

TEST_F(SidePanelFixture, TheOpenSectionsCaptionClosesTheColumnAnotherSwitchesToIt)
{
    start();
    run("actFavoritesBand");
    window->findChild<QToolButton*>("lsbHistory")->click();
    EXPECT_TRUE(side().columnOpen());
    EXPECT_EQ(side().openSection(), SideSection::History);
    EXPECT_TRUE(checked("actHistoryBand"));
    EXPECT_FALSE(checked("actFavoritesBand"));
    EXPECT_EQ(ReadSetting("HistoryBand"), "yes");
    EXPECT_EQ(ReadSetting("FavoritesBand"), "no");

    window->findChild<QToolButton*>("lsbHistory")->click();
    EXPECT_FALSE(side().columnOpen());
    EXPECT_FALSE(checked("actHistoryBand"));
    EXPECT_EQ(ReadSetting("SideBar"), "no");
    // HideSplitter is on by default: nothing of the column is left on the screen.
    EXPECT_FALSE(splitterVisible());
}

TEST_F(SidePanelFixture, WithTheSplitterKeptItsButtonOpensTheSectionTheSettingsName)
{
    // History before search before favorites.
    const std::pair<QByteArray, SideSection> rows[] = {
        {"HistoryBand=yes\r\nSearchBand=yes\r\n", SideSection::History},
        {"SearchBand=yes\r\n", SideSection::Search},
        {"", SideSection::Favorites},
    };
    for (const auto& [keys, expected] : rows) {
        window.reset();
        CloseSettings();
        startWith("HideSplitter=no\r\nSideBar=no\r\n" + keys);
        EXPECT_FALSE(side().columnOpen());
        ASSERT_TRUE(splitterVisible()) << keys.constData();
        EXPECT_LT(splitter().handleLeft(), 2);

        pressButton();
        EXPECT_TRUE(side().columnOpen()) << keys.constData();
        EXPECT_EQ(side().openSection(), expected) << keys.constData();
        EXPECT_EQ(splitter().columnWidth(), 200);

        // Pressed again it closes the column; the splitter stays at the edge.
        pressButton();
        EXPECT_FALSE(side().columnOpen());
        EXPECT_EQ(ReadSetting("SideBar"), "no");
        EXPECT_TRUE(splitterVisible());
    }
}

TEST_F(SidePanelFixture, HandEditedSettingsRestoreTheFirstSectionMarkedOpen)
{
    startWith("SideBar=yes\r\nSearchBand=yes\r\nHistoryBand=yes\r\nSideWidth=240\r\n");
    EXPECT_TRUE(side().columnOpen());
    EXPECT_EQ(side().openSection(), SideSection::Search);
    EXPECT_EQ(splitter().columnWidth(), 240);
    EXPECT_EQ(ReadSetting("HistoryBand"), "no");
    EXPECT_EQ(ReadSetting("SearchBand"), "yes");
}

TEST_F(SidePanelFixture, TheNextStartReopensTheSectionAtItsWidth)
{
    start();
    run("actHistoryBand");
    dragTo(260);
    ASSERT_EQ(splitter().columnWidth(), 260);
    window->close();
    window.reset();
    CloseSettings();

    start();
    EXPECT_EQ(side().openSection(), SideSection::History);
    EXPECT_EQ(splitter().columnWidth(), 260);

    // A width that is no number opens the column at the default width.
    window->close();
    window.reset();
    CloseSettings();
    QByteArray file = settingsFile();
    file.replace("SideWidth=260", "SideWidth=wide");
    writeSettingsFile(file);
    start();
    EXPECT_EQ(side().openSection(), SideSection::History);
    EXPECT_EQ(splitter().columnWidth(), 200);
}

TEST_F(SidePanelFixture, TurningHideSplitterOffAndOnShowsAndHidesTheClosedColumnAtOnce)
{
    start();
    ASSERT_FALSE(splitterVisible());
    side().HideSplitterChanged(false);
    EXPECT_TRUE(splitterVisible());
    EXPECT_LT(splitter().handleLeft(), 2);
    EXPECT_FALSE(side().columnOpen());
    side().HideSplitterChanged(true);
    EXPECT_FALSE(splitterVisible());

    // An open column stays as it is.
    run("actSearchBand");
    side().HideSplitterChanged(false);
    side().HideSplitterChanged(true);
    EXPECT_TRUE(side().columnOpen());
    EXPECT_TRUE(splitterVisible());
}

TEST_F(SidePanelFixture, ASectionsContentsReplaceItsPlaceholder)
{
    start();
    QWidget* placeholder = side().sectionWidget(SideSection::History);
    ASSERT_NE(placeholder, nullptr);
    QPointer<QWidget> old(placeholder);
    auto* tree = new QLabel("tree");
    side().setSectionWidget(SideSection::History, tree);
    EXPECT_EQ(side().sectionWidget(SideSection::History), tree);
    letPendingWorkRun();
    EXPECT_TRUE(old.isNull());

    run("actHistoryBand");
    EXPECT_TRUE(tree->isVisible());
    run("actSearchBand");
    EXPECT_FALSE(tree->isVisible());
}

namespace {
// A button can be read when it shows its picture alone (its caption is its hint), or its whole
// caption.
void expectReadable(QToolButton* b, const std::string& where)
{
    const std::string name = b->objectName().toStdString() + " " + where;
    if (b->toolButtonStyle() == Qt::ToolButtonIconOnly) {
        EXPECT_FALSE(b->icon().isNull()) << name;
        EXPECT_LE(b->iconSize().width(), b->width() - 2) << name;
        EXPECT_FALSE(b->toolTip().isEmpty()) << name;
    } else {
        QString text = b->text();
        text.remove(QLatin1Char('&'));
        EXPECT_LE(b->fontMetrics().horizontalAdvance(text), b->width() - 4) << name << " " << text.toStdString();
    }
}
}  // namespace

TEST_F(SidePanelFixture, TheSectionsButtonsAreInReachAtEveryWidthOfTheColumn)
{
    const std::pair<const char*, QStringList> sections[] = {
        {"actSearchBand", {"bResetSearch", "bClearSearchKeywords", "bSearchOptions"}},
        {"actHistoryBand", {"bHView", "bHSearch", "bClearHistory"}},
        {"actFavoritesBand", {"xpbAddFavorites", "xpbOrganizeFavorites"}},
    };
    for (int width : {70, 120, 200, 420}) {
        const std::string where = "at " + std::to_string(width);
        window.reset();
        CloseSettings();
        startWith("SideWidth=" + QByteArray::number(width) + "\r\n");
        for (const auto& [command, names] : sections) {
            run(command);
            ASSERT_EQ(splitter().columnWidth(), width);
            QList<QToolButton*> buttons;
            for (const QString& name : names) {
                auto* b = window->findChild<QToolButton*>(name);
                ASSERT_TRUE(b) << name.toStdString();
                buttons << b;
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return buttons.first()->isVisible(); }, 5000));
            QCoreApplication::sendPostedEvents();
            const QRect column = side().contentsRect();
            for (int i = 0; i < buttons.size(); ++i) {
                QToolButton* b = buttons.at(i);
                EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString() << " " << where;
                const QRect r(b->mapTo(&side(), QPoint(0, 0)), b->size());
                EXPECT_TRUE(column.contains(r)) << b->objectName().toStdString() << " " << where;
                expectReadable(b, where);
                for (int j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(b->geometry().intersects(buttons.at(j)->geometry()))
                        << b->objectName().toStdString() << " " << buttons.at(j)->objectName().toStdString()
                        << " " << where;
            }
        }
        // Nothing goes behind an extension.
        for (QToolButton* ext : side().findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            EXPECT_FALSE(ext->isVisible()) << ext->parent()->objectName().toStdString() << " " << where;
    }
}

TEST_F(SidePanelFixture, AClickOnASectionsButtonAtTheDefaultWidthRunsItsCommand)
{
    start();
    auto click = [this](const char* command, const char* name) {
        if (!checked(command))
            run(command);
        auto* b = window->findChild<QToolButton*>(name);
        ASSERT_TRUE(b && QTest::qWaitFor([b] { return b->isVisible(); }, 5000)) << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    };
    EXPECT_EQ(splitter().restoreWidth(), 200);

    prompts.answers = {false};
    click("actSearchBand", "bClearSearchKeywords");
    EXPECT_EQ(prompts.questions, QStringList{"Are you sure you want to clear all the typed keywords?"});

    click("actSearchBand", "bSearchOptions");
    ASSERT_TRUE(window->optionsDialog());
    EXPECT_EQ(window->optionsDialog()->currentCategory(), 12);
    window->optionsDialog()->reject();

    prompts.answers = {false};
    click("actHistoryBand", "bClearHistory");
    EXPECT_EQ(prompts.questions.last(), MessageText("scfmClearHistory"));
}
