// A started main window with scripted pages, for the tests of the application-wide input, and
// a record of the events that reach a widget after the input hook.
#pragma once

#include "support/MainWindowFixture.h"
#include "support/PageWaits.h"

#include "app/CommandTable.h"
#include "finding/AddressBar.h"
#include "pages/TfrmPage.h"

#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>


// What reaches a widget, after the hook has had its say.
class Received : public QObject {
public:
    explicit Received(QWidget* w) { w->installEventFilter(this); }
    QStringList events;
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress: {
            // The presses of the modifier keys themselves do not count.
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta)
                break;
            events << "key:" + QKeySequence(static_cast<QKeyEvent*>(e)->keyCombination()).toString();
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(e);
            const char* button = m->button() == Qt::LeftButton    ? "left"
                               : m->button() == Qt::RightButton   ? "right"
                               : m->button() == Qt::MiddleButton  ? "middle"
                                                                   : "other";
            events << QStringLiteral("%1 %2").arg(e->type() == QEvent::MouseButtonPress ? "press" : "release", button);
            break;
        }
        default:
            break;
        }
        return false;
    }
};

class Input : public MainWindowFixture {
protected:
    // A started, active main window with `pages` pages; the last one opened is in front.
    void open(int pages = 1, const QByteArray& settings = {})
    {
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n" + settings + "\r\n");
        start();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->pages().setModifierSource([] { return Qt::NoModifier; });
        for (int i = 0; i < pages; ++i)
            window->pages().OpenText(QStringLiteral("http://127.0.0.1/%1.html").arg(i + 1));
        QTest::qWait(0);
    }
    TfrmPage* active() const { return window->pages().activePage(); }
    ScriptedEngine* engine() const { return engineOf(active()); }
    // The active page's engine, with a page to go back to and one to go forward to.
    ScriptedEngine* engineWithHistory() const
    {
        ScriptedEngine* e = engine();
        e->back = {"earlier"};
        e->forward = {"later"};
        e->emitCommandState(2, true);
        e->emitCommandState(1, true);
        return e;
    }
    // The focus inside the active page.
    ScriptedEngine* focusPage()
    {
        ScriptedEngine* e = engine();
        e->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), e);
        return e;
    }
    QLineEdit* addressBox() const { return window->tbtAddressBar()->cbAddress->lineEdit(); }
    bool focusInAddressBox() const
    {
        QWidget* f = QApplication::focusWidget();
        return f && (f == addressBox() || f == window->tbtAddressBar()->cbAddress);
    }
    // Lets the commands the hook started run.
    static void settle() { QTest::qWait(0); }

    int triggered(const char* command)
    {
        QAction* a = window->commands()[command];
        return a ? counts.value(a, 0) : -1;
    }
    void countTriggers()
    {
        for (QAction* a : window->commands().actions())
            QObject::connect(a, &QAction::triggered, window.get(), [this, a] { ++counts[a]; });
    }
    QHash<QAction*, int> counts;
};
