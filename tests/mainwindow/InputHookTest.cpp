// The application-wide keys in the main window with scripted engines: they run the window's
// commands wherever the focus is, and the page keeps the keys it needs.
#include "mainwindow/InputFixture.h"

#include "mainwindow/UserActivity.h"

#include <QAction>

struct PageKey {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* command;
};

class KeysInAPage : public Input, public ::testing::WithParamInterface<PageKey> {};

// The window's commands run once for a key pressed inside a page, and the page never sees it.
TEST_P(KeysInAPage, RunTheirCommandOnceAndStopThere)
{
    const PageKey& c = GetParam();
    open(2);
    countTriggers();
    ScriptedEngine* e = focusPage();
    e->back = {"earlier"};
    e->emitCommandState(2, true);
    Received received(e);

    QTest::keyClick(e, Qt::Key(c.key), c.modifiers);
    settle();

    EXPECT_EQ(triggered(c.command), 1);
    EXPECT_TRUE(received.events.isEmpty()) << received.events.join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Hook, KeysInAPage,
    ::testing::Values(PageKey{"CtrlN", Qt::Key_N, Qt::ControlModifier, "actNew"},
                      PageKey{"CtrlW", Qt::Key_W, Qt::ControlModifier, "actClose"},
                      PageKey{"F5", Qt::Key_F5, Qt::NoModifier, "actRefresh"},
                      PageKey{"Esc", Qt::Key_Escape, Qt::NoModifier, "actStop"},
                      PageKey{"AltLeft", Qt::Key_Left, Qt::AltModifier, "actBack"},
                      PageKey{"CtrlTab", Qt::Key_Tab, Qt::ControlModifier, "actNextPage"},
                      PageKey{"CtrlShiftTab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier,
                              "actPreviousPage"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Input, KeysInAPageDoWhatTheirCommandsDo)
{
    open(2);
    TfrmPage* second = active();
    ScriptedEngine* e = focusPage();
    e->location = "http://127.0.0.1/2.html";
    QTest::keyClick(e, Qt::Key_F5);
    QTest::keyClick(e, Qt::Key_Escape);
    settle();
    EXPECT_EQ(e->calls("refresh"), QStringList{"refresh"});
    EXPECT_EQ(e->calls("stop"), QStringList{"stop"});

    QTest::keyClick(e, Qt::Key_Tab, Qt::ControlModifier);
    settle();
    EXPECT_NE(active(), second);
    QTest::keyClick(active()->WB(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    EXPECT_EQ(active(), second);

    focusPage();
    QTest::keyClick(e, Qt::Key_N, Qt::ControlModifier);
    settle();
    EXPECT_EQ(window->pages().pageCount(), 3);
    QTest::keyClick(focusPage(), Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->pages().pageCount() == 2; }));
}

TEST_F(Input, EngineKeysReachThePageAndNeverTheWindowsShortcuts)
{
    open();
    // A shortcut of the window on each key: the hook must keep them from it.
    QList<QAction*> shortcuts;
    int fired = 0;
    for (const char* key : {"Backspace", "Return", "Tab", "Ctrl+Left", "Delete"}) {
        auto* a = new QAction(window.get());
        a->setShortcut(QKeySequence(QString::fromLatin1(key)));
        QObject::connect(a, &QAction::triggered, [&fired] { ++fired; });
        window->addAction(a);
    }
    ScriptedEngine* e = focusPage();
    Received received(e);
    // Tab may move the focus on; each key starts in the page.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Backspace, {}}, {Qt::Key_Return, {}},
                                                              {Qt::Key_Tab, {}}, {Qt::Key_Left, Qt::ControlModifier},
                                                              {Qt::Key_Delete, {}}};
    for (const auto& [key, modifiers] : keys) {
        focusPage();
        QTest::keyClick(e, key, modifiers);
    }
    settle();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(received.events, (QStringList{"key:Backspace", "key:Return", "key:Tab", "key:Ctrl+Left", "key:Del"}));
    EXPECT_TRUE(window->userActivity().userClick());  // Enter counts as a user action
}

TEST_F(Input, TextKeysEditTheFocusedBoxAndAltGrStillTypes)
{
    open();
    QLineEdit* box = addressBox();
    box->setFocus(Qt::MouseFocusReason);
    box->setText("http://127.0.0.1/1.html");
    box->deselect();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    settle();
    EXPECT_EQ(box->selectedText(), "http://127.0.0.1/1.html");

    // AltGr+L types the Polish letter and opens no link dialog; AltGr+N opens no page.
    countTriggers();
    box->setText("");
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_L, QString::fromUtf8("ł"), Qt::ControlModifier | Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_N, QString::fromUtf8("ń"), Qt::ControlModifier | Qt::AltModifier);
    settle();
    EXPECT_EQ(box->text(), QString::fromUtf8("łń"));
    EXPECT_EQ(triggered("actOpenLink"), 0);
    EXPECT_EQ(triggered("actNew"), 0);
    EXPECT_EQ(window->pages().pageCount(), 1);

    // In a page Ctrl+A belongs to the engine.
    ScriptedEngine* e = focusPage();
    Received received(e);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(received.events, QStringList{"key:Ctrl+A"});
}

TEST_F(Input, F6AndAltDFocusTheAddressBoxOnlyWhileItShows)
{
    open();
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F6, Qt::KeyboardModifiers()}, {Qt::Key_D, Qt::AltModifier}}) {
        ScriptedEngine* e = focusPage();
        QTest::keyClick(e, key, modifiers);
        settle();
        EXPECT_TRUE(focusInAddressBox());
    }
    window->tbdTop().setBarVisible(window->tbtAddressBar(), false);
    ScriptedEngine* e = focusPage();
    Received received(e);
    QTest::keyClick(e, Qt::Key_F6);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), e);
    EXPECT_EQ(received.events, QStringList{"key:F6"});
}
