// The application-wide keys with the focus inside a real engine's page, against pages of a
// local server.
#include "support/RealEngineWindowFixture.h"

#include "app/CommandTable.h"
#include "mainwindow/UserActivity.h"
#include "pages/TfrmPage.h"
#include "platform/EngineProfile.h"
#include "platform/WebEngineView.h"
#include "support/HttpFixture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// A page that records the keys it gets, with a form that opens its answer in a new window.
QString page(const QString& title)
{
    return QStringLiteral(
               "<!DOCTYPE html><html><head><title>%1</title></head><body>"
               "<form action='/answer.html' target='_blank'><input id='q' name='q'></form>"
               "<script>window.keys = []; addEventListener('keydown', e => keys.push(e.key), true);"
               "addEventListener('load', () => requestAnimationFrame(() => requestAnimationFrame(() =>"
               " { document.title = '%1 ready'; })));</script></body></html>")
        .arg(title);
}
}  // namespace

class EngineKeys : public RealEngineWindowFixture {
protected:
    void SetUp() override
    {
        RealEngineWindowFixture::SetUp();
        server.page("/a.html", page("A"));
        server.page("/b.html", page("B"));
        server.page("/answer.html", "<html><head><title>Answer</title></head><body>answer</body></html>");
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nDefaultNewPage=0\r\n\r\n");
    }

    void startWindow()
    {
        start();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        for (QAction* a : window->commands().actions())
            QObject::connect(a, &QAction::triggered, window.get(), [this, a] { ++triggered[a->objectName()]; });
    }
    static QWidget* surface(TfrmPage* p)
    {
        QWebEngineView* view = viewOf(p)->view();
        return view->focusProxy() ? view->focusProxy() : view;
    }
    static QVariant evaluate(TfrmPage* p, const QString& script)
    {
        QVariant result;
        bool done = false;
        viewOf(p)->page()->runJavaScript(script, [&](const QVariant& v) {
            result = v;
            done = true;
        });
        EXPECT_TRUE(spinUntil([&] { return done; })) << script.toStdString();
        return result;
    }
    // The keyboard focus inside the page, as after a click into it.
    void focusIn(TfrmPage* p)
    {
        p->bringToFront();
        surface(p)->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() == surface(p); }));
    }
    // The keys the page's script saw go down, without the modifier keys themselves.
    QStringList keysSeen(TfrmPage* p)
    {
        return evaluate(p, "keys.filter(k => !['Control', 'Shift', 'Alt', 'AltGraph', 'Meta'].includes(k))").toStringList();
    }
    void press(TfrmPage* p, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(surface(p), key, modifiers);
    }

    HttpFixture server;
    QHash<QString, int> triggered;
};

TEST_F(EngineKeys, TheWindowsKeysWorkWhileTheFocusIsInAPageAndThePageNeverSeesThem)
{
    startWindow();
    window->pages().OpenText(server.url("/a.html").toString());
    TfrmPage* first = window->pages().activePage();
    ASSERT_TRUE(spinForTitle(first, "A ready"));
    first->NavigatePage(server.url("/b.html").toString());
    ASSERT_TRUE(spinForTitle(first, "B ready"));
    ASSERT_TRUE(spinUntil([&] { return first->canGoBack(); }));

    focusIn(first);
    press(first, Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return triggered["actStop"] == 1; }));
    EXPECT_TRUE(keysSeen(first).isEmpty()) << keysSeen(first).join(' ').toStdString();

    press(first, Qt::Key_F5);
    ASSERT_TRUE(spinUntil([&] { return server.hits("/b.html") == 2; }));
    ASSERT_TRUE(spinForTitle(first, "B ready"));

    focusIn(first);
    press(first, Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(spinForTitle(first, "A ready"));
    EXPECT_EQ(triggered["actBack"], 1);

    focusIn(first);
    press(first, Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return window->pages().pageCount() == 2; }));
    EXPECT_EQ(triggered["actNew"], 1);
    TfrmPage* second = window->pages().activePage();
    ASSERT_NE(second, first);

    focusIn(first);
    press(first, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return window->pages().activePage() == second; }));
    focusIn(first);
    press(first, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(spinUntil([&] { return triggered["actPreviousPage"] == 1; }));
    EXPECT_EQ(window->pages().activePage(), second);

    EXPECT_TRUE(keysSeen(first).isEmpty()) << keysSeen(first).join(' ').toStdString();
    focusIn(first);
    press(first, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return window->pages().pageCount() == 1; }));
    EXPECT_EQ(window->pages().activePage(), second);
    EXPECT_EQ(triggered["actClose"], 1);
}

TEST_F(EngineKeys, ThePageKeepsItsTypingKeysAndAltGrCharacters)
{
    startWindow();
    window->pages().OpenText(server.url("/a.html").toString());
    TfrmPage* p = window->pages().activePage();
    ASSERT_TRUE(spinForTitle(p, "A ready"));
    focusIn(p);
    evaluate(p, "document.getElementById('q').focus()");
    // The engine takes keys a moment after it took the focus; the ones before go nowhere.
    ASSERT_TRUE(spinUntil([&] {
        QTest::keyClick(surface(p), Qt::Key_Z);
        return spinUntil([&] { return evaluate(p, "document.getElementById('q').value").toString().contains('z'); }, 100);
    }));
    // A probe key still on its way would land after the reset: one more key, and once it is
    // there, every key before it is too.
    QTest::keyClick(surface(p), Qt::Key_Period);
    ASSERT_TRUE(spinUntil([&] { return evaluate(p, "document.getElementById('q').value").toString().endsWith('.'); }));
    evaluate(p, "document.getElementById('q').value = ''; keys = []");

    // AltGr as the X keyboard sends it: its own modifier and the character.
    QTest::sendKeyEvent(QTest::Click, surface(p), Qt::Key(0x142), QString::fromUtf8("ł"), Qt::GroupSwitchModifier);
    QTest::keyClicks(surface(p), "ab");
    ASSERT_TRUE(spinUntil([&] { return evaluate(p, "document.getElementById('q').value").toString() == QString::fromUtf8("łab"); }));
    press(p, Qt::Key_Backspace);
    ASSERT_TRUE(spinUntil([&] { return evaluate(p, "document.getElementById('q').value").toString() == QString::fromUtf8("ła"); }));

    // AltGr as other keyboards send it, Ctrl with Alt: no command runs.
    QTest::sendKeyEvent(QTest::Click, surface(p), Qt::Key_N, QString::fromUtf8("ń"), Qt::ControlModifier | Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Click, surface(p), Qt::Key_W, QString::fromUtf8("ẃ"), Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(spinUntil([&] { return keysSeen(p).size() >= 6; })) << keysSeen(p).join(' ').toStdString();
    EXPECT_EQ(window->pages().pageCount(), 1);
    EXPECT_EQ(triggered["actNew"], 0);
    EXPECT_EQ(triggered["actClose"], 0);

    // Enter in the page is a user action: the form opens its answer in a new window.
    ASSERT_FALSE(window->userActivity().userClick());
    press(p, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return server.hits("/answer.html") == 1; }));
    ASSERT_TRUE(spinUntil([&] { return window->pages().pageCount() == 2; }));
}
