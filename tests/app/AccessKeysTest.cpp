// The access keys menus give their command items while the interface is English: the rule on
// captions, and menus of commands that share items, are rebuilt and change language.
#include "app/AccessKeys.h"

#include "app/InterfaceLanguage.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(AccessKeyRule, TakesTheFirstLetterNoOtherCaptionHasAsItsKey)
{
    const struct {
        const char* caption;
        QStringList captions;
        const char* expected;
        char key;  // the key Qt reads from the result, 0 for none
    } rows[] = {
        {"Back", {}, "&Back", 'B'},
        {"Close All", {"&Close"}, "C&lose All", 'L'},
        // Compared in lower case, on either side.
        {"Back", {"&BACK"}, "B&ack", 'A'},
        {"stop all", {"&Stop", "S&top"}, "st&op all", 'O'},
        // Spaces and digits are no letters; the first letter after them is.
        {"1 Minute", {}, "1 &Minute", 'M'},
        // Every letter taken, or none at all: the caption stays.
        {"Cab", {"&Abc", "&b", "x&C"}, "Cab", 0},
        {"1:2", {}, "1:2", 0},
        {"", {}, "", 0},
        // A caption with a key of its own keeps it, even one another item has.
        {"F&avorites", {"&Favorites", "&Add"}, "F&avorites", 'A'},
        // "&&" is a literal ampersand: not a key of the caption, nor of the others.
        {"Save && Exit", {}, "&Save && Exit", 'S'},
        {"&& more", {"&m"}, "&& m&ore", 'O'},
        {"Tea", {"&&Tea", "Cup&&t"}, "&Tea", 'T'},
        {"Tea", {"&&&Tea"}, "T&ea", 'E'},
        // A first letter outside a to z is skipped.
        {"Überblick", {}, "Ü&berblick", 'B'},
        {"Éte", {"&t"}, "Ét&e", 'E'},
        // Nothing of a menu item's shortcut column.
        {"Go\tCtrl+G", {"&G", "&O"}, "Go\tCtrl+G", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        const QString result = WithAccessKey(QString::fromUtf8(row.caption), row.captions);
        EXPECT_EQ(result, QString::fromUtf8(row.expected));
        EXPECT_EQ(QKeySequence::mnemonic(result),
                  row.key ? QKeySequence(Qt::ALT | Qt::Key(row.key)) : QKeySequence());
    }
}

// The language as a translation sets it: the access keys follow at its end.
void Translate(const char* language)
{
    SetCurrentLanguageFile(QString::fromLatin1(language));
    QWidget form;
    TranslateForm(&form, false);
}

class AccessKeyMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        Translate(kEnglishLanguageFile);
        GiveAccessKeys(&file);
        GiveAccessKeys(&windows);
    }
    void TearDown() override { Translate(kEnglishLanguageFile); }

    QAction* command(const char* caption)
    {
        auto* a = new QAction(QString::fromUtf8(caption), &owner);
        a->setProperty(kAutoAccessKeyProperty, true);
        return a;
    }

    QWidget owner;
    QMenu file{"&File"};
    QMenu windows{"&Windows"};
    QAction* close = command("Close");
    QAction* closeAll = command("Close All");
    QAction* cascade = command("Cascade");
    QAction* open = command("Open...");
};

TEST_F(AccessKeyMenus, ItemsGetKeysFreeInEveryMenuThatShowsThem)
{
    file.addAction(close);
    file.addAction(closeAll);
    windows.addAction(cascade);
    windows.addAction(open);
    windows.addAction(closeAll);
    // The user's items: their "&" doubled, never given a key, and their literal "&" no key.
    QAction* page = file.addAction("Tea &&Biscuits");
    QAction* skipped = command("Tile");
    skipped->setProperty(kAutoAccessKeyProperty, false);
    windows.addAction(skipped);

    EXPECT_EQ(close->text(), "&Close");
    EXPECT_EQ(closeAll->text(), "C&lose All");
    EXPECT_EQ(cascade->text(), "&Cascade");
    EXPECT_EQ(open->text(), "&Open...");
    EXPECT_EQ(page->text(), "Tea &&Biscuits");
    EXPECT_EQ(skipped->text(), "Tile");
    EXPECT_EQ(CommandCaption(*closeAll), "Close All");

    // A new caption: free in both menus ("o" is Open's in the Windows menu), and not the
    // item's previous key.
    closeAll->setText("Close Every Page");
    EXPECT_EQ(closeAll->text(), "Clo&se Every Page");
    EXPECT_EQ(CommandCaption(*closeAll), "Close Every Page");
    // The same caption given again keeps its key.
    closeAll->setText("Close Every Page");
    EXPECT_EQ(closeAll->text(), "Clo&se Every Page");
    // A state change is no new caption.
    close->setEnabled(false);
    close->setCheckable(true);
    EXPECT_EQ(close->text(), "&Close");

    // Rebuilt, the menu shows the same keys.
    file.clear();
    file.addAction(closeAll);
    file.addAction(close);
    EXPECT_EQ(close->text(), "&Close");
    EXPECT_EQ(closeAll->text(), "Clo&se Every Page");
}

TEST_F(AccessKeyMenus, AnotherLanguageShowsItsCaptionsAsTheyAreAndEnglishGivesKeysAgain)
{
    file.addAction(close);
    file.addAction(closeAll);
    ASSERT_EQ(close->text(), "&Close");

    SetCurrentLanguageFile("ger.lng");
    QWidget form;
    TranslateForm(&form, false);
    EXPECT_FALSE(AutomaticAccessKeys());
    // The file's caption exactly, and the one it left keeps its own caption without a key.
    closeAll->setText("Alle schließen");
    EXPECT_EQ(closeAll->text(), "Alle schließen");
    EXPECT_EQ(close->text(), "Close");
    // Items added meanwhile get none either.
    windows.addAction(cascade);
    EXPECT_EQ(cascade->text(), "Cascade");

    Translate(kEnglishLanguageFile);
    close->setText("Close");
    closeAll->setText("Close All");
    EXPECT_EQ(close->text(), "&Close");
    EXPECT_EQ(closeAll->text(), "C&lose All");
    EXPECT_EQ(cascade->text(), "&Cascade");
}

}  // namespace
