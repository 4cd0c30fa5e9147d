// The tips, the donation reminder and "Open a Link", through their windows and the main window.
#include "options/TfrmDonate.h"
#include "options/TfrmOpenLink.h"
#include "options/TfrmTips.h"

#include "finding/AddressBar.h"
#include "finding/TypedAddresses.h"
#include "pages/TfrmPage.h"
#include "app/CommandTable.h"
#include "support/MainWindowFixture.h"
#include "support/PageWaits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Drives the dialogs through their child widgets, found by object name, and then reads back
// settings, remembered addresses or page state. The tips tests mostly construct TfrmTips directly
// against the settings that SetUp opens, while OpenLink starts the main window and reaches its
// dialog through a command. The donation tests need no main window: one passes plain values
// through NextDonationReminder, the other gives TfrmDonate a callback that records the requested
// address. Dialogs owned by the main window are released by deferred work, so tests let that work
// run before opening the same dialog again.
class Tips : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        OpenSettings(profile.settingsFile());
    }
    QString tipShown(TfrmTips& tips) const { return tips.findChild<QPlainTextEdit*>("mmTip")->toPlainText(); }
};

TEST_F(Tips, OpenOnTheTipAfterTheLastOneShownAndWrapAround)
{
    const QStringList all = TipTexts();
    // The expected indexes below assume that 9 is the last tip. Stopping here also keeps all.at()
    // within range.
    ASSERT_EQ(all.size(), 10);
    // LastTip holds the index last shown, and the window opens on the next one: "8" gives 9, while
    // "9" would give 10 and wraps to 0. Missing, too large, negative and non-numeric values all
    // start at 0.
    const struct {
        const char* lastTip;  // null: missing
        int opens;
    } cases[] = {{nullptr, 0}, {"3", 4}, {"8", 9}, {"9", 0}, {"42", 0}, {"-7", 0}, {"x", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastTip ? c.lastTip : "missing");
        if (c.lastTip)
            WriteSetting("LastTip", c.lastTip);
        else
            DeleteSetting("LastTip");
        TfrmTips tips;
        EXPECT_EQ(tips.TipIndex(), c.opens);
        EXPECT_EQ(tipShown(tips), all.at(c.opens));
        // Constructing the window already stores the index it opened on, so a tip counts as shown
        // however the window is closed.
        EXPECT_EQ(ReadSetting("LastTip"), QString::number(c.opens));
    }
    WriteSetting("LastTip", "8");
    TfrmTips tips;  // on tip 9
    QTest::mouseClick(tips.findChild<QPushButton*>("btnNext"), Qt::LeftButton);
    EXPECT_EQ(tips.TipIndex(), 0);
    EXPECT_EQ(tipShown(tips), all.at(0));
    // Previous wraps the other way, from 0 to 9, and stores the new index just as opening does.
    QTest::mouseClick(tips.findChild<QPushButton*>("btnPrev"), Qt::LeftButton);
    EXPECT_EQ(tips.TipIndex(), 9);
    EXPECT_EQ(ReadSetting("LastTip"), "9");
    QTest::mouseClick(tips.findChild<QPushButton*>("btnPrev"), Qt::LeftButton);
    EXPECT_EQ(tips.TipIndex(), 8);
    EXPECT_EQ(tipShown(tips), all.at(8));
}

TEST_F(Tips, CloseWritesTheShowChoiceAndOtherClosesLeaveIt)
{
    WriteSetting("ShowTips", "yes");
    {
        // The window has its own scope, so the setting is read after its destruction and a write
        // from the destructor would be noticed too.
        TfrmTips tips;
        auto* show = tips.findChild<QCheckBox*>("cbShow");
        EXPECT_TRUE(show->isChecked());
        show->setChecked(false);
        tips.reject();  // the title bar's close
    }
    EXPECT_EQ(ReadSetting("ShowTips"), "yes");
    {
        TfrmTips tips;
        tips.findChild<QCheckBox*>("cbShow")->setChecked(false);
        QTest::mouseClick(tips.findChild<QPushButton*>("btnClose"), Qt::LeftButton);
        // The button ends the dialog as accepted, unlike reject() above, and this is the path that
        // stores the box.
        EXPECT_EQ(tips.result(), QDialog::Accepted);
    }
    EXPECT_EQ(ReadSetting("ShowTips"), "no");
    TfrmTips tips;
    EXPECT_FALSE(tips.findChild<QCheckBox*>("cbShow")->isChecked());
}

// The first start of this version shows the tips, over the main window, without holding up its
// start-up; a later start with ShowTips "no" does not.
TEST_F(Tips, ShownAtTheFirstStartOfTheVersion)
{
    // SetUp opened the settings, so they are closed before the file is rewritten underneath them.
    CloseSettings();
    ctx.startupWindows = true;
    // Neither ShowTips nor TipVersion is in the file, which makes this a first start with the
    // default choice.
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    start();
    auto* tips = window->findChild<TfrmTips*>();
    ASSERT_TRUE(tips);
    EXPECT_TRUE(tips->isVisible());
    EXPECT_EQ(tips->windowModality(), Qt::WindowModal);
    // The version is already recorded while the tips are still open, so it does not depend on how
    // they are closed.
    EXPECT_EQ(fileValue("TipVersion"), "2.0");
    tips->findChild<QCheckBox*>("cbShow")->setChecked(false);
    QTest::mouseClick(tips->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    // The first window and its settings go away before the second start, which then works from
    // what the first one left in the file.
    window.reset();
    CloseSettings();

    start();
    // Deferred start-up work gets its chance first; otherwise tips that appear late would be
    // missed.
    letPendingWorkRun();
    EXPECT_FALSE(window->findChild<TfrmTips*>());
}

TEST(DonationReminder, OncePerVersionAfterTenStartsUnlessTurnedOff)
{
    // Ten starts of a new version: the tenth shows the window, later ones do not.
    QString flag;
    // The stored version differs from the running one, so the first call restarts the count at
    // "1". The ninth call leaves "9", and the tenth shows the window and leaves "shown".
    QString version = "7.0 build 100";
    QList<bool> shows;
    for (int start = 1; start <= 12; ++start) {
        const DonationReminder next = NextDonationReminder("yes", flag, version, "8.02 build 001");
        // Each result is fed into the next call, as the stored values would be from one start to
        // the next.
        flag = next.dFlag;
        version = next.donateVersion;
        shows << next.show;
    }
    QList<bool> expected(12, false);
    // Index 9 is the tenth start, as the loop counts from 1.
    expected[9] = true;
    EXPECT_EQ(shows, expected);
    EXPECT_EQ(flag, "shown");
    EXPECT_EQ(version, "8.02 build 001");
    // The next version counts again.
    EXPECT_EQ(NextDonationReminder("yes", "shown", "8.02 build 001", "8.03 build 001").dFlag, "1");

    // Stored and running version are equal here, so only the choice and the flag decide. Anything
    // but "yes" leaves the count frozen at "9", an unusable count restarts at "1", and "shown"
    // stays as it is.
    const struct {
        const char* show;
        const char* flag;
        bool shows;
        const char* after;
    } cases[] = {{"yes", "9", true, "shown"}, {"yes", "8", false, "9"}, {"no", "9", false, "9"}, {"", "9", false, "9"},
                 {"yes", "garbage", false, "1"}, {"yes", "-4", false, "1"}, {"yes", "shown", false, "shown"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.show) + "/" + c.flag);
        const DonationReminder next = NextDonationReminder(c.show, c.flag, "8.02 build 001", "8.02 build 001");
        EXPECT_EQ(next.show, c.shows);
        EXPECT_EQ(next.dFlag, c.after);
    }
}

TEST(DonationWindow, ACurrencyOpensItsPaymentPage)
{
    TempProfile profile;
    OpenSettings(profile.settingsFile());
    QStringList opened;
    // The window passes the address to this callback, so the test can record it without opening a
    // page.
    TfrmDonate donate([&](const QString& a) { opened << a; });
    QTest::mouseClick(donate.findChild<QPushButton*>("btnEUR"), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{"https://orvex-browser.org/donate.html?currency=EUR"});
    EXPECT_EQ(donate.result(), QDialog::Accepted);
    // The choice is stored as soon as the box changes, with no button click needed afterwards.
    donate.findChild<QCheckBox*>("cbRemind")->setChecked(false);
    EXPECT_EQ(ReadSetting("ShowDonations"), "no");
    CloseSettings();
}

class OpenLink : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
        start();
    }
    // Updates run first because triggering a disabled action does nothing. The search returns a
    // child of the main window, so a closed dialog that is not yet released could be found in
    // place of the new one.
    TfrmOpenLink* openDialog()
    {
        window->commands().runUpdates();
        window->commands()["actOpenLink"]->trigger();
        return window->findChild<TfrmOpenLink*>();
    }
    // The field is cleared first because key clicks insert into whatever text is already there.
    static void type(TfrmOpenLink* dialog, const QString& text)
    {
        QLineEdit* edit = dialog->findChild<QComboBox*>("cbLink")->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Needs an open page, since the active page is dereferenced unchecked. The cast relies on the
    // fixture supplying scripted engines.
    ScriptedEngine* active() const { return static_cast<ScriptedEngine*>(window->pages().activePage()->WB()); }
};

TEST_F(OpenLink, WithNoPageOpenTheLinkOpensInANewPageAndIsRemembered)
{
    TfrmOpenLink* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    // The box is clear, yet the link gets a new page below because there is no active one to take
    // it.
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("cbNew")->isChecked());
    type(dialog, "  \"example.org/a b\"");
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    ASSERT_EQ(window->pages().pageCount(), 1);
    EXPECT_EQ(active()->lastNavigated, "http://example.org/a b");
    // The completed address is remembered rather than the typed text, both in the registry and in
    // the running address bar's list.
    EXPECT_EQ(TypedAddresses(registry.get()).load().value(0), "http://example.org/a b");
    EXPECT_EQ(window->tbtAddressBar()->typedAddresses().value(0), "http://example.org/a b");
    letPendingWorkRun();
    EXPECT_FALSE(window->findChild<TfrmOpenLink*>()) << "released once closed";
}

TEST_F(OpenLink, OpensInTheActivePageUnlessANewOneIsAskedFor)
{
    window->pages().OpenText("http://127.0.0.1/first");
    ScriptedEngine* first = active();

    TfrmOpenLink* dialog = openDialog();
    type(dialog, "127.0.0.1/second");
    QTest::keyClick(dialog->findChild<QComboBox*>("cbLink")->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(window->pages().pageCount(), 1);
    EXPECT_EQ(first->lastNavigated, "http://127.0.0.1/second");
    letPendingWorkRun();

    // A new page in front.
    dialog = openDialog();
    auto* back = dialog->findChild<QCheckBox*>("cbBack");
    EXPECT_FALSE(back->isEnabled());
    QTest::mouseClick(dialog->findChild<QCheckBox*>("cbNew"), Qt::LeftButton);
    EXPECT_TRUE(back->isEnabled());
    type(dialog, "third");
    // Ctrl completes as the address bar does.
    QTest::keyClick(dialog->findChild<QComboBox*>("cbLink")->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(window->pages().pageCount(), 2);
    EXPECT_EQ(active()->lastNavigated, "http://www.third.com");
    ScriptedEngine* third = active();
    letPendingWorkRun();

    // A new page behind: it loads at once, and stays behind.
    dialog = openDialog();
    QTest::mouseClick(dialog->findChild<QCheckBox*>("cbNew"), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QCheckBox*>("cbBack"), Qt::LeftButton);
    type(dialog, "127.0.0.1/behind");
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    ASSERT_EQ(window->pages().pageCount(), 3);
    EXPECT_EQ(active(), third);
    TfrmPage* behind = window->pages().pagesInTabOrder().last();
    EXPECT_EQ(behind->address(), "http://127.0.0.1/behind");
    EXPECT_FALSE(behind->waitingForShow());
    EXPECT_EQ(engineOf(behind)->calls("navigate:"), QStringList{"navigate:http://127.0.0.1/behind"});

    EXPECT_EQ(TypedAddresses(registry.get()).load().mid(0, 3),
              (QStringList{"http://127.0.0.1/behind", "http://www.third.com", "http://127.0.0.1/second"}));
}

TEST_F(OpenLink, CancelAndAnEmptyLinkOpenNothing)
{
    TfrmOpenLink* dialog = openDialog();
    type(dialog, "example.org");
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    letPendingWorkRun();
    dialog = openDialog();
    // Blanks alone count as an empty link, so OK opens no page and remembers nothing.
    type(dialog, "   ");
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    // These final checks cover both rounds: the address typed before Cancel must not have been
    // remembered either.
    EXPECT_EQ(window->pages().pageCount(), 0);
    EXPECT_TRUE(TypedAddresses(registry.get()).load().isEmpty());
}

TEST_F(OpenLink, BrowseTakesTheChosenFile)
{
    // The answer must be queued before Browse is clicked, because it stands in for the user's
    // choice in the file dialog.
    dialogs.openAnswers.push_back({"/home/user/my page.html"});
    TfrmOpenLink* dialog = openDialog();
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnBrowse"), Qt::LeftButton);
    EXPECT_EQ(dialog->findChild<QComboBox*>("cbLink")->currentText(), "/home/user/my page.html");
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    EXPECT_EQ(active()->lastNavigated, "/home/user/my page.html");

    // An Internet shortcut opens the address it holds.
    const QString shortcut = profile.root() + "/Some Link.url";
    QFile file(shortcut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[InternetShortcut]\r\nURL=http://127.0.0.1/held?x=1\r\n");
    // Closing writes the buffered text out, so the shortcut is complete on disk when the dialog
    // reads it.
    file.close();
    dialogs.openAnswers.push_back({shortcut});
    letPendingWorkRun();
    dialog = openDialog();
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnBrowse"), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    // The page gets the value of the URL line with its query intact, not the path of the shortcut
    // file.
    EXPECT_EQ(active()->lastNavigated, "http://127.0.0.1/held?x=1");
}

}  // namespace
