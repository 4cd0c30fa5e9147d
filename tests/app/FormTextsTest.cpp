#include "app/FormTexts.h"

#include "platform/LanguageFile.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// A window with one control of every kind the language files translate.
struct Window {
    QDialog form;
    QPushButton* btnOK = new QPushButton("OK", &form);
    QLabel* lblName = new QLabel("&Name:", &form);
    QGroupBox* gbOptions = new QGroupBox("Options", &form);
    QAction* actOpen = new QAction("&Open", &form);
    QAction* actILGerman = new QAction("German", &form);
    QMenu* mTools = new QMenu("&Tools", &form);
    QComboBox* cbEngine = new QComboBox(&form);
    QComboBox* cbAddress = new QComboBox(&form);
    QListWidget* lvKinds = new QListWidget(&form);
    QTreeWidget* lvPages = new QTreeWidget(&form);
    QStringListModel* Tips = new QStringListModel({"First tip", "Second tip", "Third tip"}, &form);
    QPlainTextEdit* memLicense = new QPlainTextEdit(&form);
    QTabWidget* pcSearch = new QTabWidget(&form);
    QWidget* tsWeb = new QWidget;
    QLabel* unnamed = new QLabel("Not a translated text", &form);
    QLabel* lblData = new QLabel("http://example.test/", &form);
    QDialog* TfrmChild = new QDialog(&form);
    QPushButton* btnInChild = new QPushButton("Child", TfrmChild);

    Window()
    {
        form.setObjectName("TfrmTest");
        form.setWindowTitle("Test Window");
        auto name = [](QObject* o, const char* n) { o->setObjectName(QString::fromLatin1(n)); };
        name(btnOK, "btnOK");
        btnOK->setToolTip("Close the window");
        name(lblName, "lblName");
        name(gbOptions, "gbOptions");
        name(actOpen, "actOpen");
        actOpen->setToolTip("Open a file");
        actOpen->setStatusTip("Open a file");
        name(actILGerman, "actILGerman");
        actILGerman->setStatusTip("ger.lng");
        name(mTools, "mTools");
        name(cbEngine, "cbEngine");
        cbEngine->addItems({"Web", "Images", "News"});
        cbEngine->setCurrentIndex(2);
        name(cbAddress, "cbAddress");
        cbAddress->setEditable(true);
        cbAddress->addItems({"http://typed.test/"});
        name(lvKinds, "lvKinds");
        lvKinds->addItems({"Pages", "Links"});
        name(lvPages, "lvPages");
        lvPages->setHeaderLabels({"Title", "Address"});
        name(Tips, "Tips");
        name(memLicense, "memLicense");
        memLicense->setPlainText("First paragraph.\n\nSecond paragraph.");
        name(pcSearch, "pcSearch");
        name(tsWeb, "tsWeb");
        pcSearch->addTab(tsWeb, "Web Search");
        name(lblData, "lblData");
        lblData->setProperty(kTranslateProperty, QStringLiteral("none"));
        name(TfrmChild, "TfrmChild");
        name(btnInChild, "btnInChild");
    }
};

QStringList Pairs(const QList<FormText>& texts)
{
    QStringList out;
    for (const FormText& t : texts)
        out << t.key + "=" + t.text;
    return out;
}

TEST(FormTexts, ListsEveryOwnTextByItsKeyInCreationOrder)
{
    Window w;
    const QStringList expected = {
        "Caption=Test Window",
        "btnOK_C=OK",
        "btnOK_H=Close the window",
        "lblName_C=&Name:",
        "gbOptions_C=Options",
        "actOpen_C=&Open",
        "actOpen_H=Open a file",
        "mTools_C=&Tools",
        "cbEngineItem0=Web",
        "cbEngineItem1=Images",
        "cbEngineItem2=News",
        "lvKindsItem0=Pages",
        "lvKindsItem1=Links",
        "lvPagesColumn0=Title",
        "lvPagesColumn1=Address",
        "Tips0=First tip",
        "Tips1=Second tip",
        "Tips2=Third tip",
        "memLicenseLINE1=First paragraph.",
        "memLicenseLINE2=Second paragraph.",
        "tsWeb_C=Web Search",
    };
    EXPECT_EQ(Pairs(CollectFormTexts(&w.form)), expected);
}

TEST(FormTexts, TranslatesEveryKindFromItsSection)
{
    Window w;
    const QByteArray text = "[TfrmTest]\n"
                            "Caption=Testfenster\n"
                            "btnOK_C=Gut\nbtnOK_H=Schliesst das Fenster\n"
                            "lblName_C=&Name (de):\n"
                            "gbOptions_C=Optionen\n"
                            "actOpen_C=&Öffnen\nactOpen_H=Eine Datei öffnen\n"
                            "actILGerman_C=never\nactILGerman_H=never\n"
                            "mTools_C=&Extras\n"
                            "cbEngineItem0=Netz\ncbEngineItem1=Bilder\ncbEngineItem2=Nachrichten\n"
                            "cbAddressItem0=never\n"
                            "lvKindsItem0=Seiten\nlvKindsItem1=Verweise\n"
                            "lvPagesColumn0=Titel\nlvPagesColumn1=Adresse\n"
                            "Tips0=Erster Tipp\nTips1=Zweiter Tipp\n"
                            "memLicenseLINE1=Eins\nmemLicenseLINE2=\nmemLicenseLINE3=Drei\n"
                            "tsWeb_C=Websuche\n"
                            "lblData_C=never\nbtnInChild_C=never\n"
                            "[TfrmChild]\nbtnInChild_C=never either\n";
    ApplyFormTexts(&w.form, LanguageFile::parse(text, "ger.lng"), "TfrmTest");

    EXPECT_EQ(w.form.windowTitle(), "Testfenster");
    EXPECT_EQ(w.btnOK->text(), "Gut");
    EXPECT_EQ(w.btnOK->toolTip(), "Schliesst das Fenster");
    EXPECT_EQ(w.lblName->text(), "&Name (de):");
    EXPECT_EQ(w.gbOptions->title(), "Optionen");
    EXPECT_EQ(w.actOpen->text(), QString::fromUtf8("&Öffnen"));
    EXPECT_EQ(w.actOpen->toolTip(), QString::fromUtf8("Eine Datei öffnen"));
    EXPECT_EQ(w.actOpen->statusTip(), QString::fromUtf8("Eine Datei öffnen"));
    EXPECT_EQ(w.mTools->title(), "&Extras");
    EXPECT_EQ(w.cbEngine->itemText(1), "Bilder");
    EXPECT_EQ(w.cbEngine->currentIndex(), 2);
    EXPECT_EQ(w.lvKinds->item(1)->text(), "Verweise");
    EXPECT_EQ(w.lvPages->headerItem()->text(1), "Adresse");
    EXPECT_EQ(w.Tips->stringList(), QStringList({"Erster Tipp", "Zweiter Tipp"}));
    // Paragraphs come out separated by one empty line; an empty value is an empty paragraph.
    EXPECT_EQ(w.memLicense->toPlainText(), "Eins\n\n\n\nDrei");
    EXPECT_EQ(w.pcSearch->tabText(0), "Websuche");

    // Left alone: a language command (its hint is its file), the typed addresses, data, an
    // object without a name, and a window of its own.
    EXPECT_EQ(w.actILGerman->text(), "German");
    EXPECT_EQ(w.actILGerman->statusTip(), "ger.lng");
    EXPECT_EQ(w.cbAddress->itemText(0), "http://typed.test/");
    EXPECT_EQ(w.lblData->text(), "http://example.test/");
    EXPECT_EQ(w.unnamed->text(), "Not a translated text");
    EXPECT_EQ(w.btnInChild->text(), "Child");
}

TEST(FormTexts, MissingAndEmptyKeysKeepTheirTexts)
{
    Window w;
    // Item 1 of each list missing: the list ends there; the memo and the string list have no
    // entries at all and keep theirs.
    const QByteArray text = "[TfrmTest]\n"
                            "btnOK_C=\n"
                            "cbEngineItem0=Netz\ncbEngineItem2=Nachrichten\n"
                            "lvKindsItem1=Verweise\n"
                            "Tips1=Zweiter Tipp\n"
                            "memLicenseLINE2=Zwei\n"
                            "[Other]\nCaption=elsewhere\n";
    ApplyFormTexts(&w.form, LanguageFile::parse(text, "ger.lng"), "TfrmTest");
    EXPECT_EQ(w.form.windowTitle(), "Test Window");
    EXPECT_EQ(w.btnOK->text(), "OK");
    EXPECT_EQ(w.btnOK->toolTip(), "Close the window");
    EXPECT_EQ(w.cbEngine->itemText(0), "Netz");
    EXPECT_EQ(w.cbEngine->itemText(2), "News");
    EXPECT_EQ(w.lvKinds->item(1)->text(), "Links");
    EXPECT_EQ(w.Tips->stringList(), QStringList({"First tip", "Second tip", "Third tip"}));
    EXPECT_EQ(w.memLicense->toPlainText(), "First paragraph.\n\nSecond paragraph.");
}

TEST(FormTexts, WalkTakesNamedObjectsOfTheWindowOnly)
{
    Window w;
    const QList<QObject*> objects = FormTextObjects(&w.form);
    EXPECT_EQ(objects.first(), &w.form);
    EXPECT_TRUE(objects.contains(w.btnOK));
    EXPECT_TRUE(objects.contains(w.Tips));
    EXPECT_FALSE(objects.contains(w.unnamed));
    EXPECT_FALSE(objects.contains(w.lblData));
    EXPECT_FALSE(objects.contains(w.actILGerman));
    EXPECT_FALSE(objects.contains(w.TfrmChild));
    EXPECT_FALSE(objects.contains(w.btnInChild));
}

}  // namespace
