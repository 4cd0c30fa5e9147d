// The focus guard in the main window with scripted engines.
#include "mainwindow/InputFixture.h"

#include "mainwindow/FocusGuard.h"
#include "mainwindow/InputHook.h"

#include <QTimer>

// Moves the focus between two scripted pages and the address box and checks where it ends up. The
// focus reason decides: a move with OtherFocusReason is turned back, while one with
// MouseFocusReason goes through. The guard counts its turns, and the last test uses that count up
// and then lets TmrFocus clear it.
TEST_F(Input, APageBehindCannotTakeTheFocusFromThePageInFront)
{
    open(2, "OpenMax=no\r\n");
    ASSERT_TRUE(window->inputHook().focusGuard().focusCallbackInstalled());
    TfrmPage* behind = window->pages().pagesInZOrder().at(1);
    ScriptedEngine* front = focusPage();

    behind->WB()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), front);

    // The user may go there.
    behind->WB()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), behind->WB());
}

TEST_F(Input, WhileAnAddressIsTypedNoPageTakesTheFocus)
{
    open(2, "OpenMax=no\r\n");
    QLineEdit* box = addressBox();
    box->setFocus(Qt::MouseFocusReason);
    box->setText("http://typed");
    // The cursor starts away from the end, so finding it there later shows that the guard placed
    // it.
    box->setCursorPosition(3);
    window->setAddressTyping();

    engine()->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(focusInAddressBox());
    EXPECT_EQ(box->cursorPosition(), int(box->text().size()));

    // A selection the user made stays.
    box->setSelection(0, 4);
    engine()->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(focusInAddressBox());
    EXPECT_EQ(box->selectedText(), "http");
}

TEST_F(Input, TheGuardGivesUpAfterThirtyOneTurnsUntilItsTimerResets)
{
    open(2, "OpenMax=no\r\n");
    auto* tmrFocus = window->findChild<QTimer*>("TmrFocus");
    ASSERT_TRUE(tmrFocus);
    // Stopped so that it cannot reset the count while the loop runs; the guard starts it again
    // itself.
    tmrFocus->stop();
    TfrmPage* front = active();
    TfrmPage* behind = window->pages().pagesInZOrder().at(1);
    focusPage();

    int turned = 0;
    // Forty tries leave room beyond the limit: 31 are turned back, and the 32nd keeps the focus
    // and ends the loop.
    for (int i = 0; i < 40; ++i) {
        behind->WB()->setFocus(Qt::OtherFocusReason);
        if (QApplication::focusWidget() != front->WB())
            break;
        ++turned;
    }
    EXPECT_EQ(turned, 31);
    EXPECT_TRUE(tmrFocus->isActive());

    // Once the timer has reset the count, the guard works again.
    front->bringToFront();
    focusPage();
    tmrFocus->setInterval(1);
    tmrFocus->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tmrFocus->isActive(); }));
    behind->WB()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), front->WB());
}
