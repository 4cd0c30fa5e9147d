// The options dialog in the running main window: each category's controls written by OK and
// taken up by the component that uses them, Cancel leaving the settings file as it was, Apply,
// the openers' categories, the home-page and recent-page lists, the clearing buttons, the file
// types and protocols, and working it from the keyboard.
#include "support/FileBytes.h"
#include "support/MainWindowFixture.h"

#include "app/CommandTable.h"
#include "app/MessageTexts.h"
#include "browsing/ContentSwitches.h"
#include "browsing/PrivacyCleaner.h"
#include "browsing/ProxyMenu.h"
#include "finding/TypedAddresses.h"
#include "finding/WebSearch.h"
#include "mainwindow/HomeMenu.h"
#include "mainwindow/SideSplitter.h"
#include "options/TfrmOptions.h"
#include "pages/PopupBlocker.h"
#include "pages/RecentPages.h"
#include "pages/SessionFiles.h"
#include "platform/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTreeWidget>
#include <functional>

namespace {
// Settings shared by the tests, left without a closing blank line so that a test can append its
// own keys before ending the section with "\r\n". The values also serve as a known start:
// StartsWithHomePage=no and ActionWhenExit=2 differ from the "yes" and "1" that the category table
// later expects OK to write.
constexpr const char* kHead = "[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nActionWhenExit=2\r\n";

// Finds a control by object name and type at any depth below the dialog. A function that returns a
// value cannot use ASSERT, so a miss is recorded under its name and the null goes back to the
// caller, which the failure message then explains.
template <typename T>
T* control(QWidget* dialog, const char* name)
{
    T* w = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
}
}  // namespace

// Tests follow one order: write the settings and data files, call start(), then open() the dialog
// through a command of the window and closeWith() a button. Files have to be in place before
// start(), because the window and the dialog are expected to show what they hold.
class OptionsDialogTest : public MainWindowFixture {
protected:
    // Gives each test a settings file with just the shared head. A test that needs other values
    // writes the file again, which is still in time because nothing has been started here.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        writeSettingsFile(QByteArray(kHead) + "\r\n");
    }
    // Opens the dialog through a command, as the menus do. The updates run first so that the
    // enabled state checked here is the current one. The dialog is modal, yet trigger() returns
    // while it is open, which lets the test go on working its controls.
    TfrmOptions* open(const char* command = "actOBrowserOptions")
    {
        window->commands().runUpdates();
        QAction* a = window->commands()[command];
        EXPECT_TRUE(a->isEnabled()) << command;
        a->trigger();
        TfrmOptions* dialog = window->optionsDialog();
        EXPECT_TRUE(dialog);
        return dialog;
    }
    // Looks the control up in the dialog the window has now, so it needs an open one. Pointers
    // obtained before closeWith() belong to a destroyed dialog and have to be fetched again after
    // the next open().
    template <typename T>
    T* get(const char* name)
    {
        return control<T>(window->optionsDialog(), name);
    }
    // Qt ignores click() on a disabled button, so a test whose result depends on the click checks
    // isEnabled() first; otherwise a disabled button would only show up later as a missing effect.
    void click(const char* name) { get<QPushButton>(name)->click(); }
    // The services of a dialog made by the test itself, on the window's own prompts and registry;
    // the test adds what it watches.
    TfrmOptions::Services ownServices()
    {
        // Needs start() to have run, since the host is the window. Only raw pointers to the
        // fixture's objects are handed over, so the dialog built from them should stay local to
        // the test body.
        TfrmOptions::Services services;
        services.host = window.get();
        services.prompts = &prompts;
        services.dialogs = &dialogs;
        services.registry = registry.get();
        services.profileFolder = profile.folder();
        return services;
    }
    // OK and Cancel close the dialog, which goes once the event loop runs.
    void closeWith(const char* button)
    {
        // The QPointer is taken before the click because it turns null by itself when the dialog
        // is destroyed. Waiting up to 5 seconds runs the event loop that carries out the deletion;
        // the last check makes sure the window has let go of the dialog too, so the next open()
        // gets a fresh one.
        QPointer<TfrmOptions> dialog = window->optionsDialog();
        click(button);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 5000)) << button;
        EXPECT_EQ(window->optionsDialog(), nullptr);
    }
    // The Home menu's entries in order, without separators. The list includes the menu's own fixed
    // command after the addresses, so expected lists have to name it as well.
    QStringList homeMenu() const
    {
        QStringList out;
        for (QAction* a : window->homeMenu().mHome()->actions())
            if (!a->isSeparator())
                out << a->text();
        return out;
    }
};

// ---------------------------------------------------------------------------------------------
// Every category: one control changed, OK writes it to the file and the program takes it up;
// Cancel after the same change leaves the file as it was, byte for byte.

struct CategoryCase {
    // Both the row selected in lvOptions and the value expected from currentCategory(); the two
    // numberings have to agree.
    int category;
    const char* what;
    // Runs twice for each row, on the dialog that is cancelled and on the one that is confirmed.
    // It therefore sets states outright; a toggle would depend on what the dialog showed at the
    // start.
    std::function<void(QWidget&)> change;
    // Each value has to differ from the one in force before its row runs, since the check after
    // Cancel expects the setting to be unequal to it.
    std::vector<std::pair<const char*, const char*>> written;  // key and the value in the file
    // Asked after Cancel, when it must be false, and after OK, when it must be true. A condition
    // that already holds at the start would fail the first of these.
    std::function<bool(TfrmOrvexBrowser&)> applied;
};

// The rows share one window and run in table order, so what OK stored in one row is still in force
// for those after it. Within a row Cancel has to come first: once OK has stored the change, making
// it again would alter nothing and Cancel would have nothing to prove.
TEST_F(OptionsDialogTest, EachCategoryIsWrittenByOkAndTakenUpAndCancelWritesNothing)
{
    // Makes a change function out of a box name and a state. Both are captured by value, so the
    // result can be kept in the table. Looking for QAbstractButton lets the same helper serve
    // check boxes and radio buttons.
    auto box = [](const char* name, bool on) {
        return [name, on](QWidget& d) { control<QAbstractButton>(&d, name)->setChecked(on); };
    };
    // Where the window offers nothing to ask, as with LDbClickClose or ActionWhenExit, the last
    // member of a row reads the stored setting instead of a component's state.
    const std::vector<CategoryCase> cases = {
        {TfrmOptions::HomePage, "home page at start", box("chbStartsWithHomePage", true),
         {{"StartsWithHomePage", "yes"}}, [](TfrmOrvexBrowser& w) { return w.options().startsWithHomePage; }},
        {TfrmOptions::BrowsingOptions, "pop-up blocking and pictures",
         [&](QWidget& d) {
             box("chbStopAutoPopup", false)(d);
             box("chbShowPictures", false)(d);
         },
         {{"StopAutoPopup", "no"}, {"ShowPictures", "no"}},
         [](TfrmOrvexBrowser& w) { return !w.pages().stopAutoPopup() && !w.contentSwitches().state().showPictures; }},
        {TfrmOptions::NewWindow, "new pages behind and typed addresses in a new page",
         [&](QWidget& d) {
             // This box and its key say opposite things: checked means pages open behind, which is
             // stored as PopupForeground=no.
             box("chbPopupBackgound", true)(d);
             box("chbNewAddress", true)(d);
         },
         {{"PopupForeground", "no"}, {"NewAddress", "yes"}},
         [](TfrmOrvexBrowser& w) { return !w.pages().popupForeground() && w.options().newAddress; }},
        {TfrmOptions::CloseWindow, "double click on a tab", box("chbLDbClickClose", false), {{"LDbClickClose", "no"}},
         [](TfrmOrvexBrowser&) { return !ReadBool("LDbClickClose"); }},
        {TfrmOptions::MouseButtons, "gestures and middle clicks in front",
         [&](QWidget& d) {
             box("cbBFGestures", false)(d);
             // Inverted as well: checking "in front" stores sMOpenBackG=no and leaves
             // middleClickBehind false.
             box("cbMOFore", true)(d);
         },
         {{"EnableBFGestures", "no"}, {"sMOpenBackG", "no"}},
         [](TfrmOrvexBrowser& w) { return !w.options().backForwardGestures && !w.options().middleClickBehind; }},
        {TfrmOptions::RecentlyOpenedPages, "recent pages off", box("chbEnableRecentPages", false),
         {{"EnableRecentPages", "no"}}, [](TfrmOrvexBrowser& w) { return !w.session().recent().enabled(); }},
        {TfrmOptions::AutoComplete, "form auto-complete off", box("chbWebPageAutoComplete", false),
         {{"WebPageAutoComplete", "no"}},
         [](TfrmOrvexBrowser& w) { return !w.contentSwitches().state().webPageAutoComplete && !w.pages().formsAutoComplete(); }},
        {TfrmOptions::TrayIcon, "minimize to the tray", box("chbMinimizeToTray", true), {{"MinimizeToTray", "yes"}},
         [](TfrmOrvexBrowser& w) { return w.options().minimizeToTray; }},
        {TfrmOptions::FilesAndProtocols, "no start-up question", box("chbCheckDefault", false), {{"CheckDefault", "no"}},
         [](TfrmOrvexBrowser&) { return !ReadBool("CheckDefault"); }},
        {TfrmOptions::EmailClient, "web mail",
         [&](QWidget& d) {
             // The address of web mail and the name of a mail program share the key EMailClient;
             // ProgramEMailClient tells which of the two it is. Both keys have to be written
             // together, or the address would be taken for a program.
             box("chbWebMail", true)(d);
             control<QLineEdit>(&d, "edtWebMail")->setText("https://mail.example/");
         },
         {{"ProgramEMailClient", "no"}, {"EMailClient", "https://mail.example/"}},
         [](TfrmOrvexBrowser& w) { return !w.options().mailProgram; }},
        {TfrmOptions::ProxyServer, "a listed proxy",
         [](QWidget& d) { control<QTreeWidget>(&d, "lvProxy")->topLevelItem(0)->setCheckState(0, Qt::Checked); },
         {{"Proxy", "p.example:3128"}},
         [](TfrmOrvexBrowser& w) {
             // The entry comes from the proxies.dat written before start(). The choice has to
             // reach both the proxy in use and the mark in the menu; the emptiness test stands
             // before first(), which must not be called on an empty list.
             return w.proxyMenu().currentProxy() == "p.example:3128" && !w.proxyMenu().proxyItems().isEmpty()
                 && w.proxyMenu().proxyItems().first()->isChecked();
         }},
        {TfrmOptions::ClearRecords, "history cleared at exit",
         [&](QWidget& d) {
             // Two boxes are needed here: one turns clearing at exit on, the other chooses the
             // history.
             box("chbAlwaysClearWhenExit", true)(d);
             box("chbClearHistory", true)(d);
         },
         {{"AlwaysClearWhenExit", "yes"}, {"ClearHistory", "yes"}},
         [](TfrmOrvexBrowser& w) {
             // Cookies were not chosen, so they must stay out; this catches a dialog that turns on
             // clearing for every kind of record.
             return w.privacy().clearsAtExit(RecordKind::History) && !w.privacy().clearsAtExit(RecordKind::Cookies);
         }},
        {TfrmOptions::SearchEngine, "server and language",
         [](QWidget& d) {
             // The server is stored as the text of its box, the language as its index: row 27
             // becomes "27" in the file and the number 27 in the search parameters.
             control<QComboBox>(&d, "cbSearchServer")->setCurrentText("www.google.de");
             control<QComboBox>(&d, "cbSearchLang")->setCurrentIndex(27);
         },
         {{"SearchServer", "www.google.de"}, {"SearchLang", "27"}},
         [](TfrmOrvexBrowser& w) {
             return w.webSearch().parameters().server == "www.google.de" && w.webSearch().parameters().language == 27;
         }},
        {TfrmOptions::Miscellaneous, "no Go button, and the splitter stays with the side bar closed",
         [&](QWidget& d) {
             // Unchecking the Go button is stored under the key OButton1. The second box is
             // independent of it: with HideSplitter=no the splitter stays visible although the
             // side bar is closed.
             box("cbShowGoBtn", false)(d);
             box("cbHideSplitter", false)(d);
         },
         {{"OButton1", "no"}, {"HideSplitter", "no"}},
         [](TfrmOrvexBrowser& w) { return !w.options().goButton && w.dfsSplitter().shown(); }},
        {TfrmOptions::Exiting, "save at exit", box("chbSaveExit", true), {{"ActionWhenExit", "1"}},
         [](TfrmOrvexBrowser&) { return ReadInt("ActionWhenExit") == 1; }},
    };
    // Every category has its row.
    QSet<int> covered;
    // The set drops repeated categories, so two rows for one category count once and cannot hide a
    // category that has none.
    for (const CategoryCase& c : cases)
        covered.insert(c.category);
    // Adding a category to the dialog without adding a row to the table fails here.
    EXPECT_EQ(covered.size(), int(TfrmOptions::CategoryCount));

    // Has to be there before start(): the proxy row checks the first item of the list, and without
    // this file there would be none to check.
    WriteFileBytes(profile.file("proxies.dat"), CrLfLines({"p.example:3128"}));
    start();
    for (const CategoryCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts settings still held in memory into the file first. Left pending, they could be
        // written during the Cancel step and look as if Cancel had caused it.
        FlushSettings();
        const QByteArray before = settingsFile();
        // Guards the comparison below, which would also succeed with two empty results if the file
        // were missing.
        ASSERT_FALSE(before.isEmpty());

        TfrmOptions* dialog = open();
        control<QListWidget>(dialog, "lvOptions")->setCurrentRow(c.category);
        EXPECT_EQ(dialog->currentCategory(), c.category);
        c.change(*dialog);
        closeWith("btnCancel");
        EXPECT_EQ(settingsFile(), before) << "Cancel wrote the file";
        // The file alone is not enough: a value changed in memory and not yet flushed would leave
        // the bytes equal, so the stored settings are asked too.
        for (const auto& [key, value] : c.written)
            EXPECT_NE(ReadSetting(key), value) << key << ": Cancel changed the setting";
        EXPECT_FALSE(c.applied(*window)) << "Cancel applied the change";

        // The cancelled dialog has been destroyed, so the same change is made again on a new one,
        // this time confirmed.
        dialog = open();
        control<QListWidget>(dialog, "lvOptions")->setCurrentRow(c.category);
        c.change(*dialog);
        closeWith("btnOK");
        for (const auto& [key, value] : c.written)
            EXPECT_EQ(fileValue(key), value) << key;
        EXPECT_TRUE(c.applied(*window)) << "not taken up";
    }
}

TEST_F(OptionsDialogTest, OkWritesTheStartPageAndLeavesEveryOtherValueAsItWas)
{
    // The two keys the program's entry reads before the window exists.
    writeSettingsFile(QByteArray(kHead) + "ShowSplash=yes\r\nCheckDefault=yes\r\n\r\n");
    // The start page is kept in the registry and not in the settings file. That is why OK can
    // store a new page while the file is expected to stay the same byte for byte.
    start();
    FlushSettings();
    // Taken after the flush, so it holds what the running program itself wrote and not just the
    // few keys of the test's own file.
    const QByteArray before = settingsFile();
    open();
    get<QLineEdit>("edtHomePage")->setText("https://start.example/");
    closeWith("btnOK");
    EXPECT_EQ(registry->readString(RegistryKey::EngineMain, RegistryKey::StartPageValue), "https://start.example/");
    // Nothing the user did not touch changed: the dialog shows and writes back the same values.
    EXPECT_EQ(settingsFile().toStdString(), before.toStdString());
}

// Openers differ only in the category they show first; each one raises the same dialog, which is
// closed again before the next opener runs.
TEST_F(OptionsDialogTest, EachOpenerShowsItsCategory)
{
    start();
    // The categories are written as plain numbers, which ties this test to their order. A category
    // inserted before number 7, for example, would shift the tray, proxy and search entries and
    // fail here.
    const std::pair<const char*, int> openers[] = {{"actOBrowserOptions", 0},
                                                   {"actCustomizeTrayIcon", 7},
                                                   {"actCustomizeProxy", 10},
                                                   {"actSearchOptions", 12},
                                                   // The engine's switches: content, with pop-up blocking.
                                                   {"actInternetOptions", 1}};
    for (const auto& [command, category] : openers) {
        TfrmOptions* dialog = open(command);
        ASSERT_TRUE(dialog) << command;
        EXPECT_EQ(dialog->currentCategory(), category) << command;
        // The caption is the category's name behind two spaces, so category 12 reads "  Search
        // Engine".
        EXPECT_EQ(get<QLabel>("pnlCaption")->text(), "  " + TfrmOptions::categoryName(category)) << command;
        EXPECT_TRUE(dialog->isModal());
        closeWith("btnCancel");
    }
    EXPECT_EQ(TfrmOptions::categoryName(12), "Search Engine");
    // No notice stands in for the dialog.
    EXPECT_TRUE(prompts.notices.isEmpty()) << prompts.notices.join("\n").toStdString();
}

// Apply writes and takes up the changes like OK but leaves the dialog open; a later Cancel drops
// only what was changed after Apply.
TEST_F(OptionsDialogTest, ApplyKeepsTheDialogOpenAndCancelAfterItKeepsWhatItWrote)
{
    start();
    TfrmOptions* dialog = open();
    get<QCheckBox>("chbNewAddress")->setChecked(true);
    click("btnApply");
    // Comparing the pointers shows that it is still the same dialog and not one closed and opened
    // again.
    EXPECT_EQ(window->optionsDialog(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(fileValue("NewAddress"), "yes");
    EXPECT_TRUE(window->options().newAddress);
    // The dialog shows what the window now holds.
    EXPECT_TRUE(get<QCheckBox>("chbNewAddress")->isChecked());

    // The file after Apply is the new reference. The second box is changed only after this point,
    // so a difference at the end could come only from Cancel writing it.
    const QByteArray applied = settingsFile();
    get<QCheckBox>("chbNewSearch")->setChecked(true);
    closeWith("btnCancel");
    EXPECT_EQ(settingsFile(), applied);
    EXPECT_TRUE(window->options().newAddress);
}

TEST_F(OptionsDialogTest, OneChoiceGroupsShowTheStoredNumberAndWithNoneChosenWriteNothing)
{
    // Numbers no choice has: nothing is chosen, and OK keeps them.
    writeSettingsFile(QByteArray(kHead) + "DefaultNewPage=7\r\nStartupMode=9\r\n\r\n");
    // DefaultNewPage=7 and StartupMode=9 match no choice in the dialog. Falling back to a default
    // choice would overwrite the stored number at the next OK, even if the user never looked at
    // that page.
    start();
    open();
    for (const char* name : {"chbNBlank", "chbNCurrent", "chbNHomePage"})
        EXPECT_FALSE(get<QRadioButton>(name)->isChecked()) << name;
    // An index of -1 is how QComboBox reports that no entry is selected.
    EXPECT_EQ(get<QComboBox>("cbHPMode")->currentIndex(), -1);
    // For contrast, the 2 in ActionWhenExit does belong to a choice, so that button is checked and
    // OK writes 2 again.
    EXPECT_TRUE(get<QRadioButton>("chbExitDirectly")->isChecked());
    closeWith("btnOK");
    EXPECT_EQ(fileValue("DefaultNewPage"), "7");
    EXPECT_EQ(fileValue("StartupMode"), "9");
    EXPECT_EQ(fileValue("ActionWhenExit"), "2");

    open();
    // Once something is chosen the odd numbers give way: chbNHomePage is stored as 2 and the
    // fourth entry of the combo box as its index 3.
    get<QRadioButton>("chbNHomePage")->setChecked(true);
    get<QComboBox>("cbHPMode")->setCurrentIndex(3);
    closeWith("btnOK");
    EXPECT_EQ(fileValue("DefaultNewPage"), "2");
    EXPECT_EQ(fileValue("StartupMode"), "3");
}

TEST_F(OptionsDialogTest, TheMailChoiceIsShownFromTheTwoKeysAndItsBoxesFollowIt)
{
    // The first two fields are the stored keys; chosen names the radio button they must select,
    // and the last two give the texts the program box and the web mail box must then show.
    struct Case {
        const char* program;
        const char* client;
        const char* chosen;
        const char* inProgram;
        const char* inWebMail;
    };
    const Case cases[] = {
        {"yes", "msimn.exe", "chbOExpress", "", ""},
        {"yes", "/usr/bin/mailer", "chbEMailProgram", "/usr/bin/mailer", ""},
        {"no", "https://mail.example/", "chbWebMail", "", "https://mail.example/"},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Written straight into the settings while the program runs. The dialog has to read them
        // each time it opens, so no restart is needed between the cases.
        WriteSetting("ProgramEMailClient", c.program);
        WriteSetting("EMailClient", c.client);
        open();
        EXPECT_TRUE(get<QRadioButton>(c.chosen)->isChecked());
        // "msimn.exe" has a radio button of its own and therefore leaves the program box empty,
        // while "/usr/bin/mailer" is shown there. A web address must never turn up in the program
        // box, nor a program in the other.
        EXPECT_EQ(get<QLineEdit>("edtEmailProgram")->text(), c.inProgram);
        EXPECT_EQ(get<QLineEdit>("edtWebMail")->text(), c.inWebMail);
        // The edit box and its browse button are enabled only together with their own radio
        // button, so at most one of the two texts can be edited.
        EXPECT_EQ(get<QLineEdit>("edtEmailProgram")->isEnabled(), QString(c.chosen) == "chbEMailProgram");
        EXPECT_EQ(get<QPushButton>("btnEMailProgram")->isEnabled(), QString(c.chosen) == "chbEMailProgram");
        EXPECT_EQ(get<QLineEdit>("edtWebMail")->isEnabled(), QString(c.chosen) == "chbWebMail");
        closeWith("btnCancel");
    }
    // Choosing another empties the box that goes out of use; the choice is written by OK.
    open();
    // The last case left web mail in the settings, since its dialog was cancelled. The dialog thus
    // opens with an address in edtWebMail, and choosing the program has something to empty.
    get<QRadioButton>("chbEMailProgram")->click();
    EXPECT_TRUE(get<QLineEdit>("edtEmailProgram")->isEnabled());
    EXPECT_EQ(get<QLineEdit>("edtWebMail")->text(), "");
    dialogs.openAnswers.push_back({"/opt/mail/bin/mail"});
    click("btnEMailProgram");
    EXPECT_EQ(get<QLineEdit>("edtEmailProgram")->text(), "/opt/mail/bin/mail");
    closeWith("btnOK");
    EXPECT_EQ(fileValue("ProgramEMailClient"), "yes");
    EXPECT_EQ(fileValue("EMailClient"), "/opt/mail/bin/mail");
    EXPECT_TRUE(window->options().mailProgram);
}

TEST_F(OptionsDialogTest, TrayAndStartupModeControlsAreEnabledByTheirBoxes)
{
    // Both controlling boxes start unchecked, so the dependent controls must already be disabled
    // when the dialog opens, before anything has been clicked.
    writeSettingsFile(QByteArray(kHead) + "EnableTrayIcon=no\r\nStartsWithExtraHomePage=no\r\n\r\n");
    start();
    open();
    const char* trayBoxes[] = {"chbMinimizeToTray", "chbCloseToTray", "chbShowInTaskBar"};
    for (const char* name : trayBoxes)
        EXPECT_FALSE(get<QCheckBox>(name)->isEnabled()) << name;
    EXPECT_FALSE(get<QComboBox>("cbHPMode")->isEnabled());
    // The label is checked along with its combo box, so the two are expected to be greyed
    // together.
    EXPECT_FALSE(get<QLabel>("lblHPMode")->isEnabled());
    // From here the states have to follow the clicks at once, without OK or opening the dialog
    // again.
    get<QCheckBox>("chbEnableTrayIcon")->click();
    get<QCheckBox>("chbStartsWithExtraHomePage")->click();
    for (const char* name : trayBoxes)
        EXPECT_TRUE(get<QCheckBox>(name)->isEnabled()) << name;
    EXPECT_TRUE(get<QComboBox>("cbHPMode")->isEnabled());
    closeWith("btnOK");
    EXPECT_TRUE(window->options().trayIcon);
    EXPECT_TRUE(window->options().startsWithExtraHomePage);
}

// ---------------------------------------------------------------------------------------------
// The extra home pages

TEST_F(OptionsDialogTest, HomePagesAddedShowNewestOnTopAndTheFileAndHomeMenuFollow)
{
    // The list on screen and the file run in opposite directions: the list has the newest page on
    // top, the file has it last. Each button has to turn the order round when it saves, or the
    // pages would swap places at the next opening.
    start();
    open();
    auto* edit = get<QLineEdit>("edtHomepages");
    auto* list = get<QListWidget>("lvHomePages");
    // With nothing typed there is nothing to add, so the button waits for text.
    EXPECT_FALSE(get<QPushButton>("btnHPAdd")->isEnabled());
    for (const char* address : {"https://a.example/", "https://b.example/", "https://c.example/"}) {
        edit->setText(address);
        ASSERT_TRUE(get<QPushButton>("btnHPAdd")->isEnabled());
        click("btnHPAdd");
    }
    EXPECT_EQ(window->optionsDialog()->homePageRows(),
              (QStringList{"https://c.example/", "https://b.example/", "https://a.example/"}));
    // Saved at once, the last row first.
    EXPECT_EQ(ReadFileBytes(profile.file("homepages.dat")),
              CrLfLines({"https://a.example/", "https://b.example/", "https://c.example/"}));

    // Row 1 of c, b, a is b. Removing it must take the middle line out of the file too and leave a
    // and c in file order.
    list->item(1)->setSelected(true);
    ASSERT_TRUE(get<QPushButton>("btnHPDelete")->isEnabled());
    click("btnHPDelete");
    EXPECT_EQ(ReadFileBytes(profile.file("homepages.dat")), CrLfLines({"https://a.example/", "https://c.example/"}));
    closeWith("btnOK");
    // The menu is brought up to date by OK. It lists the pages as the dialog does, newest first,
    // followed by its own command.
    EXPECT_EQ(homeMenu(), (QStringList{"https://c.example/", "https://a.example/", MessageText("COAH")}));

    // Opened again, the list is the file's; Delete All asks first.
    open();
    EXPECT_EQ(window->optionsDialog()->homePageRows(), (QStringList{"https://c.example/", "https://a.example/"}));
    // Two answers for two clicks: the first refuses and must leave both rows, the second agrees
    // and empties the list.
    prompts.answers = {false, true};
    click("btnHPDeleteAll");
    EXPECT_EQ(get<QListWidget>("lvHomePages")->count(), 2);
    click("btnHPDeleteAll");
    EXPECT_EQ(prompts.questions, (QStringList{MessageText("scfmClearHomePages"), MessageText("scfmClearHomePages")}));
    EXPECT_EQ(get<QListWidget>("lvHomePages")->count(), 0);
    // The file is emptied and kept, not removed; a later check relies on it still being there.
    EXPECT_EQ(ReadFileBytes(profile.file("homepages.dat")), QByteArray());
    EXPECT_FALSE(get<QPushButton>("btnHPDeleteAll")->isEnabled());
    closeWith("btnCancel");
    // Cancel keeps what the list's buttons saved; the menu follows at the next OK.
    EXPECT_TRUE(QFile::exists(profile.file("homepages.dat")));
}

TEST(HomePageDropTarget, DraggedRowGoesToTheRowUnderTheDropOrAnEnd)
{
    // Rows count from 0. A dragged value of -1 means that nothing is selected, an under value of
    // -1 that the drop hit no row, and a target of -1 that nothing moves.
    struct Case {
        int rows, dragged, under;
        bool above;
        int target;
    };
    // When the drop hits no row, the flag above picks the end: with three rows, true gives the
    // last place, 3 - 1 = 2, and false gives 0.
    const Case cases[] = {
        {3, 0, 2, true, 2},    // the top row onto the bottom row
        {3, 2, 0, false, 0},   // the bottom row onto the top row
        {3, 0, -1, true, 2},   // on empty space below: the last place
        {3, 2, -1, false, 0},  // on empty space above: the first place
        {3, 1, 1, true, -1},   // onto itself
        {1, 0, -1, true, -1},  // one row moves nowhere
        {3, -1, 0, true, -1},  // nothing selected
    };
    for (const Case& c : cases)
        EXPECT_EQ(HomePageDropTarget(c.rows, c.dragged, c.under, c.above), c.target)
            << c.rows << " " << c.dragged << " " << c.under;
}

// An empty list can mean an empty file or one that could not be read. Saving in the second case
// would replace pages the user still has, so the dialog must refuse to save and say so.
TEST_F(OptionsDialogTest, AHomePageFileThatCannotBeReadIsNeverWrittenOver)
{
    // A folder where the file should be: the list is empty, and adding to it replaces nothing.
    ASSERT_TRUE(QDir().mkpath(profile.file("homepages.dat")));
    start();
    open();
    EXPECT_EQ(get<QListWidget>("lvHomePages")->count(), 0);
    get<QLineEdit>("edtHomepages")->setText("https://a.example/");
    click("btnHPAdd");
    EXPECT_TRUE(QFileInfo(profile.file("homepages.dat")).isDir());
    // Has to stop the test when there is no notice, because last() must not be called on an empty
    // list.
    ASSERT_FALSE(prompts.notices.isEmpty());
    EXPECT_TRUE(prompts.notices.last().contains("not saved")) << prompts.notices.last().toStdString();
    closeWith("btnCancel");
}

TEST_F(OptionsDialogTest, UseCurrentTakesTheActivePageAndWithoutOneBecomesDisabled)
{
    // No page is open yet, so there is no address to take and the button has to be disabled.
    start();
    open();
    auto* edit = get<QLineEdit>("edtHomePage");
    edit->setText("https://kept.example/");
    EXPECT_FALSE(get<QPushButton>("btnUseCurrent")->isEnabled());
    click("btnUseBlank");
    EXPECT_EQ(edit->text(), "about:blank");
    closeWith("btnCancel");
    // Choosing about:blank changed only the edit box. After Cancel the registry must hold no start
    // page at all, neither the blank page nor the address typed before it.
    EXPECT_FALSE(registry->readString(RegistryKey::EngineMain, RegistryKey::StartPageValue).has_value());

    window->pages().OpenText("https://current.example/", PageManager::TextSource::CommandLine);
    // The page reports its address only after the event loop has run, and the button's state
    // depends on it, so the dialog must not be opened earlier.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->activeDocumentAddress().has_value(); }, 5000));
    open();
    ASSERT_TRUE(get<QPushButton>("btnUseCurrent")->isEnabled());
    click("btnUseCurrent");
    // Compared with the address the window reports and not with the text passed to OpenText(), so
    // a spelling changed on loading does not matter.
    EXPECT_EQ(get<QLineEdit>("edtHomePage")->text(), *window->activeDocumentAddress());
    closeWith("btnCancel");
}

// ---------------------------------------------------------------------------------------------
// Recent pages, the sound controls and the clearing buttons

TEST_F(OptionsDialogTest, RecentPagesShowNewestFirstAndDeletingKeepsThePairs)
{
    // The file keeps a title line and an address line for each page, oldest first. Three pages
    // make six lines, and row 0 of the dialog is the last pair.
    WriteFileBytes(profile.file("recents.dat"),
                   CrLfLines({"Old", "https://old.example/", "Mid", "https://mid.example/", "New", "https://new.example/"}));
    start();
    open();
    auto* list = get<QTreeWidget>("lvRecentPages");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "New");
    EXPECT_EQ(list->topLevelItem(2)->text(0), "Old");
    EXPECT_FALSE(get<QPushButton>("btnRPDelete")->isEnabled());
    list->topLevelItem(1)->setSelected(true);
    ASSERT_TRUE(get<QPushButton>("btnRPDelete")->isEnabled());
    click("btnRPDelete");
    EXPECT_EQ(ReadFileBytes(profile.file("recents.dat")),
              CrLfLines({"Old", "https://old.example/", "New", "https://new.example/"}));
    // Turned off, the list and its buttons are disabled.
    get<QCheckBox>("chbEnableRecentPages")->setChecked(false);
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(get<QPushButton>("btnRPDeleteAll")->isEnabled());
    get<QCheckBox>("chbEnableRecentPages")->setChecked(true);
    // Recent pages are switched on again before OK, so the setting ends as it began and only the
    // deletion remains to be seen in the window.
    closeWith("btnOK");
    // The window's list is read again from the file.
    EXPECT_EQ(window->session().recent().list(),
              (QStringList{"Old", "https://old.example/", "New", "https://new.example/"}));
}

TEST_F(OptionsDialogTest, SoundControlsFollowTheBoxesAndResetLeavesThemAsTheyWere)
{
    // With pop-up blocking off, the sound controls that belong to it start disabled. Pictures and
    // scripts are off as well, so that Reset to Default has something to turn on.
    writeSettingsFile(QByteArray(kHead) + "StopAutoPopup=no\r\nShowPictures=no\r\nEnableScripts=no\r\n\r\n");
    start();
    open();
    auto* blocking = get<QCheckBox>("chbStopAutoPopup");
    auto* sound = get<QCheckBox>("cbKPPlaySound");
    auto* file = get<QLineEdit>("edtKPSoundFile");
    EXPECT_FALSE(sound->isEnabled());
    EXPECT_FALSE(file->isEnabled());
    // Reset changes the boxes through code and not through clicks, which explains why the sound
    // controls do not follow it.
    click("btnBDefault");
    EXPECT_TRUE(blocking->isChecked());
    EXPECT_TRUE(get<QCheckBox>("chbShowPictures")->isChecked());
    EXPECT_TRUE(get<QCheckBox>("chbEnableScripts")->isChecked());
    EXPECT_FALSE(sound->isEnabled()) << "Reset to Default leaves the sound controls as they were";
    // A click on one of the two boxes works the states out again.
    blocking->click();
    // The first click turned blocking off and this one turns it on again. The box ends checked, as
    // Reset left it, but now the sound controls have been worked out from it.
    blocking->click();
    EXPECT_TRUE(sound->isEnabled());
    // The file box needs one condition more: the sound box itself has to be checked.
    EXPECT_EQ(file->isEnabled(), sound->isChecked());

    // Play hands the file to the window's player at once; Cancel keeps it there.
    int played = 0;
    // Replaces the real output with a counter, so the test needs no sound device and the path set
    // below need not name an existing file.
    window->popupBlocker().setSoundOutput([&played] { ++played; });
    file->setText(profile.root() + "/other.wav");
    ASSERT_TRUE(get<QPushButton>("btnKPPlay")->isEnabled());
    click("btnKPPlay");
    EXPECT_EQ(played, 1);
    EXPECT_EQ(window->popupBlocker().soundFile(), profile.root() + "/other.wav");
    closeWith("btnCancel");
    EXPECT_EQ(window->popupBlocker().soundFile(), profile.root() + "/other.wav");
}

TEST_F(OptionsDialogTest, ClearCheckedClearsTheCheckedStoresInOrderAndSaysWhatFailed)
{
    WriteFileBytes(profile.file("recents.dat"), CrLfLines({"Page", "https://page.example/"}));
    start();
    // Collects the names of the cleaners in the order they run; the replaced cleaners delete
    // nothing.
    QStringList cleared;
    // A cleaner's result tells whether its store was cleared. This one reports failure, the
    // history's below reports success, so that both messages can be seen.
    window->privacy().setCleaner(RecordKind::Cookies, [&cleared] {
        cleared << "cookies";
        return false;
    });
    window->privacy().setCleaner(RecordKind::History, [&cleared] {
        cleared << "history";
        return true;
    });
    open();
    // None of the boxes is checked yet, so there is nothing to clear.
    EXPECT_FALSE(get<QPushButton>("btnClearChecked")->isEnabled());
    get<QCheckBox>("chbClearHistory")->click();
    get<QCheckBox>("chbClearRecent")->click();
    ASSERT_TRUE(get<QPushButton>("btnClearChecked")->isEnabled());
    // Refusing the question must leave everything alone, which shows in the unused cleaners and in
    // the recent page still listed.
    prompts.answers = {false};
    click("btnClearChecked");
    EXPECT_TRUE(cleared.isEmpty());
    EXPECT_EQ(get<QTreeWidget>("lvRecentPages")->topLevelItemCount(), 1);

    prompts.answers = {true};
    click("btnClearChecked");
    EXPECT_EQ(prompts.questions.last(), MessageText("scfmClearAllChecked"));
    // Cookies were not checked, so their cleaner must not have run.
    EXPECT_EQ(cleared, QStringList{"history"});
    EXPECT_EQ(get<QTreeWidget>("lvRecentPages")->topLevelItemCount(), 0);
    EXPECT_EQ(ReadFileBytes(profile.file("recents.dat")), QByteArray());
    EXPECT_EQ(prompts.notices.last(), MessageText("scfmAllCheckedCleared"));

    // A store that could not be cleared is named, not reported as cleared.
    get<QCheckBox>("chbClearCookies")->click();
    prompts.answers = {true};
    click("btnClearChecked");
    // The first "history" is from the earlier run. In the second run cookies come before history,
    // although the history box was checked first: the order is the program's and not that of the
    // clicks. The failure with the cookies does not keep the history from being cleared.
    EXPECT_EQ(cleared, (QStringList{"history", "cookies", "history"}));
    EXPECT_EQ(prompts.notices.last(), MessageText("sRecordsNotCleared").arg("cookies"));
    closeWith("btnCancel");
    // Clearing acted at once; the boxes themselves were not stored.
    EXPECT_EQ(fileValue("ClearHistory"), "no");
}

TEST_F(OptionsDialogTest, TypedAddressDeleteRemovesTheChosenEntryAndTheAddressBarFollows)
{
    // The typed addresses live in the registry as numbered values, and are put there before
    // start() so that the window and the dialog can find them.
    registry->writeString(TypedAddresses::kKey, "Url1", "https://one.example/");
    registry->writeString(TypedAddresses::kKey, "Url2", "https://two.example/");
    start();
    open();
    auto* typed = get<QComboBox>("cbTypedAddress");
    ASSERT_EQ(typed->count(), 2);
    // Index 1 is the second address, stored as Url2.
    typed->setCurrentIndex(1);
    click("btnAddressDelete");
    EXPECT_EQ(typed->count(), 1);
    EXPECT_EQ(typed->currentText(), "https://one.example/");
    // The remaining address keeps its number and Url2 is gone. A leftover value would bring the
    // deleted address back at the next reading.
    EXPECT_EQ(registry->readString(TypedAddresses::kKey, "Url1"), "https://one.example/");
    EXPECT_FALSE(registry->readString(TypedAddresses::kKey, "Url2").has_value());
    closeWith("btnCancel");
}

// ---------------------------------------------------------------------------------------------
// File types and protocols, through the registration the dialog is given

TEST_F(OptionsDialogTest, OkRegistersTheCheckedGroupsAndGivesBackOnlyWhatTheProgramHolds)
{
    start();
    // Plays the part of the system's registration: the calls below change this set and ownsGroup
    // reads it, so the dialog sees the effect of its own calls.
    QSet<int> owned{int(WebFileGroup::WebPages), int(WebFileGroup::Http), int(WebFileGroup::Ftp)};
    QStringList calls;
    TfrmOptions::Services services = ownServices();
    services.ownsGroup = [&owned](WebFileGroup g) { return owned.contains(int(g)); };
    services.registerGroup = [&](WebFileGroup g) {
        calls << QStringLiteral("register %1").arg(int(g));
        owned.insert(int(g));
    };
    services.handBackGroup = [&](WebFileGroup g) {
        calls << QStringLiteral("give back %1").arg(int(g));
        owned.remove(int(g));
    };
    services.registerAll = [&] {
        calls << "all";
        for (int g = 0; g < kWebFileGroups; ++g)
            owned.insert(g);
    };
    // Built by the test and not by the window, so window->optionsDialog() does not know it; the
    // controls have to be looked up through the dialog itself.
    TfrmOptions dialog(services, window.get());
    // A box for two extensions shows both as held.
    EXPECT_TRUE(control<QCheckBox>(&dialog, "chbOpenHTM")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(&dialog, "chbOpenMHTM")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(&dialog, "chbOpenFTP")->isChecked());

    // Groups 1, 3 and 5 are held at the start. Unchecking http gives 3 back and checking https
    // registers 4. Pages and ftp stay checked and are registered again as 1 and 5, while archives
    // (0) and shortcuts (2), neither checked nor held, cause no call.
    control<QCheckBox>(&dialog, "chbOpenHTTP")->setChecked(false);
    control<QCheckBox>(&dialog, "chbOpenHTTPS")->setChecked(true);
    control<QPushButton>(&dialog, "btnApply")->click();
    // In order: archives, pages, shortcuts, http, https, ftp; what the program never held (the
    // archives, the shortcuts) is left with its handler.
    EXPECT_EQ(calls, (QStringList{"register 1", "give back 3", "register 4", "register 5"}));

    calls.clear();
    // The button makes a single call for all groups, after which the boxes have to be read again
    // from ownsGroup.
    control<QPushButton>(&dialog, "btnSetDefaultBrowser")->click();
    EXPECT_EQ(calls, QStringList{"all"});
    EXPECT_EQ(prompts.notices.last(), MessageText("scfmSetDefault"));
    EXPECT_TRUE(control<QCheckBox>(&dialog, "chbOpenHTTP")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(&dialog, "chbOpenURL")->isChecked());
    // The archives' box shows what the program holds after the button too, so that the next OK
    // keeps them instead of giving them straight back.
    EXPECT_TRUE(control<QCheckBox>(&dialog, "chbOpenMHTM")->isChecked());
    // Emptied so that only the calls made by OK are judged below.
    calls.clear();
    control<QPushButton>(&dialog, "btnOK")->click();
    EXPECT_EQ(calls.filter("give back"), QStringList()) << calls.join(", ").toStdString();
    EXPECT_TRUE(owned.contains(int(WebFileGroup::WebArchives)));
}

TEST_F(OptionsDialogTest, ARegistrationThatLeavesTheTypesIsToldOnceInsteadOfTheSuccess)
{
    start();
    const QString problem = "the earlier handlers could not be recorded";
    QSet<int> owned;
    // Counts the attempts. The set of held groups stays empty throughout, as if each registration
    // had been turned down.
    int registrations = 0;
    TfrmOptions::Services services = ownServices();
    services.ownsGroup = [&owned](WebFileGroup g) { return owned.contains(int(g)); };
    // Nothing is taken: the record of the earlier handlers cannot be kept.
    services.registerGroup = [&](WebFileGroup) { ++registrations; };
    services.handBackGroup = [&](WebFileGroup g) { owned.remove(int(g)); };
    services.registerAll = [&] { ++registrations; };
    // A text returned here tells the dialog that the registration did not succeed, and is what the
    // user must be shown.
    services.registrationProblem = [&] { return problem; };
    TfrmOptions dialog(services, window.get());
    for (const char* name : {"chbOpenHTM", "chbOpenURL", "chbOpenHTTP"})
        control<QCheckBox>(&dialog, name)->setChecked(true);
    prompts.notices.clear();
    control<QPushButton>(&dialog, "btnApply")->click();
    // Three boxes lead to three attempts but to one notice; the same text shown once for each
    // group would only repeat itself.
    EXPECT_EQ(registrations, 3);
    EXPECT_EQ(prompts.notices, QStringList{problem});

    prompts.notices.clear();
    control<QPushButton>(&dialog, "btnSetDefaultBrowser")->click();
    // The list holds the problem alone, so the message of success must not have been shown before
    // or after it.
    EXPECT_EQ(prompts.notices, QStringList{problem});
    // The box was checked by hand above. It goes back to unchecked because it follows what the
    // program really holds, which is nothing.
    EXPECT_FALSE(control<QCheckBox>(&dialog, "chbOpenHTTP")->isChecked());
}

TEST_F(OptionsDialogTest, WithoutARegistrationTheFileTypeBoxesAreDisabled)
{
    start();
    open();
    // The window's own dialog has no registration in this test, so the boxes can neither show nor
    // change anything.
    for (const char* name : {"chbOpenHTM", "chbOpenMHTM", "chbOpenURL", "chbOpenHTTP", "chbOpenHTTPS", "chbOpenFTP"}) {
        EXPECT_FALSE(get<QCheckBox>(name)->isEnabled()) << name;
        EXPECT_FALSE(get<QCheckBox>(name)->isChecked()) << name;
    }
    EXPECT_FALSE(get<QPushButton>("btnSetDefaultBrowser")->isEnabled());
    // OK still has to work: it must pass over the file types without calling functions that were
    // not supplied.
    closeWith("btnOK");
}

TEST_F(OptionsDialogTest, OkWithNoProxyCheckedStoresTheEmptyChoiceAlsoAfterConnectDirectly)
{
    WriteFileBytes(profile.file("proxies.dat"), CrLfLines({"p.example:3128"}));
    start();
    window->commands().runUpdates();
    // Connecting directly stores the word CNTDIRECT under the same key that otherwise holds a
    // proxy's address.
    window->commands()["actCNTDirect"]->trigger();
    ASSERT_EQ(ReadSetting("Proxy"), "CNTDIRECT");
    open("actCustomizeProxy");
    // CNTDIRECT matches no listed proxy, so the only row is unchecked.
    EXPECT_EQ(get<QTreeWidget>("lvProxy")->topLevelItem(0)->checkState(0), Qt::Unchecked);
    closeWith("btnOK");
    // With no row checked, OK replaces CNTDIRECT by an empty value. The program then uses neither
    // a listed proxy nor the direct connection, and the mark moves to actIEConnection.
    EXPECT_EQ(fileValue("Proxy"), "");
    EXPECT_EQ(window->proxyMenu().currentProxy(), "");
    EXPECT_TRUE(window->commands()["actIEConnection"]->isChecked());
}

TEST_F(OptionsDialogTest, TheDialogIsTranslatedOnceBeforeItsFirstCategoryShowsAndTheProxyHeadersFollowTheLabels)
{
    start();
    int translations = 0;
    TfrmOptions::Services services;
    services.host = window.get();
    services.prompts = &prompts;
    services.registry = registry.get();
    services.profileFolder = profile.folder();
    // Counts its calls and renames two labels and one category, so the test can tell whether texts
    // derived from them were made before or after the translation.
    services.translate = [&translations](QWidget& form) {
        ++translations;
        form.findChild<QLabel*>("lblPServer")->setText("Adresse:");
        form.findChild<QLabel*>("lblPPort")->setText("Anschluss:");
        form.findChild<QListWidget*>("lvOptions")->item(TfrmOptions::ProxyServer)->setText("Proxyserver");
    };
    TfrmOptions dialog(services, window.get());
    // Set before show(), because the first showing is what selects the category.
    dialog.StartCategory = TfrmOptions::ProxyServer;
    EXPECT_EQ(translations, 0);
    // Showing the dialog has to translate first and select the category second. In the other order
    // the caption would still carry the untranslated name.
    dialog.show();
    EXPECT_EQ(translations, 1);
    EXPECT_EQ(control<QLabel>(&dialog, "pnlCaption")->text(), "  Proxyserver");
    // The column headers have no translation of their own here; they must be copied from the two
    // labels after those have been translated.
    const QTreeWidgetItem* header = control<QTreeWidget>(&dialog, "lvProxy")->headerItem();
    EXPECT_EQ(header->text(0), "Adresse:");
    EXPECT_EQ(header->text(1), "Anschluss:");
    // Showing the dialog a second time must not translate again, as the texts would then be looked
    // up from words already translated.
    dialog.hide();
    dialog.show();
    EXPECT_EQ(translations, 1);
}

// ---------------------------------------------------------------------------------------------
// The keyboard

TEST_F(OptionsDialogTest, TheDialogIsWorkedFromTheKeyboard)
{
    start();
    FlushSettings();
    const QByteArray before = settingsFile();
    TfrmOptions* dialog = open();
    dialog->activateWindow();
    // Key events depend on the focus, and the focus on the window being active, so both are waited
    // for before the first key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto* categories = get<QListWidget>("lvOptions");
    ASSERT_TRUE(QTest::qWaitFor([&] { return categories->hasFocus(); }, 5000));
    // Arrows go through the categories.
    QTest::keyClick(categories, Qt::Key_Down);
    QTest::keyClick(categories, Qt::Key_Down);
    QTest::keyClick(categories, Qt::Key_Down);
    // Three steps down from row 0 lead to row 3, Close Window.
    EXPECT_EQ(dialog->currentCategory(), TfrmOptions::CloseWindow);
    EXPECT_EQ(get<QLabel>("pnlCaption")->text(), "  Close Window");
    // Escape is Cancel.
    QPointer<TfrmOptions> first = dialog;
    // Sent to the list and not to the dialog, so it also shows that the list lets Escape through
    // to the dialog.
    QTest::keyClick(categories, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 5000));
    EXPECT_EQ(settingsFile(), before);

    // Tab reaches the page's first box, Space turns it, Enter is OK.
    dialog = open();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    categories = get<QListWidget>("lvOptions");
    categories->setFocus();
    categories->setCurrentRow(TfrmOptions::CloseWindow);
    auto* box = get<QCheckBox>("chbMClickClose");
    // Each Tab goes to whichever control has the focus at that moment. The limit of 10 makes a
    // broken tab order end in the check below and not in an endless loop.
    for (int i = 0; i < 10 && !box->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Space);
    // The box started checked, as the settings file does not name its key, so one press of Space
    // unchecks it.
    EXPECT_FALSE(box->isChecked());
    QPointer<TfrmOptions> second = dialog;
    // Return is pressed while the check box has the focus; it has to reach the OK button without
    // the user moving there.
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.isNull(); }, 5000));
    EXPECT_EQ(fileValue("MClickClose"), "no");
}
