// The customize dialog and the button keys: every change written and applied at once, the keys
// read back at the next start, keys of an older form deleted, damaged values skipped.
#include "support/MainWindowFixture.h"

#include "app/CommandTable.h"
#include "finding/AddressBar.h"
#include "finding/SearchBar.h"
#include "mainwindow/ButtonChoices.h"
#include "mainwindow/TfrmCustomizeButtons.h"
#include "mainwindow/Toolbars.h"

#include <QComboBox>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

// Drives the customize dialog over a live main window and compares the dialog's lists, the bars
// and the settings keys after a change. startWith starts a window on a given settings file, open
// builds the dialog on that window's button choices, and settle lets the toolbars lay out before a
// position or visibility is read. The window is the dialog's Qt parent while a unique_ptr owns the
// dialog, so a test that restarts the window has to destroy the dialog first, or it would be
// deleted twice. The ordering function behind the keys is also checked by itself, without a
// window.
class CustomizeButtons : public MainWindowFixture {
public:
    static constexpr const char* kBase = "[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nMaximized=no\r\n";
    // The old window goes and the settings are closed before the file is replaced, so the new
    // window starts on the file just written. The keys may end without a line break, since one is
    // added; keys that already end with one just leave an empty line.
    void startWith(const QByteArray& keys)
    {
        window.reset();
        CloseSettings();
        writeSettingsFile(QByteArray(kBase) + keys + "\r\n");
        start();
    }
    // The lists are not yet filled when the constructor returns, so this waits up to five seconds
    // for ready(). On a timeout the test is marked failed, but the dialog is still returned and
    // the test goes on.
    std::unique_ptr<TfrmCustomizeButtons> open()
    {
        auto dialog = std::make_unique<TfrmCustomizeButtons>(window->buttonChoices(), window.get());
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->ready(); }, 5000));
        return dialog;
    }
    StandardButtons& bar() const { return *window->tbtButtons(); }
    // In the first order each button stands at the position of its own number, 0 to 24.
    QList<int> designOrder() const
    {
        QList<int> order;
        for (int i = 0; i < 25; ++i)
            order << i;
        return order;
    }
    // Lets the bars lay out their items: a toolbar shows and hides its buttons as it lays out.
    void settle() const
    {
        // One layout pass can post work for the next, so events and layouts are run in turn
        // several times instead of once.
        for (int i = 0; i < 3; ++i) {
            letPendingWorkRun();
            window->layout()->activate();
            for (QToolBar* b : window->findChildren<QToolBar*>())
                b->layout()->activate();
        }
    }
    // setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the user.
    // It is emitted by hand here, also when the index was already the current one.
    static void choose(QComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
};

TEST_F(CustomizeButtons, EveryChangeIsWrittenAndAppliedAtOnce)
{
    // A case has two halves: change works on the dialog, and check looks at the settings and the
    // bar while the dialog is still open, before any button closes it.
    struct Case {
        const char* name;
        std::function<void(TfrmCustomizeButtons&)> change;
        std::function<void(CustomizeButtons&)> check;
    };
    const Case cases[] = {
        {"unchecking Stop hides it",
         [](TfrmCustomizeButtons& d) { d.lvButtons->item(3)->setCheckState(Qt::Unchecked); },
         [](CustomizeButtons& t) {
             // ButtonV keys go by position, not by button number. The order is still the first one
             // here, so position 3 holds button 3.
             EXPECT_EQ(ReadSetting("ButtonV3"), "no");
             EXPECT_FALSE(t.bar().isShownByUser(3));
             EXPECT_TRUE(t.bar().isShownByUser(4));
         }},
        {"checking Proxy shows it",
         [](TfrmCustomizeButtons& d) { d.lvButtons->item(17)->setCheckState(Qt::Checked); },
         [](CustomizeButtons& t) {
             EXPECT_EQ(ReadSetting("ButtonV17"), "yes");
             EXPECT_TRUE(t.bar().isShownByUser(17));
         }},
        {"Move Up takes Home before Refresh",
         [](TfrmCustomizeButtons& d) {
             // The selection has to move along with the row: Home goes from row 5 to row 4 and
             // stays selected, so a second click would move it on.
             d.lvButtons->setCurrentRow(5);
             d.btnMoveUp->click();
             EXPECT_EQ(d.lvButtons->currentRow(), 4);
         },
         [](CustomizeButtons& t) {
             // The key's number is the position and its value the button standing there. With 4
             // and 5 swapped, positions 3, 4 and 5 hold 3, 5 and 4.
             EXPECT_EQ(ReadSetting("Button4"), "5");
             EXPECT_EQ(ReadSetting("Button5"), "4");
             EXPECT_EQ(t.bar().order().mid(3, 3), (QList<int>{3, 5, 4}));
             // The order changes at once, but the x positions follow only when the toolbar has
             // laid out its items.
             t.settle();
             EXPECT_LT(t.bar().button(5)->x(), t.bar().button(4)->x());
         }},
        {"Move Down takes Back after Forward",
         [](TfrmCustomizeButtons& d) {
             // Back leaves row 0 and Forward takes its place, so the order starts 1, 0, 2.
             d.lvButtons->setCurrentRow(0);
             d.btnMoveDown->click();
         },
         [](CustomizeButtons& t) { EXPECT_EQ(t.bar().order().mid(0, 3), (QList<int>{1, 0, 2})); }},
        {"large icons",
         [](TfrmCustomizeButtons& d) { choose(d.cbIconOptions, 0); },
         [](CustomizeButtons& t) {
             // The key stores the index of the box's entry; index 0 is the large size of 24
             // pixels.
             EXPECT_EQ(ReadSetting("BtnIcon"), "0");
             EXPECT_EQ(t.bar().button(3)->iconSize(), QSize(24, 24));
         }},
        {"text labels on every button",
         [](TfrmCustomizeButtons& d) { choose(d.cbTxtOptions, 0); },
         [](CustomizeButtons& t) {
             // Button 3 shows no text in the design, so its label proves that the option reaches
             // buttons that are otherwise without one.
             EXPECT_EQ(ReadSetting("BtnText"), "0");
             EXPECT_EQ(t.bar().button(3)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
         }},
        {"no text labels",
         [](TfrmCustomizeButtons& d) { choose(d.cbTxtOptions, 2); },
         [](CustomizeButtons& t) {
             EXPECT_EQ(ReadSetting("BtnText"), "2");
             EXPECT_EQ(t.bar().button(0)->toolButtonStyle(), Qt::ToolButtonIconOnly);
         }},
        {"Reset brings back the first order and visibility, not the options",
         [](TfrmCustomizeButtons& d) {
             // An option, a check mark and the order are all changed first, so that Reset has two
             // things to undo and one to leave alone.
             choose(d.cbIconOptions, 0);
             d.lvButtons->item(2)->setCheckState(Qt::Unchecked);
             d.lvButtons->setCurrentRow(7);
             d.btnMoveUp->click();
             d.btnReset->click();
             EXPECT_EQ(d.cbIconOptions->currentIndex(), 0);
         },
         [](CustomizeButtons& t) {
             EXPECT_EQ(t.bar().order(), t.designOrder());
             for (int i = 0; i < 25; ++i) {
                 EXPECT_EQ(ReadSetting(QString("Button%1").arg(i)), QString::number(i));
                 // Buttons 17 and 18 are the two that are hidden by design; Reset has to hide them
                 // again rather than show everything.
                 EXPECT_EQ(t.bar().isShownByUser(i), i != 17 && i != 18) << i;
             }
             EXPECT_EQ(ReadSetting("BtnIcon"), "0");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh window and settings file, so no change carries over into the next
        // one.
        startWith("");
        auto dialog = open();
        c.change(*dialog);
        // The version key has to be written with the change: button keys without it are taken for
        // an older form and deleted at the next start.
        EXPECT_EQ(ReadSetting("BtnsVersion"), "8.0");
        c.check(*this);
        // Cancel undoes nothing, and the next start shows the same buttons.
        dialog->btnCancel->click();
        // The dialog must be gone before window.reset(), because the window would otherwise delete
        // it as its child while the unique_ptr still holds it.
        dialog.reset();
        // The order, visibility and style are copied now, since the bar they come from is
        // destroyed with the window below.
        const QList<int> order = bar().order();
        QList<bool> shown;
        for (int i = 0; i < 25; ++i)
            shown << bar().isShownByUser(i);
        const auto style = bar().button(3)->toolButtonStyle();
        window->close();
        window.reset();
        // The settings are closed between the two windows and the file is not rewritten, so the
        // second start has just what the first run saved.
        CloseSettings();
        start();
        EXPECT_EQ(bar().order(), order);
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(bar().isShownByUser(i), shown.at(i)) << i;
        EXPECT_EQ(bar().button(3)->toolButtonStyle(), style);
    }
}

TEST_F(CustomizeButtons, MoveUpAndDownFollowTheSelection)
{
    startWith("");
    auto dialog = open();
    // Without a selected row there is nothing to move, so both buttons are off; the first row can
    // then go only down and the last only up.
    EXPECT_FALSE(dialog->btnMoveUp->isEnabled());
    EXPECT_FALSE(dialog->btnMoveDown->isEnabled());
    dialog->lvButtons->setCurrentRow(0);
    EXPECT_FALSE(dialog->btnMoveUp->isEnabled());
    EXPECT_TRUE(dialog->btnMoveDown->isEnabled());
    const int last = dialog->lvButtons->count() - 1;
    ASSERT_EQ(last, 24);
    dialog->lvButtons->setCurrentRow(last);
    EXPECT_TRUE(dialog->btnMoveUp->isEnabled());
    EXPECT_FALSE(dialog->btnMoveDown->isEnabled());
    // Moving the last row down does nothing.
    dialog->btnMoveDownClick();
    // The handler was called directly because click() does nothing on a disabled button. The
    // version key is still empty, so the handler itself stops at the last row without saving.
    EXPECT_EQ(ReadSetting("BtnsVersion"), "");
    EXPECT_EQ(bar().order(), designOrder());
    // The rows: captions, separators and the check marks of the bar.
    EXPECT_EQ(dialog->lvButtons->item(6)->text(), "--------");
    // Button 17 is unchecked here because the bar hides it by design, not because a key says so.
    EXPECT_EQ(dialog->lvButtons->item(12)->text(), "Size");
    EXPECT_EQ(dialog->lvButtons->item(17)->checkState(), Qt::Unchecked);
    EXPECT_EQ(dialog->lvButtons->item(16)->checkState(), Qt::Checked);
}

TEST_F(CustomizeButtons, TheOtherButtonsAndThePageWindowBar)
{
    startWith("");
    auto dialog = open();
    QListWidget* others = dialog->lvOthers;
    // Row 0 is Go and rows 5 to 15 are the page-window buttons. Keys and button numbers count from
    // 1, so row 5 belongs to OButton6 and row 9 to button 10.
    ASSERT_EQ(others->count(), 16);
    EXPECT_EQ(others->item(0)->text(), "Go");
    // Every row names its button, from the search bar's and the page-window commands' captions.
    for (int row = 0; row < 16; ++row)
        EXPECT_FALSE(others->item(row)->text().isEmpty()) << row;
    EXPECT_EQ(others->item(5)->text(), window->commands()["actPreviousPage"]->text().remove('&'));
    // Every page-window button unchecked: the bar goes; one checked: it comes back.
    for (int row = 5; row < 16; ++row)
        others->item(row)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(ReadSetting("OButton6"), "no");
    EXPECT_EQ(ReadSetting("OBtnsVersion"), "8.0");
    // The dock's own record and the widget's state are checked separately, as the bar has to be
    // gone in both.
    EXPECT_FALSE(window->tbdTop().barVisible(window->tbtMDIControl()));
    EXPECT_TRUE(window->tbtMDIControl()->isHidden());
    others->item(9)->setCheckState(Qt::Checked);
    // The bar shows its buttons only as it lays out, so isVisible() is not settled before this.
    settle();
    EXPECT_TRUE(window->tbtMDIControl()->isVisible());
    EXPECT_TRUE(window->tbtMDIControl()->button(10)->isVisible());
    EXPECT_FALSE(window->tbtMDIControl()->button(11)->isVisible());

    // Invert: Go and the search buttons go, the page-window buttons but one come.
    dialog->btnInvert->click();
    settle();
    EXPECT_FALSE(window->tbtAddressBar()->goButtonShown());
    for (int i = 0; i < SearchBar::kOptionalButtons; ++i)
        EXPECT_FALSE(window->tbtSearchBar()->optionalButtonShown(i)) << i;
    // Row 9 was the one page-window row still checked, so number 10 is the one that Invert takes
    // away while its neighbour 11 comes.
    EXPECT_FALSE(window->tbtMDIControl()->button(10)->isVisible());
    EXPECT_TRUE(window->tbtMDIControl()->button(11)->isVisible());
    dialog->btnSelectAll->click();
    // Select All writes a yes for each of the sixteen buttons, including those that were already
    // checked.
    for (int number = 1; number <= 16; ++number)
        EXPECT_EQ(ReadSetting(QString("OButton%1").arg(number)), "yes") << number;
    EXPECT_TRUE(window->tbtAddressBar()->goButtonShown());

    // Images only.
    choose(dialog->cbOTxtOptions, 1);
    EXPECT_EQ(ReadSetting("OBtnText"), "1");
    EXPECT_EQ(window->tbtAddressBar()->bGo->toolButtonStyle(), Qt::ToolButtonIconOnly);

    // The next start: the bar without page-window buttons stays away.
    for (int row = 5; row < 16; ++row)
        others->item(row)->setCheckState(Qt::Unchecked);
    dialog->btnOK->click();
    dialog.reset();
    window->close();
    window.reset();
    CloseSettings();
    start();
    EXPECT_TRUE(window->tbtMDIControl()->isHidden());
    EXPECT_EQ(window->tbtAddressBar()->bGo->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Select All had checked Go and the loop above began at row 5, so Go comes back while the
    // page-window bar does not.
    EXPECT_TRUE(window->tbtAddressBar()->goButtonShown());
}

TEST_F(CustomizeButtons, NothingIsSavedBeforeTheListsAreFilled)
{
    startWith("");
    // The dialog is built directly, not through open(), so nothing waits for ready() and the lists
    // are still empty. The save and reset handlers must then do nothing, or they would write keys
    // from lists that hold no rows.
    TfrmCustomizeButtons dialog(window->buttonChoices(), window.get());
    EXPECT_EQ(dialog.size(), QSize(395, 431));
    EXPECT_EQ(dialog.windowTitle(), "Customize Buttons");
    EXPECT_EQ(dialog.pcButtons->currentIndex(), 0);
    dialog.SaveButtons();
    dialog.SaveOtherButtons();
    dialog.btnResetClick();
    EXPECT_EQ(ReadSetting("BtnsVersion"), "");
    EXPECT_EQ(ReadSetting("OBtnsVersion"), "");
    EXPECT_FALSE(SettingExists("Button0"));
}

TEST_F(CustomizeButtons, TheOptionsComeFromTheirKeys)
{
    // No version key is given here. The dialog's boxes take the three options from their keys even
    // so, although the bar does not apply the options of an older form.
    startWith("BtnText=2\r\nBtnIcon=0\r\nOBtnText=1\r\n");
    auto dialog = open();
    EXPECT_EQ(dialog->cbTxtOptions->currentIndex(), 2);
    EXPECT_EQ(dialog->cbIconOptions->currentIndex(), 0);
    EXPECT_EQ(dialog->cbOTxtOptions->currentIndex(), 1);
}

TEST_F(CustomizeButtons, KeysOfAnOlderFormAreDeletedAndTheDesignStays)
{
    // The missing BtnsVersion is what makes these keys an older form. They are removed at the
    // start, before the dialog is ever opened.
    startWith("Button0=5\r\nButtonV0=no\r\nButton1=3\r\nButtonV1=no\r\nButtonV2=no\r\nBtnText=0\r\n"
              "OButton6=no\r\n");
    for (const char* key : {"Button0", "Button1", "ButtonV0", "ButtonV1", "ButtonV2"})
        EXPECT_FALSE(SettingExists(key)) << key;
    EXPECT_EQ(bar().order(), designOrder());
    EXPECT_TRUE(bar().isShownByUser(0));
    // BtnText=0 would put the text under the icon of both buttons; instead they keep their design,
    // text beside the icon for button 0 and no text for button 3.
    EXPECT_EQ(bar().button(0)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(bar().button(3)->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // The other buttons of an older form are not applied either.
    settle();
    EXPECT_TRUE(window->tbtMDIControl()->button(6)->isVisible());
}

TEST_F(CustomizeButtons, DamagedButtonKeysMoveNothing)
{
    // Positions 1, 2 and 3 name no existing button and are skipped. Button0=24 gives 24, 0, 1, 2,
    // 3 and so on; Button4=2 then moves button 2 from position 3 to 4, giving 24, 0, 1, 3, 2, 4.
    startWith("BtnsVersion=8.0\r\nButton0=24\r\nButtonV0=no\r\nButton1=abc\r\nButton2=99\r\nButton3=-7\r\n"
              "Button4=2\r\nButtonV4=maybe\r\nBtnIcon=7\r\n");
    QList<int> expected = designOrder();
    expected.move(24, 0);
    expected.move(expected.indexOf(2), 4);
    EXPECT_EQ(bar().order(), expected);
    // ButtonV0 and ButtonV4 act on whatever stands at those positions after the moves, so they
    // hide buttons 24 and 2, not 0 and 4. Button 1 stands at position 2, which has no ButtonV key,
    // and stays shown.
    EXPECT_FALSE(bar().isShownByUser(24));
    EXPECT_FALSE(bar().isShownByUser(2)) << "only the exact yes shows";
    EXPECT_TRUE(bar().isShownByUser(1));
    EXPECT_EQ(bar().button(3)->iconSize(), QSize(24, 24)) << "anything but 1 is large";
}

TEST(ButtonOrder, OrderAfterMoves)
{
    // moves[i] names the value to bring to position i, applied from left to right. A value not in
    // the order is skipped but still uses up its position, so {-1, 3} puts 3 at position 1. With
    // {1, 1} the value goes to the front and then back to position 1. A position past the end
    // means the last place, as in the seventh move of the last case.
    struct Case {
        QList<int> order;
        QList<int> moves;
        QList<int> result;
    };
    const Case cases[] = {
        {{0, 1, 2, 3}, {}, {0, 1, 2, 3}},
        {{0, 1, 2, 3}, {3, 2, 1, 0}, {3, 2, 1, 0}},
        {{0, 1, 2, 3}, {2}, {2, 0, 1, 3}},
        {{0, 1, 2, 3}, {-1, 3}, {0, 3, 1, 2}},
        {{0, 1, 2, 3}, {9, 3}, {0, 3, 1, 2}},
        {{0, 1, 2, 3}, {1, 1}, {0, 1, 2, 3}},
        {{0, 1, 2, 3}, {-1, -1, -1, -1, -1, -1, 0}, {1, 2, 3, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrderAfterMoves(c.order, c.moves), c.result) << c.moves.size();
}

TEST_F(CustomizeButtons, TheCommandOpensTheDialogOnTheWindow)
{
    startWith("");
    bool seen = false;
    // The modal dialog keeps trigger() from returning, so the check is queued beforehand and runs
    // inside the dialog's event loop. reject() then ends that loop; without it the test would
    // hang.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TfrmCustomizeButtons*>(QApplication::activeModalWidget());
        seen = dialog != nullptr;
        if (dialog) {
            EXPECT_EQ(dialog->parentWidget(), window.get());
            dialog->reject();
        }
    });
    // Triggering a disabled action does nothing, so the enabled state is brought up to date and
    // asserted first.
    window->commands().runUpdates();
    ASSERT_TRUE(window->commands()["actCustomizeBtn"]->isEnabled());
    window->commands()["actCustomizeBtn"]->trigger();
    EXPECT_TRUE(seen);
}

TEST_F(CustomizeButtons, TheAddressBoxFillsItsBarButNeverBelow200)
{
    startWith("Width=900\r\nHeight=560\r\n");
    AddressBar* address = window->tbtAddressBar();
    // This local settle hides the fixture's and activates just the window's layout, not those of
    // the single toolbars.
    auto settle = [&] {
        for (int i = 0; i < 3; ++i) {
            letPendingWorkRun();
            window->layout()->activate();
        }
    };
    settle();
    // With Go: the box ends before the button.
    EXPECT_LT(address->cbAddress->geometry().right(), address->bGo->geometry().left());
    EXPECT_GT(address->cbAddress->width(), address->width() / 2);
    // Without Go the box takes its room.
    auto dialog = open();
    dialog->lvOthers->item(0)->setCheckState(Qt::Unchecked);
    settle();
    // With the button gone the box must end within 20 pixels of the bar's right edge.
    EXPECT_GT(address->cbAddress->geometry().right(), address->width() - 20);
    // A narrow window does not squeeze it below 200 pixels.
    window->resize(window->minimumSizeHint().width(), 560);
    settle();
    // The search box has a lower limit of its own, 100 pixels, and both must hold at the window's
    // smallest width.
    EXPECT_GE(address->cbAddress->width(), 200);
    EXPECT_GE(window->tbtSearchBar()->findChild<QComboBox*>("cbSearchBar")->width(), 100);
}
