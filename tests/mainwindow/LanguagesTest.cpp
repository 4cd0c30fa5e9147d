// The interface languages through the real windows: the shipped files against the program's
// texts, switching the main window's language from the Tools menu, every window translated by a
// file of test texts, and damaged files.
#include "support/MainWindowFixture.h"

#include "app/AccessKeys.h"
#include "app/CommandTable.h"
#include "app/InterfaceLanguage.h"
#include "app/MessageTexts.h"
#include "app/Version.h"
#include "mainwindow/MenuBar.h"
#include "mainwindow/Toolbars.h"
#include "pages/TfrmExit.h"
#include "platform/LanguageFile.h"
#include "platform/SafeFile.h"
#include "support/EnglishLanguageFile.h"
#include "support/FileBytes.h"
#include "support/TranslatedWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QHash>
#include <QKeySequence>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStringListModel>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include <functional>

#include <sys/stat.h>

namespace {

// The path comes from the build as a string literal and is used without a closing slash, so
// whoever joins a file name to it adds "/" first.
const QString kShipped = QStringLiteral(ORVEX_LANG_FOLDER);

// Checks with EXPECT, since ASSERT cannot leave a function that returns a value: on a missing or
// damaged file the failures are recorded and the parsed result is still returned. The caller's
// later comparisons may then fail as well, so the first message is the one to read.
LanguageFile ShippedFile(const char* name)
{
    const QByteArray bytes = ReadFileBytes(kShipped + "/" + name);
    EXPECT_FALSE(bytes.isEmpty()) << name << " is not in " << kShipped.toStdString();
    LanguageFile::ParseResult result;
    LanguageFile file = LanguageFile::parse(bytes, QString::fromLatin1(name), &result);
    EXPECT_EQ(result.skippedLines, 0) << name;
    EXPECT_FALSE(result.legacyText) << name << " is not UTF-8";
    return file;
}

// Runs the main window against a language folder of the test's own, which starts without language
// files shipped by this class. A test puts files there with ship() or WriteFileBytes(), calls
// start(), and then changes language through the menu with pick(), so the command, the saved
// setting and the retranslation are exercised together.
class Languages : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        RestoreDefaultMessageTexts();
        ResetFileProblemReports();
        SetFileProblemHandler([this](const QString& path, const QString& message) { reports << path + ": " + message; });
        QDir().mkpath(langFolder());
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        // The handler captured this fixture's pointer, so it has to go before the fixture is
        // destroyed; a later problem report would otherwise write to a dead object.
        SetFileProblemHandler({});
        ResetFileProblemReports();
        // The current language and the message texts are shared by the whole process, not held by
        // the window. Without these two resets the next test would begin in the language this one
        // ended in.
        SetCurrentLanguageFile(QString::fromLatin1(kEnglishLanguageFile));
        RestoreDefaultMessageTexts();
    }
    // The folder name is appended directly, so programFolder must already end in a slash.
    QString langFolder() const { return ctx.programFolder + "Lang/"; }
    // QFile::copy does not overwrite, so shipping a name that is already in the folder fails. The
    // ASSERT leaves only this helper; the calling test goes on.
    void ship(const char* name) { ASSERT_TRUE(QFile::copy(kShipped + "/" + name, langFolder() + name)) << name; }
    // The item of the Interface Language submenu, as the user opens it.
    QAction* languageItem(const QString& name)
    {
        // The commands are brought up to date first, so that a check mark read from the returned
        // item shows the present language.
        window->commands().runUpdates();
        QMenu* menu = window->tbtMainMenu()->menu("mInterfaceLanguage");
        if (!menu)
            return nullptr;
        // Emitting the signal stands in for opening the menu, so its list follows the files in the
        // folder at this moment without a pop-up on the screen.
        emit menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->objectName() == name)
                return a;
        return nullptr;
    }
    // Changes the language the way a user does, by triggering the menu item. The updates run again
    // afterwards because the tests read the commands' checked state straight after. A missing item
    // ends only this helper, with the language unchanged.
    void pick(const char* name)
    {
        QAction* item = languageItem(QString::fromLatin1(name));
        ASSERT_TRUE(item) << name << " is not in the menu";
        item->trigger();
        window->commands().runUpdates();
    }
    QAction* command(const char* name) const { return window->commands()[name]; }
    QStringList menuItems()
    {
        QStringList names;
        // Called for its side effect of filling the submenu; the returned item is of no interest.
        languageItem(QString());
        for (QAction* a : window->tbtMainMenu()->menu("mInterfaceLanguage")->actions())
            names << (a->isSeparator() ? QStringLiteral("-") : CommandCaption(*a));
        return names;
    }
    // The menus of the menu bar and their submenus, the languages listed as the user opens them.
    QList<QMenu*> menuTree()
    {
        // Fills the language submenu before the walk, which would otherwise collect whatever its
        // last opening left there.
        languageItem(QString());
        QList<QMenu*> out;
        // A std::function because the lambda calls itself. Each menu is added before its submenus,
        // so the list runs from the top down.
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            out << menu;
            for (QAction* a : menu->actions())
                if (a->menu())
                    walk(a->menu());
        };
        // Starts from the menu bar's own actions and leaves out the menu named mDummies with
        // everything below it.
        for (QAction* a : window->tbtMainMenu()->menuBar()->actions())
            if (a->menu() && a->menu()->objectName() != "mDummies")
                walk(a->menu());
        return out;
    }

    QStringList reports;
};

// ---- The shipped files ------------------------------------------------------------------------

QString SectionKey(const QString& section, const QString& key) { return section + "/" + key; }

// Compares in both directions: each text collected from the program must be in eng.lng with the
// same value, and each key of eng.lng must still belong to a text of the program. The lists are
// gathered first and checked at the end, so one run names all the differences.
TEST(ShippedLanguageFiles, EnglishHoldsExactlyTheProgramsOwnTexts)
{
    QStringList untranslated;
    QList<LanguageSection> sections;
    {
        // The host lives only while the texts are collected; the sections are declared outside the
        // block because they are needed after it is gone.
        TranslationHost host;
        sections = EnglishTexts(host, &untranslated);
    }
    EXPECT_TRUE(untranslated.isEmpty()) << "never translated: " << untranslated.join(", ").toStdString();
    const LanguageFile shipped = ShippedFile("eng.lng");
    QStringList missing, different, stale;
    // Holds section and key in folded case, so a key of the file that differs from the program's
    // only in upper or lower case does not count as stale.
    QSet<QString> known;
    for (const LanguageSection& section : sections) {
        for (const FormText& text : section.texts) {
            known.insert(SectionKey(section.name, text.key).toCaseFolded());
            // A null value means the key is absent, while an empty one is present and goes on to
            // the comparison. A language file has one line for each text, so a run of line breaks
            // in the program's text is compared as one space: "One\r\n\r\nTwo" must stand in the
            // file as "One Two".
            const QString value = shipped.value(section.name, text.key);
            if (value.isNull())
                missing << SectionKey(section.name, text.key);
            else if (value != QString(text.text).replace(QRegularExpression("[\r\n]+"), " "))
                different << SectionKey(section.name, text.key) + ": \"" + value + "\" is \"" + text.text + "\"";
        }
    }
    for (const QString& section : shipped.sections())
        for (const QString& key : shipped.keys(section))
            if (!known.contains(SectionKey(section, key).toCaseFolded()))
                stale << SectionKey(section, key);
    const std::string regenerate = " (cmake --build build --target eng.lng writes Lang/eng.lng anew)";
    EXPECT_TRUE(missing.isEmpty()) << "not in eng.lng: " << missing.join(", ").toStdString() << regenerate;
    EXPECT_TRUE(different.isEmpty()) << "changed: " << different.join("; ").toStdString() << regenerate;
    EXPECT_TRUE(stale.isEmpty()) << "no longer in the program: " << stale.join(", ").toStdString() << regenerate;
}

// The placeholders a message is completed with ("%1", "%2").
QStringList Placeholders(const QString& text)
{
    QStringList found;
    // Matches a percent sign and one digit, so "%12" counts as "%1". Sorting lets a translation
    // change the word order: "%2 of %1" and "%1 of %2" both give "%1", "%2". Repeats are kept, so
    // using "%1" twice differs from using it once.
    QRegularExpressionMatchIterator it = QRegularExpression("%\\d").globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    found.sort();
    return found;
}

// English is the measure: a translation needs a text for each of its keys, with the same
// placeholders. A lost "%1" would drop a value from the message, and an added one would appear to
// the user unreplaced.
TEST(ShippedLanguageFiles, EveryTranslationHasEveryKeyOfEnglish)
{
    const LanguageFile english = ShippedFile("eng.lng");
    for (const char* name : {"chs.lng", "ger.lng"}) {
        SCOPED_TRACE(name);
        const LanguageFile translation = ShippedFile(name);
        QStringList missing, placeholders;
        // Count how many texts equal the English ones, to notice a file that was copied and not
        // translated. Fewer than one in ten may be equal: of 2000 keys, 199 pass and 200 fail.
        int keys = 0, same = 0;
        for (const QString& section : english.sections()) {
            for (const QString& key : english.keys(section)) {
                ++keys;
                const QString value = translation.value(section, key);
                // Empty counts as missing here, unlike in the test of the English file, where only
                // an absent key does. The continue keeps such a key out of the two comparisons
                // below.
                if (value.isEmpty()) {
                    missing << SectionKey(section, key);
                    continue;
                }
                if (Placeholders(value) != Placeholders(english.value(section, key)))
                    placeholders << SectionKey(section, key);
                if (value == english.value(section, key))
                    ++same;
            }
        }
        EXPECT_TRUE(missing.isEmpty()) << "missing: " << missing.join(", ").toStdString();
        EXPECT_TRUE(placeholders.isEmpty()) << "placeholders differ: " << placeholders.join(", ").toStdString();
        // Names (Google, Flash, HTML) stay as they are; the texts around them do not.
        EXPECT_LT(same * 10, keys) << same << " of " << keys << " keys keep the English text";
        // The other direction, for sections only: a section name that English does not have, such
        // as a misspelled one, fails. Extra keys inside a known section are not looked for.
        for (const QString& section : translation.sections())
            EXPECT_TRUE(english.sections().contains(section, Qt::CaseInsensitive)) << section.toStdString();
    }
}

// ---- Switching the main window's language -----------------------------------------------------

TEST_F(Languages, SwitchingToGermanAndBackTranslatesMenusButtonsHintsAndMessages)
{
    for (const char* name : {"eng.lng", "ger.lng", "chs.lng"})
        ship(name);
    // Written before start() so that the window opens no home page; the pages present when Close
    // All is triggered are then the ones this test opens.
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    start();
    const LanguageFile german = ShippedFile("ger.lng");
    const QString section = "TfrmOrvexBrowser";
    // These pointers are taken once and read again after each switch, so the test also demands
    // that the existing menu and button are retitled in place and not replaced by new ones.
    QMenu* file = window->tbtMainMenu()->menu("mFile");
    CommandButton* size = window->tbtButtons()->button(12);
    ASSERT_TRUE(file && size);
    ASSERT_EQ(file->title(), "&File");
    ASSERT_EQ(size->text(), "Size");
    ASSERT_TRUE(command("actILEnglish")->isChecked());

    pick("actILGerman");
    // A switch has to reach three places: the language in use, the program's context and the saved
    // setting that the next start reads.
    EXPECT_EQ(CurrentLanguageFile(), "ger.lng");
    EXPECT_EQ(ctx.languageFile, "ger.lng");
    EXPECT_EQ(ReadSetting(Key::LangFile), "ger.lng");
    EXPECT_TRUE(command("actILGerman")->isChecked());
    EXPECT_FALSE(command("actILEnglish")->isChecked());
    // The menu, a button with its own caption and one showing its command's, a hint.
    EXPECT_EQ(file->title(), german.value(section, "actMFile_C"));
    EXPECT_EQ(size->text(), german.value(section, "bTextSize_C"));
    EXPECT_EQ(window->tbtButtons()->button(1)->toolTip(), german.value(section, "actForward_H"));
    EXPECT_EQ(command("actCloseAll")->text(), german.value(section, "actCloseAll_C"));
    EXPECT_EQ(command("actCloseAll")->statusTip(), german.value(section, "actCloseAll_H"));
    // Shows that the caption really changed; the comparisons with the file would also hold if
    // German had the English text.
    EXPECT_NE(file->title(), "&File");
    // A message box, asked in the new language.
    window->pages().OpenText("http://one.test/");
    window->pages().OpenText("http://two.test/");
    window->commands().runUpdates();
    command("actCloseAll")->trigger();
    ASSERT_FALSE(prompts.questions.isEmpty());
    EXPECT_EQ(prompts.questions.last(), german.value("Messages", "scfmCloseAll"));

    pick("actILEnglish");
    EXPECT_EQ(ReadSetting(Key::LangFile), "eng.lng");
    EXPECT_EQ(file->title(), "&File");
    EXPECT_EQ(size->text(), "Size");
    // Compared without its access key, because in English the command's text may carry an added
    // "&". In German the text is taken from the file as it stands, so text() is compared directly
    // above.
    EXPECT_EQ(CommandCaption(*command("actCloseAll")), "Close All");
    EXPECT_EQ(window->tbtButtons()->button(1)->toolTip(), command("actForward")->toolTip());
    // Asked a second time on purpose: last() would still be the German question if no new box had
    // come up, so the next check proves both the box and its language.
    command("actCloseAll")->trigger();
    EXPECT_EQ(prompts.questions.last(), "Are you sure you want to close all browser windows?");
    EXPECT_TRUE(command("actILEnglish")->isChecked());
    EXPECT_FALSE(command("actILGerman")->isChecked());
}

// The windows the main window opens come up in its language: the options dialog (translated
// as it first shows, and only then), the tips, the link and the button dialogs.
TEST_F(Languages, WindowsOpenedFromTheMainWindowComeUpInItsLanguage)
{
    ship("ger.lng");
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    start();
    pick("actILGerman");
    const LanguageFile german = ShippedFile("ger.lng");
    int optionsTranslations = 0;
    // The recorder is told of each form being translated and counts just the options dialog. It
    // refers to a local variable, so it must not outlive this test.
    SetTranslationRecorder([&optionsTranslations](QWidget* form) {
        if (form->objectName() == "TfrmOptions")
            ++optionsTranslations;
    });
    // Removes the recorder on every way out, including a failed ASSERT. It is declared after the
    // counter and so is destroyed before it, which keeps the recorder from ever referring to a
    // counter that is gone.
    struct NoRecorder {
        ~NoRecorder() { SetTranslationRecorder({}); }
    } noRecorder;

    command("actOBrowserOptions")->trigger();
    auto* options = window->findChild<QDialog*>("TfrmOptions");
    ASSERT_TRUE(options);
    EXPECT_EQ(optionsTranslations, 1);
    EXPECT_EQ(options->windowTitle(), german.value("TfrmOptions", "Caption"));
    EXPECT_EQ(options->findChild<QListWidget*>("lvOptions")->item(0)->text(), german.value("TfrmOptions", "lvOptionsItem0"));
    EXPECT_EQ(options->findChild<QPushButton*>("btnApply")->text(), german.value("TfrmOptions", "btnApply_C"));
    // The proxy list's headings are the labels' German captions.
    EXPECT_EQ(options->findChild<QTreeWidget*>("lvProxy")->headerItem()->text(1), german.value("TfrmOptions", "lblPPort_C"));
    // Showing the dialog again must not translate it again, so the count has to stay at 1.
    options->hide();
    options->show();
    EXPECT_EQ(optionsTranslations, 1);
    options->close();

    // Each row names the command to trigger, the object name of the dialog it opens, and one key
    // of the language file with the button that shows its text.
    const struct {
        const char* command;
        const char* window;
        const char* key;
        const char* widget;
    } opened[] = {
        {"actTips", "TfrmTips", "btnNext_C", "btnNext"},
        {"actOpenLink", "TfrmOpenLink", "cbBack_C", "cbBack"},
        {"actDonate", "TfrmDonate", "cbRemind_C", "cbRemind"},
    };
    for (const auto& row : opened) {
        SCOPED_TRACE(row.window);
        command(row.command)->trigger();
        QWidget* made = nullptr;
        // The dialog may appear only after trigger() has returned, so the wait runs the event loop
        // for up to five seconds. The condition stores the dialog in made as soon as it is found.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (made = window->findChild<QDialog*>(row.window)) != nullptr; }, 5000));
        EXPECT_EQ(made->windowTitle(), german.value(row.window, "Caption"));
        EXPECT_EQ(made->findChild<QAbstractButton*>(row.widget)->text(), german.value(row.window, row.key));
        made->close();
        // The dialog is a child of the main window; deleting it here also takes it out of the
        // parent's list, so the window does not destroy it a second time.
        delete made;
    }
}

// Covers the three kinds of entries: the built-in English, known languages whose file is present,
// and unknown .lng files, listed by bare name after a separator. A file with another ending, like
// notes.txt, must not appear even though its content would parse.
TEST_F(Languages, MenuListsTheLanguagesOfTheFolder)
{
    ship("ger.lng");
    ship("chs.lng");
    WriteFileBytes(langFolder() + "xyz.lng", "[TfrmOrvexBrowser]\r\nactCloseAll_C=Xyz Close\r\n");
    WriteFileBytes(langFolder() + "notes.txt", "[TfrmOrvexBrowser]\r\nactCloseAll_C=Not a language\r\n");
    start();
    // English is always there, built in; the others only with their files; in the table's order.
    EXPECT_EQ(menuItems(), QStringList({"Chinese Simplified", "English", "German", "-", "xyz"}));

    // The files change while the window is open, so the next list must come from the folder as it
    // is now. A shipped eng.lng must not add a second English entry.
    QFile::remove(langFolder() + "chs.lng");
    ship("eng.lng");
    EXPECT_EQ(menuItems(), QStringList({"English", "German", "-", "xyz"}));

    // Files outside the table of known languages get numbered names counted from 0, so xyz.lng,
    // the only one here, is actILFile0.
    pick("actILFile0");
    EXPECT_EQ(ReadSetting(Key::LangFile), "xyz.lng");
    EXPECT_EQ(command("actCloseAll")->text(), "Xyz Close");
    EXPECT_TRUE(languageItem("actILFile0")->isChecked());
    EXPECT_FALSE(command("actILEnglish")->isChecked());
    // The language commands keep their own texts in every language.
    EXPECT_EQ(command("actILGerman")->text(), "German");
    EXPECT_EQ(command("actILGerman")->statusTip(), "ger.lng");
}

TEST_F(Languages, EnglishAtCreationReadsNoFileButPickingItDoes)
{
    // An English file whose texts differ from the built-in ones shows which were read.
    WriteFileBytes(langFolder() + "eng.lng", "[TfrmOrvexBrowser]\r\nactCloseAll_C=Close Every Page\r\n"
                                             "[Messages]\r\nscfmCloseAll=Close them all?\r\n");
    // The differing eng.lng is already in the folder at this point, so finding the built-in texts
    // below proves that creation did not read it.
    start();
    EXPECT_EQ(CommandCaption(*command("actCloseAll")), "Close All");
    EXPECT_EQ(MessageText("scfmCloseAll"), "Are you sure you want to close all browser windows?");
    EXPECT_TRUE(AutomaticAccessKeys());
    // English is already current, yet choosing it must load the file. Both a caption and a message
    // are checked because they are kept apart: one on the command, one in the message texts.
    pick("actILEnglish");
    EXPECT_EQ(CommandCaption(*command("actCloseAll")), "Close Every Page");
    EXPECT_EQ(MessageText("scfmCloseAll"), "Close them all?");
}

// The key of the language file that gives a menu item its caption: its command's, or for a
// submenu the command it follows.
QString CaptionKey(const QAction* item)
{
    // An item named actNew gives "actNew_C". A submenu whose name ends in "Item" loses those four
    // letters first, so actThingItem would give "actThing_C"; an ordinary item with that ending
    // keeps it. mWebmail follows neither pattern and is answered first.
    const QString name = item->objectName();
    if (name == "mWebmail")
        return "actMail_C";
    return (item->menu() && name.endsWith("Item") ? name.chopped(4) : name) + "_C";
}

// The English check runs at the start and again after a visit to German, so that added keys are
// shown to disappear with the switch and to come back afterwards.
TEST_F(Languages, MenuItemsHaveAccessKeysInEnglishAndTheFilesCaptionsInGerman)
{
    for (const char* name : {"eng.lng", "ger.lng"})
        ship(name);
    writeSettingsFile("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\n\r\n");
    start();
    const QString section = "TfrmOrvexBrowser";
    const LanguageFile english = ShippedFile("eng.lng");
    const LanguageFile german = ShippedFile("ger.lng");

    // English: each command item keeps its caption and has a key, the one of no other item of
    // its menu; only an item whose letters every menu showing it has taken goes without.
    const auto checkEnglish = [&] {
        int keyed = 0, items = 0;
        const QList<QMenu*> tree = menuTree();
        // Collects the texts of all other items in every menu that contains this one. A command
        // can sit in several menus with a single text, so its letter has to be free in all of
        // them. The texts include the "&", which shows the letters already taken.
        const auto neighbours = [&tree](const QAction* item) {
            QStringList captions;
            for (const QMenu* menu : tree)
                if (menu->actions().contains(item))
                    for (const QAction* other : menu->actions())
                        if (other != item)
                            captions << other->text();
            return captions;
        };
        for (QMenu* menu : tree) {
            SCOPED_TRACE(menu->objectName().toStdString());
            // Starts empty for each menu, since the same letter may be used again in another one.
            // mnemonic() turns "E&xit" into Alt+X and gives an empty sequence for a text without a
            // key.
            QHash<QKeySequence, QString> keys;
            for (QAction* a : menu->actions()) {
                const QKeySequence key = QKeySequence::mnemonic(a->text());
                if (!key.isEmpty()) {
                    EXPECT_FALSE(keys.contains(key)) << a->text().toStdString() << " and "
                                                     << keys.value(key).toStdString();
                    keys.insert(key, a->text());
                }
                // Items without the property still took part in the duplicate check above, as
                // their keys can clash too, but the rules for automatic keys do not apply to them.
                if (!a->property(kAutoAccessKeyProperty).toBool())
                    continue;
                ++items;
                const QString own = CommandCaption(*a);
                const QString file = english.value(section, CaptionKey(a));
                if (!file.isEmpty())
                    EXPECT_EQ(own, file) << CaptionKey(a).toStdString();
                // An item without a key is accepted only if assigning one again, against the same
                // neighbours, leaves the caption unchanged, which means that no letter was left
                // for it.
                if (!HasAccessKey(a->text()))
                    EXPECT_EQ(WithAccessKey(own, neighbours(a)), own) << "a letter is free";
                // The key must be marked inside the caption and nothing else altered: taking the
                // first "&" out of "Close &All" has to give "Close All" again.
                if (a->text() != own) {
                    ++keyed;
                    EXPECT_EQ(QString(a->text()).remove(a->text().indexOf('&'), 1), own);
                }
            }
        }
        // Lower limits that keep the loops from passing on an empty or half-filled menu tree. An
        // action counts once for each menu that shows it. Fewer than 20 may lack a key: with 160
        // items at least 141 need one.
        EXPECT_GT(items, 150);
        EXPECT_GT(keyed, items - 20);
    };
    checkEnglish();
    // Buttons show their commands' captions without the keys.
    EXPECT_EQ(window->tbtButtons()->button(0)->text(), CommandCaption(*command("actBack")));
    EXPECT_NE(command("actBack")->text(), CommandCaption(*command("actBack")));

    pick("actILGerman");
    // Counts the captions that really came from the file. Without the minimum below, a wrong key
    // rule in CaptionKey would find no texts and the comparisons would be skipped unnoticed.
    int fromFile = 0;
    for (QMenu* menu : menuTree()) {
        for (QAction* a : menu->actions()) {
            if (!a->property(kAutoAccessKeyProperty).toBool())
                continue;
            SCOPED_TRACE(a->objectName().toStdString());
            // No key but the file's: the caption it gives, or the one the item had.
            EXPECT_EQ(a->text(), CommandCaption(*a));
            const QString file = german.value(section, CaptionKey(a));
            if (!file.isEmpty()) {
                EXPECT_EQ(a->text(), file);
                ++fromFile;
            }
        }
    }
    EXPECT_GT(fromFile, 150);

    pick("actILEnglish");
    checkEnglish();
}

// Here German is set before the window is made, so the captions come from creation and not from a
// switch. The file's own captions stand as they are, hence no automatic access keys.
TEST_F(Languages, StartsInTheLanguageOfTheSettingsWithItsMessages)
{
    ship("ger.lng");
    writeSettingsFile("[Orvex Browser Settings]\r\nLangFile=ger.lng\r\n\r\n");
    ctx.languageFile = "ger.lng";
    start();
    const LanguageFile german = ShippedFile("ger.lng");
    EXPECT_EQ(command("actCloseAll")->text(), german.value("TfrmOrvexBrowser", "actCloseAll_C"));
    EXPECT_EQ(MessageText("sNewFolder"), german.value("Messages", "sNewFolder"));
    EXPECT_FALSE(AutomaticAccessKeys());
    EXPECT_TRUE(command("actILGerman")->isChecked());
    // A dialog made now is in German too.
    TfrmExit exit;
    EXPECT_EQ(exit.findChild<QPushButton*>("btnNo")->text(), german.value("TfrmExit", "btnNo_C"));
}

// ---- Every window in test texts ---------------------------------------------------------------

// Test texts are their keys in brackets; what is left once they are taken out has no letter.
QString TestText(const QString& key) { return QStringLiteral("\u27E6%1\u27E7").arg(key); }

// Takes out each bracketed key, up to the nearest closing bracket, and looks for letters in the
// rest. A key followed by ": 5" passes, because digits and punctuation need no translation; a key
// followed by " Close" fails. A text without letters passes even with no key in it.
bool OnlyTestTexts(const QString& text)
{
    static const QRegularExpression tests("\u27E6[^\u27E7]*\u27E7");
    QString rest = text;
    rest.remove(tests);
    // The program's version ("8.02 build 001") is the same in every language.
    rest.remove(QString::fromLatin1(kVersionText));
    for (const QChar c : rest)
        if (c.isLetter())
            return false;
    return true;
}

// Every text the window shows, by the object that shows it, found without the walk the
// translation uses: every object of the window, named or not.
void ShownTexts(QObject* object, QWidget* root, QStringList& out)
{
    // The class name stands in for a missing object name, so that a failure still tells which kind
    // of object shows the text.
    const QString name = object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                                         : object->objectName();
    // Each entry reads name.what=text. The test later cuts at the first "=", so a text may itself
    // contain that sign. Empty texts are dropped, as there is nothing to translate.
    auto take = [&](const QString& what, const QString& text) {
        if (!text.isEmpty())
            out << name + "." + what + "=" + text;
    };
    // The root is exempt because its own name may begin with "Tfrm", which would end the search at
    // once. For a nested window the return also leaves out everything below it.
    if (object != root) {
        if (auto* widget = qobject_cast<QWidget*>(object); widget && object->objectName().startsWith("Tfrm"))
            return;  // a window of its own
    }
    // The language commands show their languages' names and files in every language.
    const bool languageCommand = object->objectName().startsWith("actIL");
    if (auto* action = qobject_cast<QAction*>(object); action && !languageCommand && !action->isSeparator()) {
        take("text", action->text());
        take("toolTip", action->toolTip());
        take("statusTip", action->statusTip());
    }
    // A list model is not a widget, so its entries are reached only because the recursion follows
    // all child objects.
    if (auto* model = qobject_cast<QStringListModel*>(object))
        for (const QString& entry : model->stringList())
            take("entry", entry);
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        // Other child widgets can have a window title that is nowhere displayed, so it is read
        // only where the user sees it.
        if (widget == root || qobject_cast<QToolBar*>(widget) || qobject_cast<QDockWidget*>(widget))
            take("windowTitle", widget->windowTitle());
        take("toolTip", widget->toolTip());
        take("statusTip", widget->statusTip());
        if (auto* menu = qobject_cast<QMenu*>(widget))
            take("title", menu->title());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            take("text", button->text());
        if (auto* label = qobject_cast<QLabel*>(widget))
            take("text", label->text());
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            take("title", group->title());
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // What a box marked as the user's holds (a file, an address) is the same in every language.
            if (widget->property(kTranslateProperty).toString() != QLatin1String("none"))
                take("text", edit->text());
            take("placeholder", edit->placeholderText());
        }
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i)
                take("item", combo->itemText(i));
        if (auto* list = qobject_cast<QListWidget*>(widget))
            for (int i = 0; i < list->count(); ++i)
                take("item", list->item(i)->text());
        if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
            // A hidden header makes the condition false from the start, so its column texts are
            // not collected.
            for (int c = 0; !tree->isHeaderHidden() && c < tree->columnCount(); ++c)
                take("column", tree->headerItem()->text(c));
            // Reads only the first column of the top-level entries; nested entries and further
            // columns are not covered here.
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                take("item", tree->topLevelItem(i)->text(0));
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                take("tab", tabs->tabText(i));
        if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            take("text", plain->toPlainText());
        if (auto* rich = qobject_cast<QTextEdit*>(widget))
            take("text", rich->toPlainText());
    }
    for (QObject* child : object->children())
        ShownTexts(child, root, out);
}

// English and its messages again once a test that changed the language ends.
struct EnglishAfterwards {
    // Gives a plain TEST the language reset that the Languages fixture does in TearDown. As a
    // destructor it also runs when a test ends early.
    ~EnglishAfterwards()
    {
        SetCurrentLanguageFile(QString::fromLatin1(kEnglishLanguageFile));
        RestoreDefaultMessageTexts();
    }
};

TEST(LanguageWindows, EveryWindowTranslatedByTestTextsShowsOnlyTestTexts)
{
    // Declared before the host and so destroyed after it: the language goes back to English once
    // the host is gone.
    const EnglishAfterwards english;
    TranslationHost host;
    // A file of test texts for every key of the English file.
    QList<LanguageSection> sections = EnglishTexts(host);
    // Replaces each text by its own bracketed key. A text that the translation misses then keeps
    // its English letters and stands out, and a test text in the wrong place names the key it came
    // from.
    for (LanguageSection& section : sections)
        for (FormText& text : section.texts)
            text.text = TestText(text.key);
    WriteFileBytes(host.languageFolder() + "test.lng", LanguageFileText(sections));
    SetCurrentLanguageFile("test.lng");
    host.ctx.languageFile = "test.lng";
    // Without the user's data: no page opened at start, no favorites.
    WriteSetting("StartsWithHomePage", "no");
    QDir().mkpath(host.profile.folder() + "Favorites");

    for (const TranslatedWindow& row : TranslatedWindows()) {
        SCOPED_TRACE(row.name);
        // Remembers the top-level widgets that existed earlier, so that menus left from a previous
        // row are not counted as this window's. The pointers are only compared, not followed.
        const QWidgetList before = QApplication::topLevelWidgets();
        std::unique_ptr<QWidget> window = row.make(host);
        // The main window with its menus filled, as the start-up leaves it.
        if (auto* main = qobject_cast<TfrmOrvexBrowser*>(window.get()))
            EXPECT_TRUE(QTest::qWaitFor([main] { return main->startupComplete(); }, 10000));
        QStringList shown;
        // The window is passed both as the starting object and as the root that the search
        // compares with.
        ShownTexts(window.get(), window.get(), shown);
        // The pop-up menus the window made without a parent window.
        for (QWidget* made : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(made) && !made->parentWidget() && !before.contains(made))
                ShownTexts(made, made, shown);
        QStringList untranslated;
        for (const QString& text : std::as_const(shown))
            if (!OnlyTestTexts(text.section('=', 1)))
                untranslated << text;
        // A window in which no text was found would pass the next check without proving anything.
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_TRUE(untranslated.isEmpty()) << "untranslated: " << untranslated.join("\n").toStdString();
    }
}

// ---- Damaged files ----------------------------------------------------------------------------

enum class Damage { Binary, TenMegabytes, NoWindowSections, UnknownWidgets, MissingKeys, HalfUtf8, Fifo, Empty, OutsideTheFolder };

struct DamageCase {
    const char* name;
    Damage damage;
};

// GoogleTest finds this overload by the parameter's type and prints the case's name in failure
// messages instead of the bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Takes its set-up, clean-up and helpers from Languages, so each damaged file gets a fresh window
// and the language is reset after it.
class DamagedLanguageFiles : public Languages, public ::testing::WithParamInterface<DamageCase> {};

// The switch prepares one kind of bad file and decides whether its good lines should take effect;
// the part after it is the same for all. Texts that no case supplies must stay English, and the
// window must start and remain usable.
TEST_P(DamagedLanguageFiles, LoadWithoutHarmAndKeepEnglishWhereTheyHaveNoText)
{
    const QString path = langFolder() + "bad.lng";
    QString language = "bad.lng";
    // What a file translates where it can: the close-all command and the group message.
    const QByteArray good = "[TfrmOrvexBrowser]\r\nactCloseAll_C=Alle schliessen\r\n[Messages]\r\nsGroup=Gruppe\r\n";
    bool translates = false;
    switch (GetParam().damage) {
    case Damage::Binary: {
        QByteArray bytes;
        // A fixed seed gives the same 64 KiB on each run, so a failure can be repeated. The
        // unsigned arithmetic wraps at 32 bits and the top byte is used: the first state is 7 *
        // 1664525 + 1013904223 = 1025555898, whose top byte is 61, the character "=".
        quint32 state = 7;
        for (int i = 0; i < 64 * 1024; ++i) {
            state = state * 1664525u + 1013904223u;
            bytes += char(state >> 24);
        }
        WriteFileBytes(path, bytes);
        break;
    }
    case Damage::TenMegabytes: {
        QByteArray bytes = good;
        // The good text ends inside [Messages], so the huge line belongs to that section. The New
        // command therefore keeps its English caption, while the good lines before it must still
        // be read.
        bytes += "actNew_C=" + QByteArray(10 * 1024 * 1024, 'x') + "\r\n";
        WriteFileBytes(path, bytes);
        translates = true;
        break;
    }
    // translates stays false because the file has no caption for the close-all command. It does
    // hold sGroup, which is why the branch for false below checks only the caption and not that
    // message.
    case Damage::NoWindowSections:
        WriteFileBytes(path, "[Messages]\r\nsGroup=Gruppe\r\n");
        break;
    // Names the main window's section a second time, so the caption from its first appearance must
    // survive the repetition, and keys or windows that do not exist must be passed over.
    case Damage::UnknownWidgets:
        WriteFileBytes(path, good + "[TfrmOrvexBrowser]\r\nbtnNothing_C=x\r\nlvNothingItem0=y\r\nmemNothingLINE1=z\r\n"
                                    "[TfrmNothing]\r\nCaption=nothing\r\n");
        translates = true;
        break;
    case Damage::MissingKeys:
        WriteFileBytes(path, good);
        translates = true;
        break;
    case Damage::HalfUtf8:
        // Cut inside a two-byte character: read in the old code page of the language.
        WriteFileBytes(path, good + "[TfrmExit]\r\nbtnNo_C=\xC3");
        translates = true;
        break;
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. A loader that simply opened it would hang in start().
    case Damage::Fifo:
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case Damage::Empty:
        WriteFileBytes(path, "");
        break;
    case Damage::OutsideTheFolder:
        // A name from the settings file that would read a file beside the folder.
        WriteFileBytes(ctx.programFolder + "bad.lng", good);
        // The file it points to is valid, so a loader that followed the path would show the German
        // caption; translates stays false to demand that it does not.
        language = "../bad.lng";
        break;
    }
    // Written after the switch, because one of the cases changes the language name.
    writeSettingsFile(("[Orvex Browser Settings]\r\nStartsWithHomePage=no\r\nLangFile=" + language + "\r\n\r\n").toUtf8());
    ctx.languageFile = language;
    start();

    EXPECT_EQ(window->windowTitle(), "Orvex Browser");
    EXPECT_EQ(command("actNew")->text(), "New");
    EXPECT_EQ(window->tbtMainMenu()->menu("mFile")->title(), "&File");
    EXPECT_EQ(MessageText("scfmCloseAll"), "Are you sure you want to close all browser windows?");
    if (translates) {
        EXPECT_EQ(command("actCloseAll")->text(), "Alle schliessen");
        EXPECT_EQ(MessageText("sGroup"), "Gruppe");
    } else {
        EXPECT_EQ(command("actCloseAll")->text(), "Close All");
    }
    // The window still switches languages.
    pick("actILEnglish");
    EXPECT_EQ(ReadSetting(Key::LangFile), "eng.lng");
}

// The last argument makes each case's name part of the test's name. GoogleTest accepts only
// letters, digits and underscores there and requires the names to differ, so a new case needs a
// name of that form.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedLanguageFiles,
    ::testing::Values(DamageCase{"Binary", Damage::Binary}, DamageCase{"TenMegabytes", Damage::TenMegabytes},
                      DamageCase{"NoWindowSections", Damage::NoWindowSections},
                      DamageCase{"UnknownWidgets", Damage::UnknownWidgets},
                      DamageCase{"MissingKeys", Damage::MissingKeys}, DamageCase{"HalfUtf8", Damage::HalfUtf8},
                      DamageCase{"Fifo", Damage::Fifo}, DamageCase{"Empty", Damage::Empty},
                      DamageCase{"OutsideTheFolder", Damage::OutsideTheFolder}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
