// The mouse in the main window with scripted engines: rocker gestures, the extra buttons, the
// clicks that count as user actions and the wheel.
#include "mainwindow/InputFixture.h"

#include "mainwindow/InputHook.h"
#include "mainwindow/StatusBar.h"
#include "mainwindow/UserActivity.h"

#include <QLabel>
#include <QTimer>
#include <QWheelEvent>

TEST_F(Input, RockerGesturesGoBackAndForwardAndThePageSeesNoneOfThem)
{
    open();
    countTriggers();
    ScriptedEngine* e = engineWithHistory();
    Received received(e);
    const QPoint at(20, 20);

    // Right held, left click: back.
    QTest::mousePress(e, Qt::RightButton, {}, at);
    QTest::mouseClick(e, Qt::LeftButton, {}, at);
    QTest::mouseRelease(e, Qt::RightButton, {}, at);
    settle();
    EXPECT_EQ(e->calls("go"), QStringList{"goBack"});

    // Left held, right click: forward.
    QTest::mousePress(e, Qt::LeftButton, {}, at);
    QTest::mouseClick(e, Qt::RightButton, {}, at);
    QTest::mouseRelease(e, Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(e->calls("go"), (QStringList{"goBack", "goForward"}));
    EXPECT_FALSE(window->inputHook().gestures().gestureFlag());
    // The forward gesture's left button was the page's own.
    EXPECT_EQ(received.events, (QStringList{"press left", "release left"}));

    // An ordinary right click afterwards reaches the page whole, press first.
    received.events.clear();
    QTest::mouseClick(e, Qt::RightButton, {}, at);
    EXPECT_EQ(received.events, (QStringList{"press right", "release right"}));
    EXPECT_EQ(triggered("actBack"), 1);
    EXPECT_EQ(triggered("actForward"), 1);
}

TEST_F(Input, WithoutGesturesTheRightButtonIsThePagesAtOnce)
{
    open(1, "EnableBFGestures=no\r\n");
    ScriptedEngine* e = engine();
    e->back = {"earlier"};
    e->emitCommandState(2, true);
    Received received(e);
    QTest::mousePress(e, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(received.events, QStringList{"press right"});
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(e, Qt::RightButton, {}, QPoint(5, 5));
    settle();
    EXPECT_TRUE(e->calls("go").isEmpty());
    EXPECT_EQ(received.events.size(), 4);
}

TEST_F(Input, ExtraMouseButtonsGoBackAndForwardAnywhere)
{
    open();
    countTriggers();
    ScriptedEngine* e = engineWithHistory();
    Received received(e);
    QTest::mouseClick(e, Qt::BackButton, {}, QPoint(5, 5));
    QTest::mouseClick(window->tbtStatus()->fpStatusText, Qt::ForwardButton);
    settle();
    EXPECT_EQ(e->calls("go"), (QStringList{"goBack", "goForward"}));
    EXPECT_TRUE(received.events.isEmpty());
}

TEST_F(Input, LeftClicksMarkUserActionsInThePageAndEndAddressTyping)
{
    open(2);
    UserActivity& activity = window->userActivity();
    // Typing ends with its timer: the next typing has its full time again.
    auto* typingTimer = window->findChild<QTimer*>("TATimer");
    ASSERT_TRUE(typingTimer);
    TfrmPage* front = active();
    const struct {
        const char* where;
        QWidget* target;
        bool marks;
        bool endsTyping;
    } cases[] = {
        {"the active page", front->WB(), true, true},
        {"the page window's frame", front, false, true},
        {"the status bar", window->tbtStatus()->fpStatusText, false, true},
        {"the address box", addressBox(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        activity.ClearUserAction();
        window->setAddressTyping();
        QTest::mouseClick(c.target, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(activity.userClick(), c.marks);
        EXPECT_EQ(window->addressTyping(), !c.endsTyping);
        EXPECT_EQ(typingTimer->isActive(), !c.endsTyping);
    }
}

TEST_F(Input, TheWheelBringsTheFocusToTheActivePageExceptOverTheTopBars)
{
    open();
    ScriptedEngine* e = engine();
    auto spin = [](QWidget* w) {
        QWheelEvent wheel(QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
    };
    e->log.clear();
    spin(addressBox());
    EXPECT_TRUE(e->calls("activateDocument").isEmpty());
    spin(window->tbtStatus()->fpStatusText);
    EXPECT_EQ(e->calls("activateDocument").size(), 1);
}
