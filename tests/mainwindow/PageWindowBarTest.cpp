// The page-window buttons beside the menu bar: every button readable at every window width, and
// those the row has no room for in the bar's extension menu.
#include "support/MainWindowFixture.h"

#include "app/CommandTable.h"
#include "mainwindow/Toolbars.h"

#include <QToolButton>

namespace {
// What the bar shows at one window width.
struct BarState {
    QList<CommandButton*> shown;   // in the bar's row
    QList<CommandButton*> hidden;  // wanted but not in the row
    bool extension = false;
};
}  // namespace

class PageWindowBar : public MainWindowFixture {
protected:
    MdiControlBar* bar() { return window->tbtMDIControl(); }
    // Every wanted button, numbers 6 to 16.
    QList<CommandButton*> wanted()
    {
        QList<CommandButton*> buttons;
        for (int number = 6; number <= 16; ++number)
            if (CommandButton* b = bar()->button(number); b && bar()->item(number)->isVisible())
                buttons << b;
        return buttons;
    }
    // The window at a width, or at its narrowest when it cannot be as narrow as that.
    BarState resizeTo(int width)
    {
        width = std::max(width, window->minimumSizeHint().width());
        window->resize(width, 600);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return window->width() == width && bar()->geometry().right() < window->width();
        }, 5000)) << width;
        QCoreApplication::sendPostedEvents();
        BarState state;
        for (CommandButton* b : wanted())
            (b->isVisible() ? state.shown : state.hidden) << b;
        auto* ext = bar()->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        state.extension = ext && ext->isVisible();
        return state;
    }
    // A button is readable when it shows its picture alone, or its whole caption.
    static void expectReadable(CommandButton* b, int width)
    {
        const std::string name = b->objectName().toStdString() + " at " + std::to_string(width);
        if (b->toolButtonStyle() == Qt::ToolButtonIconOnly && !b->icon().isNull()) {
            EXPECT_LE(b->iconSize().width(), b->width() - 2) << name;
            EXPECT_LE(b->iconSize().height(), b->height() - 2) << name;
            EXPECT_FALSE(b->toolTip().isEmpty()) << name << ": the caption is its hint";
        } else {
            const int text = b->fontMetrics().horizontalAdvance(b->text());
            EXPECT_LE(text, b->width() - 4) << name << " " << b->text().toStdString();
        }
    }
    static void expectApart(const QList<CommandButton*>& shown, const QRect& barRect, int width)
    {
        for (int i = 0; i < shown.size(); ++i) {
            const QRect r = shown.at(i)->geometry();
            EXPECT_TRUE(barRect.contains(r)) << shown.at(i)->objectName().toStdString() << " at " << width;
            for (int j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(r.intersects(shown.at(j)->geometry()))
                    << shown.at(i)->objectName().toStdString() << " overlaps "
                    << shown.at(j)->objectName().toStdString() << " at " << width;
        }
    }
};

TEST_F(PageWindowBar, EveryButtonIsReadableOrInTheExtensionMenuAtEveryWidth)
{
    start();
    window->showNormal();
    // With the pictures of the design, and with a command that has lost its picture: that one
    // shows its whole caption instead of a cut-off piece of it.
    for (bool withoutPicture : {false, true}) {
        if (withoutPicture)
            window->commands()["actCascade"]->setIcon(QIcon());
        bool sawAll = false, sawExtension = false;
        for (int width : {360, 520, 640, 800, 1024, 1600}) {
            const BarState state = resizeTo(width);
            ASSERT_EQ(state.shown.size() + state.hidden.size(), 11) << width;
            for (CommandButton* b : state.shown)
                expectReadable(b, width);
            expectApart(state.shown, bar()->rect(), width);
            if (!state.hidden.isEmpty())
                EXPECT_TRUE(state.extension) << width << ": buttons without room are in the extension menu";
            sawAll = sawAll || state.hidden.isEmpty();
            sawExtension = sawExtension || !state.hidden.isEmpty();
        }
        EXPECT_TRUE(sawAll) << "a wide window shows every button";
        EXPECT_TRUE(sawExtension) << "a narrow one moves some into the extension menu";
        if (withoutPicture) {
            CommandButton* cascade = bar()->button(8);
            EXPECT_EQ(cascade->text(), "Cascade");
            EXPECT_GE(cascade->width(), cascade->fontMetrics().horizontalAdvance("Cascade") + 4);
        }
    }
}

TEST_F(PageWindowBar, EveryPageWindowCommandHasAPictureOfItsOwn)
{
    start();
    QList<QImage> pictures;
    for (int number = 6; number <= 16; ++number) {
        CommandButton* b = bar()->button(number);
        ASSERT_TRUE(b) << number;
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
        EXPECT_EQ(b->size(), QSize(21, 22)) << b->objectName().toStdString();
        pictures << b->icon().pixmap(16, 16).toImage();
    }
    // Close All and the system Close share the close picture; the others are all different.
    for (int i = 0; i < pictures.size(); ++i)
        for (int j = i + 1; j < pictures.size(); ++j)
            if (!(i + 6 == 12 && j + 6 == 16))
                EXPECT_NE(pictures.at(i), pictures.at(j)) << bar()->button(i + 6)->objectName().toStdString()
                                                          << " and " << bar()->button(j + 6)->objectName().toStdString();
}
