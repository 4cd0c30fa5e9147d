#include "app/TextHelpers.h"
#include "pages/PageImages.h"
#include "pages/TabButton.h"

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// --- Caption text -----------------------------------------------------------------------------

struct ShortenCase {
    const char* text;
    int n;
    const char* expected;
};

TEST(TabCaptionText, ShortenForMenu)
{
    const ShortenCase cases[] = {
        {"Example Domain", 0, "Example Domain"},
        {"Tom & Jerry", 0, "Tom && Jerry"},
        {"&&", 0, "&&&&"},
        {"abcdef", 3, "abc..."},
        {"abc", 3, "abc"},
        {"a&bcdef", 2, "a&&..."},
        {"", 5, ""},
        {"a very long title indeed", 0, "a very long title indeed"},
    };
    for (const ShortenCase& c : cases)
        EXPECT_EQ(ShortenForMenu(QString::fromUtf8(c.text), c.n), QString::fromUtf8(c.expected))
            << c.text << " / " << c.n;

    // A cut never leaves half a character behind.
    const QString smiles = QString::fromUtf8("a\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
    const QString cut = ShortenForMenu(smiles, 2);
    EXPECT_EQ(cut, QStringLiteral("a..."));
}

TEST(TabCaptionText, DisplayTextShowsOneAmpersandPerPair)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Tom && Jerry", "Tom & Jerry"},
        {"&&&&", "&&"},
        {"&File", "File"},
        {"trailing&", "trailing"},
        {"plain", "plain"},
    };
    for (const auto& [caption, shown] : cases)
        EXPECT_EQ(CaptionDisplayText(QString::fromUtf8(caption)), QString::fromUtf8(shown))
            << caption;
    // What the page hands over round-trips.
    const QString title = QStringLiteral("R&D && more & less");
    EXPECT_EQ(CaptionDisplayText(ShortenForMenu(title, 0)), title);
}

// --- The button -------------------------------------------------------------------------------

class TabButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        host.resize(400, 60);
        tab = new TTabButton(&host);
        tab->setGeometry(10, 10, 160, 22);
        host.show();
    }

    QPoint inside() const { return tab->rect().center(); }
    QPoint outside() const { return QPoint(tab->width() + 40, tab->height() / 2); }

    QWidget host;
    TTabButton* tab = nullptr;
};

TEST_F(TabButtonTest, TitleDoublesAmpersandInCaptionOnly)
{
    tab->setTitle(QStringLiteral("Tom & Jerry"));
    EXPECT_EQ(tab->text(), QStringLiteral("Tom && Jerry"));
    EXPECT_EQ(tab->toolTip(), QStringLiteral("Tom & Jerry"));
    EXPECT_EQ(tab->visibleCaption(), QStringLiteral("Tom & Jerry"));
}

TEST_F(TabButtonTest, LongTitleIsCutAtTheRightEdgeWithoutEllipsis)
{
    const QString title = QStringLiteral("A rather long page title that cannot fit & more");
    tab->setGlyph(PageImage(PageImageAtRest));
    for (bool down : {false, true}) {
        SCOPED_TRACE(down ? "down" : "up");
        tab->setChecked(down);
        for (int width : {60, 100, 160}) {
            SCOPED_TRACE(width);
            tab->resize(width, 22);
            tab->setTitle(title);
            EXPECT_EQ(tab->textSpace(), width - 16 - 12);
            const QString shown = tab->visibleCaption();
            const QString full = CaptionDisplayText(tab->text());
            ASSERT_TRUE(full.startsWith(shown)) << shown.toStdString();
            ASSERT_LT(shown.size(), full.size());
            EXPECT_FALSE(shown.endsWith(QStringLiteral("...")));
            // The longest start that fits, measured in the font it is drawn in.
            const QFontMetrics metrics(tab->captionFont());
            EXPECT_LE(metrics.horizontalAdvance(shown), tab->textSpace());
            EXPECT_GT(metrics.horizontalAdvance(full.left(shown.size() + 1)), tab->textSpace());
        }
    }
}

TEST_F(TabButtonTest, TextSpaceLeavesRoomForImageAndBorders)
{
    struct Case {
        int width;
        bool glyph;
        int expected;
    };
    for (const Case& c : {Case{160, true, 132}, Case{160, false, 152}, Case{60, true, 32},
                          Case{20, true, 0}, Case{5, false, 0}}) {
        tab->setGlyph(c.glyph ? PageImage(PageImageAtRest) : QPixmap());
        tab->resize(c.width, 22);
        EXPECT_EQ(tab->textSpace(), c.expected) << c.width << (c.glyph ? " with image" : "");
    }
    tab->setGlyph(QPixmap());
    tab->resize(5, 22);
    tab->setTitle(QStringLiteral("x"));
    EXPECT_EQ(tab->visibleCaption(), QString());
}

TEST_F(TabButtonTest, BoldAndSunkenOnlyWhileDownAndEnabled)
{
    struct Case {
        bool checked;
        bool held;
        bool enabled;
        bool pressed;
    };
    for (const Case& c : {Case{false, false, true, false}, Case{true, false, true, true},
                          Case{false, true, true, true}, Case{true, false, false, false},
                          Case{false, true, false, false}}) {
        tab->setEnabled(c.enabled);
        tab->setChecked(c.checked);
        tab->setDown(c.held);
        EXPECT_EQ(tab->isPressedLook(), c.pressed)
            << c.checked << c.held << c.enabled;
        EXPECT_EQ(tab->captionFont().bold(), c.pressed) << c.checked << c.held << c.enabled;
    }
}

// Paints over a red background: the border, the offset image and the untouched background.
TEST_F(TabButtonTest, PaintsBorderImageAndNoBackground)
{
    QPixmap solid(16, 16);
    solid.fill(QColor(0, 0, 255));
    tab->setGlyph(solid);
    tab->setTitle(QString());
    const QRgb white = qRgb(255, 255, 255);
    const QRgb grey = qRgb(106, 106, 106);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);

    for (bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "pressed" : "raised");
        tab->setChecked(pressed);
        QImage image(tab->size(), QImage::Format_RGB32);
        image.fill(red);
        tab->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

        const int w = tab->width();
        const int h = tab->height();
        EXPECT_EQ(image.pixel(0, h / 2), pressed ? grey : white);
        EXPECT_EQ(image.pixel(w / 2, 0), pressed ? grey : white);
        EXPECT_EQ(image.pixel(w - 1, h / 2), pressed ? white : grey);
        EXPECT_EQ(image.pixel(w / 2, h - 1), pressed ? white : grey);

        const int p = pressed ? 1 : 0;
        const int top = (h - 16) / 2 + p;
        EXPECT_EQ(image.pixel(4 + p, top), blue);
        EXPECT_EQ(image.pixel(4 + p + 15, top + 15), blue);
        EXPECT_EQ(image.pixel(3 + p, top), red);
        EXPECT_EQ(image.pixel(4 + p, top - 1), red);
        EXPECT_EQ(image.pixel(w - 10, h / 2), red);
    }
}

// --- Mouse ------------------------------------------------------------------------------------

enum class Step { Press, Release, Inside, Outside, Leave };

struct MouseCase {
    const char* name;
    Qt::MouseButton button;
    std::vector<Step> steps;
    int middleClicks;
    int rightClicks;
};

class TabButtonMouse : public TabButtonTest, public testing::WithParamInterface<MouseCase> {};

TEST_P(TabButtonMouse, OnlyCompleteClicksInsideCount)
{
    const MouseCase& c = GetParam();
    QSignalSpy middle(tab, &TTabButton::middleClicked);
    QSignalSpy right(tab, &TTabButton::rightClicked);
    QSignalSpy left(tab, &QAbstractButton::clicked);

    QPoint at = inside();
    for (Step step : c.steps) {
        switch (step) {
        case Step::Press: QTest::mousePress(tab, c.button, {}, at); break;
        case Step::Release: QTest::mouseRelease(tab, c.button, {}, at); break;
        case Step::Inside: at = inside(); QTest::mouseMove(tab, at); break;
        case Step::Outside: at = outside(); QTest::mouseMove(tab, at); break;
        case Step::Leave: {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(tab, &leave);
            break;
        }
        }
    }
    EXPECT_EQ(middle.count(), c.middleClicks);
    EXPECT_EQ(right.count(), c.rightClicks);
    EXPECT_EQ(left.count(), 0);
    if (c.rightClicks == 1)
        EXPECT_EQ(right.at(0).at(0).toPoint(), tab->mapToGlobal(inside()));
}

using S = Step;
INSTANTIATE_TEST_SUITE_P(
    TabMouseCases, TabButtonMouse,
    testing::Values(
        MouseCase{"middle_click", Qt::MiddleButton, {S::Press, S::Release}, 1, 0},
        MouseCase{"middle_released_outside", Qt::MiddleButton,
                  {S::Press, S::Outside, S::Release}, 0, 0},
        MouseCase{"middle_dragged_off_and_back", Qt::MiddleButton,
                  {S::Press, S::Outside, S::Inside, S::Release}, 0, 0},
        MouseCase{"middle_pointer_left", Qt::MiddleButton, {S::Press, S::Leave, S::Release}, 0, 0},
        MouseCase{"middle_release_without_press", Qt::MiddleButton, {S::Release}, 0, 0},
        MouseCase{"middle_released_twice", Qt::MiddleButton,
                  {S::Press, S::Release, S::Release}, 1, 0},
        MouseCase{"right_click", Qt::RightButton, {S::Press, S::Release}, 0, 1},
        MouseCase{"right_moved_inside", Qt::RightButton, {S::Press, S::Inside, S::Release}, 0, 1},
        MouseCase{"right_released_outside", Qt::RightButton,
                  {S::Press, S::Outside, S::Release}, 0, 0},
        MouseCase{"right_dragged_off_and_back", Qt::RightButton,
                  {S::Press, S::Outside, S::Inside, S::Release}, 0, 0},
        MouseCase{"right_pointer_left", Qt::RightButton, {S::Press, S::Leave, S::Release}, 0, 0}),
    [](const testing::TestParamInfo<MouseCase>& info) { return std::string(info.param.name); });

TEST_F(TabButtonTest, LeftClickReportsItsModifiers)
{
    std::vector<Qt::KeyboardModifiers> seen;
    QObject::connect(tab, &QAbstractButton::clicked, tab,
                     [&] { seen.push_back(tab->clickModifiers()); });
    QSignalSpy middle(tab, &TTabButton::middleClicked);

    QTest::mouseClick(tab, Qt::LeftButton, Qt::ControlModifier, inside());
    QTest::mouseClick(tab, Qt::LeftButton, {}, inside());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], Qt::ControlModifier);
    EXPECT_EQ(seen[1], Qt::NoModifier);
    EXPECT_EQ(middle.count(), 0);
}

TEST_F(TabButtonTest, DoubleClickFiresOnceAmongTheClicks)
{
    QSignalSpy doubled(tab, &TTabButton::doubleClicked);
    QSignalSpy clicked(tab, &QAbstractButton::clicked);
    QTest::mousePress(tab, Qt::LeftButton, {}, inside());
    QTest::mouseRelease(tab, Qt::LeftButton, {}, inside());
    QTest::mouseDClick(tab, Qt::LeftButton, {}, inside());
    QTest::mouseRelease(tab, Qt::LeftButton, {}, inside());
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_EQ(clicked.count(), 2);

    // A middle double click is no double click of the tab, but its second press still counts.
    QSignalSpy middle(tab, &TTabButton::middleClicked);
    QTest::mouseDClick(tab, Qt::MiddleButton, {}, inside());
    QTest::mouseRelease(tab, Qt::MiddleButton, {}, inside());
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_EQ(middle.count(), 1);
}

// --- Page images ------------------------------------------------------------------------------

int coloured(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 128 && c.blue() > c.red() + 60)
                ++count;
        }
    return count;
}

TEST(TabPageImages, TenDistinctImagesWithGrowingProgress)
{
    for (int i = 0; i < PageImageCount; ++i) {
        EXPECT_EQ(PageImage(i).size(), QSize(16, 16)) << i;
        for (int j = 0; j < i; ++j)
            EXPECT_NE(PageImage(i).toImage(), PageImage(j).toImage()) << i << " and " << j;
    }
    for (int step = 2; step <= 8; ++step)
        EXPECT_GT(coloured(PageImage(step)), coloured(PageImage(step - 1))) << step;
}

TEST(TabPageImages, IndexIsClampedAndImagesAreKept)
{
    EXPECT_EQ(&PageImage(-3), &PageImage(PageImageLoading));
    EXPECT_EQ(&PageImage(10), &PageImage(PageImageAtRest));
    EXPECT_EQ(PageImage(4).cacheKey(), PageImage(4).cacheKey());
}

} // namespace
