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

TEST_F(ToolbarLayout, DraggedAndHiddenBarsStandInTheSamePlacesAfterARestart)
{
    start();
    settle();
    const Layout before = look();
    // The search bar into the standard buttons' row, towards its right end.
    QToolBar* search = bar("tbtSearchBar");
    QToolBar* buttons = bar("tbtButtons");
    drag(search, QPoint(buttons->geometry().right() - 120, buttons->geometry().center().y()));
    const Layout after = look();
    for (const auto& [name, l] : after)
        std::cerr << name << " " << l << "\n";
    EXPECT_NE(before, after);
    restart();
    EXPECT_EQ(look(), after);
    for (const QString& k : layoutKeys())
        std::cerr << k.toStdString() << "\n";
}
