// The application-wide input: the keys' decisions as a table, then keys, mouse buttons, the
// wheel and the focus guard in the main window with scripted engines.
#include "support/MainWindowFixture.h"
#include "support/PageWaits.h"

#include "app/CommandTable.h"
#include "finding/AddressBar.h"
#include "mainwindow/InputHook.h"
#include "mainwindow/StatusBar.h"
#include "pages/TfrmPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Builds the expected action for a key that runs a named command. Only the kind, the command and
// the mark are set; the edit field keeps its default.
KeyAction run(const char* command, bool mark = false)
{
    KeyAction a;
    a.kind = KeyAction::Kind::Command;
    a.command = command;
    a.markUserAction = mark;
    return a;
}
// For actions that carry neither a command name nor an edit command. Pass mark as true for keys
// that must also count as a user action, as the Enter rows do.
KeyAction kind(KeyAction::Kind k, bool mark = false)
{
    KeyAction a;
    a.kind = k;
    a.markUserAction = mark;
    return a;
}
// Goes through kind() with mark left false, so the text rows expect an edit command and no user
// action.
KeyAction edit(Engine::EditCommand e)
{
    KeyAction a = kind(KeyAction::Kind::EditText);
    a.edit = e;
    return a;
}
// A default KeyAction stands for a key the hook leaves alone. All "pass" rows depend on that
// default, so a new default kind in KeyAction would change what they mean.
const KeyAction kPass;
const KeyAction kEngine = kind(KeyAction::Kind::Engine);

// Text for the failure message of the table below. The enums are printed as plain integers, so
// look a number up in the declaration of Kind or EditCommand. The word "marks" appears only when
// the flag is set.
std::string describe(const KeyAction& a)
{
    return "kind " + std::to_string(int(a.kind)) + " command '" + a.command + "' edit " + std::to_string(int(a.edit))
        + (a.markUserAction ? " marks" : "");
}

}  // namespace

// DecideKey gets nothing but values here: key, modifiers and a KeyPlace. No window or real focus
// is involved, so a failing row points at the rule itself and not at event delivery.
TEST(InputKeys, DecisionsFollowTheKeyAndWhereTheFocusIs)
{
    using M = Qt::KeyboardModifier;
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers ctrl = M::ControlModifier, shift = M::ShiftModifier, alt = M::AltModifier;
    KeyPlace page;  // the focus in the active page
    // The three flags go together: focus in the engine of the active page means that pages exist
    // and that the focus is within that page's window.
    page.pages = page.inActivePage = page.inActivePageWindow = true;
    page.addressBarVisible = true;
    // Copied after the page flags are set, so it differs from page in inActivePage alone. The
    // Ctrl+C row with this place shows that text keys are left alone on the whole page window, not
    // just in the engine.
    KeyPlace frame = page;  // on the active page window, outside its engine
    frame.inActivePage = false;
    KeyPlace box;  // the address box, pages open
    box.pages = true;
    box.addressBarVisible = true;
    // Depends on KeyPlace starting with its flags off. The F6 and Alt+D rows without the address
    // bar use it to expect a pass.
    KeyPlace empty;  // no page, the address bar hidden
    // One flag away from box, so the two Enter rows isolate it: pass in the address box,
    // HistorySearch here.
    KeyPlace history = box;
    history.historySearchBox = true;
    KeyPlace bars = box;
    bars.searchBarVisible = true;

    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        KeyPlace place;
        KeyAction action;
    } cases[] = {
        // Ctrl+Tab before all else; the engine keys stay with the page.
        {"Ctrl+Tab in a page", Qt::Key_Tab, ctrl, page, run("actNextPage")},
        {"Ctrl+Shift+Tab in a page", Qt::Key_Backtab, ctrl | shift, page, run("actPreviousPage")},
        {"Ctrl+Tab elsewhere", Qt::Key_Tab, ctrl, box, run("actNextPage")},
        {"Tab in a page", Qt::Key_Tab, none, page, kEngine},
        {"Shift+Tab in a page", Qt::Key_Backtab, shift, page, kEngine},
        {"Backspace in a page", Qt::Key_Backspace, none, page, kEngine},
        {"Enter in a page", Qt::Key_Return, none, page, kind(KeyAction::Kind::Engine, true)},
        {"keypad Enter in a page", Qt::Key_Enter, M::KeypadModifier, page, kind(KeyAction::Kind::Engine, true)},
        {"Ctrl+Enter in a page", Qt::Key_Return, ctrl, page, kind(KeyAction::Kind::Engine, true)},
        {"Ctrl+Left in a page", Qt::Key_Left, ctrl, page, kEngine},
        {"Delete in a page", Qt::Key_Delete, none, page, kEngine},
        {"keypad Delete in a page", Qt::Key_Delete, M::KeypadModifier, page, kPass},
        {"keypad Left in a page", Qt::Key_Left, M::KeypadModifier, page, kPass},
        {"Backspace in the address box", Qt::Key_Backspace, none, box, kPass},
        {"Enter in the address box", Qt::Key_Return, none, box, kPass},
        {"Enter in the history search box", Qt::Key_Return, none, history, kind(KeyAction::Kind::HistorySearch)},
        // Ctrl keys.
        {"Ctrl+A in a page", Qt::Key_A, ctrl, page, kPass},
        {"Ctrl+C on the page window", Qt::Key_C, ctrl, frame, kPass},
        {"Ctrl+A in the address box", Qt::Key_A, ctrl, box, edit(Engine::EditCommand::SelectAll)},
        {"Ctrl+X in the address box", Qt::Key_X, ctrl, box, edit(Engine::EditCommand::Cut)},
        {"Ctrl+C without pages", Qt::Key_C, ctrl, empty, edit(Engine::EditCommand::Copy)},
        {"Ctrl+V in the address box", Qt::Key_V, ctrl, box, edit(Engine::EditCommand::Paste)},
        {"Ctrl+N in a page", Qt::Key_N, ctrl, page, run("actNew")},
        {"Ctrl+Shift+N", Qt::Key_N, ctrl | shift, box, run("actNew")},
        {"Ctrl+O", Qt::Key_O, ctrl, page, run("actOpen")},
        {"Ctrl+L", Qt::Key_L, ctrl, page, run("actOpenLink")},
        {"Ctrl+S", Qt::Key_S, ctrl, page, run("actSave")},
        {"Ctrl+P", Qt::Key_P, ctrl, page, run("actPrintDlg")},
        {"Ctrl+F", Qt::Key_F, ctrl, page, run("actFind")},
        {"Ctrl+D", Qt::Key_D, ctrl, page, run("actAddFavorites")},
        {"Ctrl+R", Qt::Key_R, ctrl, page, run("actRefresh")},
        {"Ctrl+Shift+R", Qt::Key_R, ctrl | shift, page, run("actRefreshAll")},
        {"Ctrl+W", Qt::Key_W, ctrl, page, run("actClose")},
        {"Ctrl+F4", Qt::Key_F4, ctrl, page, run("actClose")},
        {"Ctrl+Shift+W", Qt::Key_W, ctrl | shift, page, run("actCloseAll")},
        {"Ctrl+Up", Qt::Key_Up, ctrl, page, run("actPreviousPage")},
        {"Ctrl+Down", Qt::Key_Down, ctrl, page, run("actNextPage")},
        {"Ctrl+Q", Qt::Key_Q, ctrl, page, kPass},
        // AltGr: the character is typed.
        {"AltGr as Ctrl+Alt+L", Qt::Key_L, ctrl | alt, box, kPass},
        {"AltGr as Ctrl+Alt+N in a page", Qt::Key_N, ctrl | alt, page, kPass},
        {"AltGr as its own modifier with Ctrl", Qt::Key_S, ctrl | M::GroupSwitchModifier, box, kPass},
        // Keys without Ctrl.
        {"Esc in a page", Qt::Key_Escape, none, page, run("actStop")},
        {"Shift+Esc", Qt::Key_Escape, shift, box, run("actStopAll")},
        {"F5 in a page", Qt::Key_F5, none, page, run("actRefresh")},
        {"Shift+F5", Qt::Key_F5, shift, page, run("actRefreshAll")},
        {"F7", Qt::Key_F7, none, page, run("actPreviousPage")},
        {"F8", Qt::Key_F8, none, page, run("actNextPage")},
        {"F3", Qt::Key_F3, none, page, run("actFindKeyword")},
        {"F1", Qt::Key_F1, none, empty, run("actHelp")},
        {"F11", Qt::Key_F11, none, page, run("actFullScreen")},
        {"F12", Qt::Key_F12, none, page, run("actFullDesktop")},
        {"F6 with the address bar", Qt::Key_F6, none, page, kind(KeyAction::Kind::FocusAddress)},
        {"F6 without the address bar", Qt::Key_F6, none, empty, kPass},
        {"a letter in a page", Qt::Key_Q, none, page, kPass},
        // Alt keys.
        {"Alt+Left in a page", Qt::Key_Left, alt, page, run("actBack")},
        {"Alt+Right", Qt::Key_Right, alt, box, run("actForward")},
        {"Alt+Home", Qt::Key_Home, alt, page, run("actHome")},
        {"Alt+D", Qt::Key_D, alt, page, kind(KeyAction::Kind::FocusAddress)},
        {"Alt+D without the address bar", Qt::Key_D, alt, empty, kPass},
        {"Alt+S with the search bar", Qt::Key_S, alt, bars, kind(KeyAction::Kind::FocusSearch)},
        {"Alt+S without it", Qt::Key_S, alt, box, kPass},
        {"Alt+F for the menu bar", Qt::Key_F, alt, page, kPass},
        {"Alt+F5 is no F5", Qt::Key_F5, alt, page, kPass},
        // The browser keys of a multimedia keyboard.
        {"Back key", Qt::Key_Back, none, page, run("actBack")},
        {"Forward key", Qt::Key_Forward, none, empty, run("actForward")},
        {"Refresh key", Qt::Key_Refresh, none, page, run("actRefresh")},
        {"Stop key", Qt::Key_Stop, none, page, run("actStop")},
        {"Search key", Qt::Key_Search, none, page, run("actSearchBand")},
        {"Favorites key", Qt::Key_Favorites, none, page, run("actFavoritesBand")},
        {"Home page key", Qt::Key_HomePage, none, page, run("actHome")},
    };
    // A failed EXPECT does not stop the loop, so one run reports each wrong row.
    for (const auto& c : cases) {
        const KeyAction got = DecideKey(c.key, c.modifiers, c.place);
        // Compared with == inside EXPECT_TRUE so that describe() supplies the text; EXPECT_EQ
        // would need a printer for KeyAction to be readable.
        EXPECT_TRUE(got == c.action) << c.name << ": got " << describe(got) << ", want " << describe(c.action);
    }
}

// ---------------------------------------------------------------------------------------------

// What reaches a widget, after the hook has had its say.
class Received : public QObject {
public:
    // Qt runs filters installed on the application before those on a widget, so an event swallowed
    // at application level is not recorded here. The filter goes away with this object, which may
    // therefore live on a test's stack.
    explicit Received(QWidget* w) { w->installEventFilter(this); }
    QStringList events;
    // Only records, in order of arrival. It returns false in all cases, so the widget still
    // handles the event as usual.
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress: {
            // The presses of the modifier keys themselves do not count.
            const int key = static_cast<QKeyEvent*>(e)->key();
            // QTest presses the modifier keys one by one before the key itself. Without this check
            // Ctrl+A would add an entry for Control as well.
            if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta)
                break;
            // The portable key names are what the tests compare with: Ctrl and the left arrow give
            // "key:Ctrl+Left", Delete gives "key:Del".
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
            // Gives entries such as "press left" or "release right". Moves and double clicks have
            // event types of their own and leave no entry.
            events << QStringLiteral("%1 %2").arg(e->type() == QEvent::MouseButtonPress ? "press" : "release", button);
            break;
        }
        default:
            break;
        }
        return false;
    }
};

// Tests call open() first: the helpers below use the window and its active page without checking
// for them.
class Input : public MainWindowFixture {
protected:
    // A started, active main window with `pages` pages; the last one opened is in front.
    void open(int pages = 1, const QByteArray& settings = {})
    {
        // The extra settings land inside the same section, so a caller ends its own line, as in
        // "OpenMax=no\r\n". The file has to be written before start(). With the home page off, the
        // page count is the number opened by the loop below.
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n" + settings + "\r\n");
        start();
        window->activateWindow();
        // QApplication::focusWidget() needs an active window, and many checks here read it. A
        // failed ASSERT leaves open() only; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // A fixed answer, so that a key held down on the machine running the tests cannot
        // influence how the pages open.
        window->pages().setModifierSource([] { return Qt::NoModifier; });
        for (int i = 0; i < pages; ++i)
            window->pages().OpenText(QStringLiteral("http://127.0.0.1/%1.html").arg(i + 1));
        QTest::qWait(0);
    }
    TfrmPage* active() const { return window->pages().activePage(); }
    // Looked up anew on each call, so it follows the page in front. Keep the pointer if a test has
    // to reach the same engine after switching pages.
    ScriptedEngine* engine() const { return engineOf(active()); }
    // The focus inside the active page.
    ScriptedEngine* focusPage()
    {
        ScriptedEngine* e = engine();
        // The mouse reason matters: the focus guard turns back a page behind that takes the focus
        // with another reason, but lets the user's own click through.
        e->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), e);
        return e;
    }
    QLineEdit* addressBox() const { return window->tbtAddressBar()->cbAddress->lineEdit(); }
    // Qt may report the focus on the combo box or on the line edit inside it, so both count. There
    // may also be no focus widget at all.
    bool focusInAddressBox() const
    {
        QWidget* f = QApplication::focusWidget();
        return f && (f == addressBox() || f == window->tbtAddressBar()->cbAddress);
    }
    // Lets the commands the hook started run.
    static void settle() { QTest::qWait(0); }

    // An unknown command name gives -1, so a misspelt name fails a check for 0 as well as one for
    // 1. A known command that has not fired gives 0.
    int triggered(const char* command)
    {
        QAction* a = window->commands()[command];
        return a ? counts.value(a, 0) : -1;
    }
    // Counts from this call on, so tests call it after open(). Call it once per test: a second
    // call would connect again and count each trigger twice.
    void countTriggers()
    {
        for (QAction* a : window->commands().actions())
            QObject::connect(a, &QAction::triggered, window.get(), [this, a] { ++counts[a]; });
    }
    QHash<QAction*, int> counts;
};

// The name becomes part of the generated test's name, where GoogleTest accepts letters, digits and
// underscores, hence "CtrlN" and not "Ctrl+N".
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
    // Two pages, so that the next and previous page commands have somewhere to go and Ctrl+W
    // leaves one open.
    open(2);
    countTriggers();
    ScriptedEngine* e = focusPage();
    // Gives the page an earlier entry and reports a command state before the key is sent, for the
    // Alt+Left row: a disabled QAction would emit no triggered().
    e->back = {"earlier"};
    e->emitCommandState(2, true);
    Received received(e);

    QTest::keyClick(e, Qt::Key(c.key), c.modifiers);
    settle();

    // From here on only the counter and the recorder are read, not the engine, because in the
    // Ctrl+W row the page has been told to close.
    EXPECT_EQ(triggered(c.command), 1);
    EXPECT_TRUE(received.events.isEmpty()) << received.events.join(", ").toStdString();
}

// Each entry becomes its own test, the first being
// Hook/KeysInAPage.RunTheirCommandOnceAndStopThere/CtrlN. Backtab is used because that is the key
// Qt reports for Shift+Tab.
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

// The parameterised test above counts triggers; this one checks the effects on the engine and the
// pages.
TEST_F(Input, KeysInAPageDoWhatTheirCommandsDo)
{
    open(2);
    TfrmPage* second = active();
    ScriptedEngine* e = focusPage();
    e->location = "http://127.0.0.1/2.html";
    QTest::keyClick(e, Qt::Key_F5);
    QTest::keyClick(e, Qt::Key_Escape);
    settle();
    // The whole list is compared, so a second refresh from the same key press would fail too.
    EXPECT_EQ(e->calls("refresh"), QStringList{"refresh"});
    EXPECT_EQ(e->calls("stop"), QStringList{"stop"});

    QTest::keyClick(e, Qt::Key_Tab, Qt::ControlModifier);
    settle();
    EXPECT_NE(active(), second);
    // Sent to the engine now in front, not to e, whose page went behind with Ctrl+Tab.
    QTest::keyClick(active()->WB(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    EXPECT_EQ(active(), second);

    focusPage();
    QTest::keyClick(e, Qt::Key_N, Qt::ControlModifier);
    settle();
    EXPECT_EQ(window->pages().pageCount(), 3);
    // focusPage() now returns the engine of the page Ctrl+N has just opened, so that page is the
    // one closed and the count goes from 3 back to 2.
    QTest::keyClick(focusPage(), Qt::Key_W, Qt::ControlModifier);
    // Closing may take more than one turn of the event loop, so the count is polled until it drops
    // or the wait times out.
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
        // A QAction's shortcut is live only once the action has been added to a widget; being a
        // child of the window is not enough.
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
    // Both checks are needed: no shortcut fired, and each key arrived in the page exactly once and
    // in order.
    EXPECT_EQ(received.events, (QStringList{"key:Backspace", "key:Return", "key:Tab", "key:Ctrl+Left", "key:Del"}));
    // Three more keys came after Return, so this also shows that they do not clear the mark.
    EXPECT_TRUE(window->inputHook().userClick());  // Enter counts as a user action
}

TEST_F(Input, TextKeysEditTheFocusedBoxAndAltGrStillTypes)
{
    open();
    QLineEdit* box = addressBox();
    box->setFocus(Qt::MouseFocusReason);
    box->setText("http://127.0.0.1/1.html");
    // Nothing is selected before the key, so the selection checked below can only come from
    // Ctrl+A.
    box->deselect();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    settle();
    EXPECT_EQ(box->selectedText(), "http://127.0.0.1/1.html");

    // AltGr+L types the Polish letter and opens no link dialog; AltGr+N opens no page.
    countTriggers();
    box->setText("");
    // sendKeyEvent lets the test state the character the key produces, which keyClick would derive
    // from the key code. Windows reports AltGr as Ctrl+Alt, hence the modifiers.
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
    // The first pair fixes the element type of the list. Its modifiers are spelled out as
    // KeyboardModifiers so that the plain AltModifier of the second pair converts to it.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F6, Qt::KeyboardModifiers()}, {Qt::Key_D, Qt::AltModifier}}) {
        // The focus goes back to the page each time. Otherwise Alt+D would pass merely because F6
        // had left the focus in the box.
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
    // With the bar hidden the key is passed on, so the page gets it as it would any other key.
    EXPECT_EQ(received.events, QStringList{"key:F6"});
}

// ---------------------------------------------------------------------------------------------
// Mouse

TEST_F(Input, RockerGesturesGoBackAndForwardAndThePageSeesNoneOfThem)
{
    // Both directions need history and a reported command state, set up below, before the gestures
    // can lead to goBack and goForward.
    open();
    countTriggers();
    ScriptedEngine* e = engine();
    e->back = {"earlier"};
    e->forward = {"later"};
    e->emitCommandState(2, true);
    e->emitCommandState(1, true);
    Received received(e);
    const QPoint at(20, 20);

    // Right held, left click: back.
    QTest::mousePress(e, Qt::RightButton, {}, at);
    // The left click falls between the press and the release of the right button. Neither it nor
    // the right button's own events may reach the page.
    QTest::mouseClick(e, Qt::LeftButton, {}, at);
    QTest::mouseRelease(e, Qt::RightButton, {}, at);
    settle();
    EXPECT_EQ(e->calls("go"), QStringList{"goBack"});

    // Left held, right click: forward.
    QTest::mousePress(e, Qt::LeftButton, {}, at);
    // The left press has already gone to the page when the right button turns it into a gesture.
    // Its release must follow, or the page would believe the button is still held.
    QTest::mouseClick(e, Qt::RightButton, {}, at);
    QTest::mouseRelease(e, Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(e->calls("go"), (QStringList{"goBack", "goForward"}));
    EXPECT_FALSE(window->inputHook().gestureFlag());
    // The forward gesture's left button was the page's own.
    EXPECT_EQ(received.events, (QStringList{"press left", "release left"}));

    // An ordinary right click afterwards reaches the page whole, press first.
    received.events.clear();
    // With gestures on, a right press may still become a gesture, so it cannot be handed over at
    // once. Both events must have arrived by the time mouseClick returns, since there is no
    // settle() before the check.
    QTest::mouseClick(e, Qt::RightButton, {}, at);
    EXPECT_EQ(received.events, (QStringList{"press right", "release right"}));
    // Still one each, from the two gestures above: the ordinary right click ran neither command.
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
    // Checked while the button is still down, which is the difference from the gesture test:
    // nothing holds the press back.
    EXPECT_EQ(received.events, QStringList{"press right"});
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(e, Qt::RightButton, {}, QPoint(5, 5));
    settle();
    EXPECT_TRUE(e->calls("go").isEmpty());
    // Right press, left press, left release, right release: the sequence that would be a gesture
    // arrives complete.
    EXPECT_EQ(received.events.size(), 4);
}

TEST_F(Input, ExtraMouseButtonsGoBackAndForwardAnywhere)
{
    open();
    countTriggers();
    ScriptedEngine* e = engine();
    e->back = {"earlier"};
    e->forward = {"later"};
    e->emitCommandState(2, true);
    e->emitCommandState(1, true);
    Received received(e);
    QTest::mouseClick(e, Qt::BackButton, {}, QPoint(5, 5));
    // The status bar is outside any page, yet the click still moves the active page forward.
    QTest::mouseClick(window->tbtStatus()->fpStatusText, Qt::ForwardButton);
    settle();
    EXPECT_EQ(e->calls("go"), (QStringList{"goBack", "goForward"}));
    EXPECT_TRUE(received.events.isEmpty());
}

TEST_F(Input, LeftClicksMarkUserActionsInThePageAndEndAddressTyping)
{
    open(2);
    InputHook& hook = window->inputHook();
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
        // Both states outlast a click, so each row sets them afresh. Without this the mark from
        // the first row would still be set in the second.
        hook.ClearUserAction();
        window->setAddressTyping();
        QTest::mouseClick(c.target, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(hook.userClick(), c.marks);
        // For the address box endsTyping is false, so typing must still be on after the click; for
        // the other three targets it must be off.
        EXPECT_EQ(window->addressTyping(), !c.endsTyping);
    }
}

TEST_F(Input, TheWheelBringsTheFocusToTheActivePageExceptOverTheTopBars)
{
    open();
    ScriptedEngine* e = engine();
    auto spin = [](QWidget* w) {
        // An angle delta of -120 is one wheel notch towards the user. The global position is
        // worked out from the widget, so it agrees with the local one.
        QWheelEvent wheel(QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
    };
    // Opening the page may already have activated the document, so the log starts empty.
    e->log.clear();
    spin(addressBox());
    EXPECT_TRUE(e->calls("activateDocument").isEmpty());
    spin(window->tbtStatus()->fpStatusText);
    EXPECT_EQ(e->calls("activateDocument").size(), 1);
}

// ---------------------------------------------------------------------------------------------
// Focus guard

TEST_F(Input, APageBehindCannotTakeTheFocusFromThePageInFront)
{
    open(2, "OpenMax=no\r\n");
    InputHook& hook = window->inputHook();
    ASSERT_TRUE(hook.focusCallbackInstalled());
    // Index 0 is the page in front, so with two pages index 1 is the one behind.
    TfrmPage* behind = window->pages().pagesInZOrder().at(1);
    ScriptedEngine* front = focusPage();

    // Qt::OtherFocusReason is what a plain setFocus() call carries, so this is a page taking the
    // focus by itself.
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
    box->setCursorPosition(3);
    // Set by hand, because setText() does not count as typing in a QLineEdit.
    window->setAddressTyping();

    // This is the engine of the page in front. While an address is being typed even that page is
    // refused, not just one behind.
    engine()->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(focusInAddressBox());
    EXPECT_EQ(box->cursorPosition(), int(box->text().size()));

    // A selection the user made stays.
    box->setSelection(0, 4);
    engine()->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(focusInAddressBox());
    // Moving the cursor to the end, as in the first half, would have dropped this selection.
    EXPECT_EQ(box->selectedText(), "http");
}

TEST_F(Input, TheGuardGivesUpAfterThirtyOneTurnsUntilItsTimerResets)
{
    open(2, "OpenMax=no\r\n");
    auto* tmrFocus = window->findChild<QTimer*>("TmrFocus");
    ASSERT_TRUE(tmrFocus);
    // Stopped first, so that finding it active after the loop proves that the guard started it.
    tmrFocus->stop();
    TfrmPage* front = active();
    TfrmPage* behind = window->pages().pagesInZOrder().at(1);
    focusPage();

    int turned = 0;
    // 40 is only an upper limit, above the expected 31, so a guard that never gives up fails the
    // check instead of hanging the test. The loop processes no events, so the timer cannot run out
    // halfway.
    for (int i = 0; i < 40; ++i) {
        behind->WB()->setFocus(Qt::OtherFocusReason);
        // Tries 0 to 30 are turned back, which makes 31. Try 31 gets through and ends the loop
        // before it is counted.
        if (QApplication::focusWidget() != front->WB())
            break;
        ++turned;
    }
    EXPECT_EQ(turned, 31);
    EXPECT_TRUE(tmrFocus->isActive());

    // Once the timer has reset the count, the guard works again.
    front->bringToFront();
    // The page behind got the focus in the end, so the front page is raised first; focusPage()
    // acts on whichever page is active.
    focusPage();
    tmrFocus->setInterval(1);
    tmrFocus->start();
    // The timer stops itself when it fires, so an inactive timer means that the count has been
    // reset.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tmrFocus->isActive(); }));
    behind->WB()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), front->WB());
}
