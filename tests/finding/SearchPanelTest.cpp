// The search panel on its own, as the side column will hold it: its two tabs, the kinds they
// choose, the Search buttons that follow the keyword boxes, Enter, the two "new page" boxes that
// tick each other, and the reset.
#include "finding/SearchKeywords.h"
#include "finding/SearchPanel.h"

#include "support/QtPrinters.h"
#include "support/TempProfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SearchPanelAlone : public ::testing::Test {
protected:
    void SetUp() override { panel.show(); }
    template <typename T>
    T* child(const char* name)
    {
        T* widget = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    QComboBox* box(const char* name) { return child<QComboBox>(name); }
    QPushButton* button(const char* name) { return child<QPushButton>(name); }

    TempProfile profile;
    SearchKeywords keywords{profile.file("keywords.dat")};
    SearchPanel panel{keywords};
};

TEST_F(SearchPanelAlone, TheNormalTabSearchesTheFirstChosenKindOnceItHasKeywords)
{
    EXPECT_EQ(panel.objectName(), "pnlSearch");
    QSignalSpy searches(&panel, &SearchPanel::normalSearchRequested);
    QPushButton* search = button("xpbNSearch");
    EXPECT_FALSE(search->isEnabled());
    EXPECT_EQ(panel.normalKind(), SearchKind::Web);

    // Enter in an empty box does nothing.
    QTest::keyClick(box("cbNSearch")->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(searches.count(), 0);

    box("cbNSearch")->setEditText("two words");
    EXPECT_TRUE(search->isEnabled());
    QTest::keyClick(box("cbNSearch")->lineEdit(), Qt::Key_Return);
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(searches.count(), 2);
    EXPECT_EQ(panel.normalText(), "two words");

    const std::pair<const char*, int> kinds[] = {{"rbImages", 2}, {"rbGroups", 3}, {"rbDirectory", 4},
                                                 {"rbNews", 5},   {"rbLyrics", 6}, {"rbSoftware", 7},
                                                 {"rbWeb", 1}};
    for (const auto& [name, kind] : kinds) {
        child<QRadioButton>(name)->setChecked(true);
        EXPECT_EQ(panel.normalKind(), kind) << name;
    }
}

TEST_F(SearchPanelAlone, TheAdvancedTabSearchesOnceAnyOfItsFourBoxesHasKeywords)
{
    QSignalSpy searches(&panel, &SearchPanel::advancedSearchRequested);
    QPushButton* search = button("xpbASearch");
    EXPECT_FALSE(search->isEnabled());
    for (const char* name : {"cbSAll", "cbSPhrase", "cbSOne", "cbSNo"}) {
        QTest::keyClick(box(name)->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(searches.count(), 0) << name;
        box(name)->setEditText("x");
        EXPECT_TRUE(search->isEnabled()) << name;
        QTest::keyClick(box(name)->lineEdit(), Qt::Key_Enter);
        EXPECT_EQ(searches.count(), 1) << name;
        searches.clear();
        box(name)->clearEditText();
        EXPECT_FALSE(search->isEnabled()) << name;
    }
    box("cbSPhrase")->setEditText("a phrase");
    box("cbSNo")->setEditText("not this");
    const AdvancedKeywords fields = panel.advancedText();
    EXPECT_EQ(fields.allWords, "");
    EXPECT_EQ(fields.exactPhrase, "a phrase");
    EXPECT_EQ(fields.without, "not this");
    EXPECT_EQ(panel.advancedKind(), SearchKind::Web);
    child<QRadioButton>("rbAGroups")->setChecked(true);
    EXPECT_EQ(panel.advancedKind(), SearchKind::Groups);
    child<QRadioButton>("rbAImages")->setChecked(true);
    EXPECT_EQ(panel.advancedKind(), SearchKind::Images);
}

TEST_F(SearchPanelAlone, TheNewPageBoxesTickEachOtherAndOnlyTheUserIsReported)
{
    QSignalSpy changes(&panel, &SearchPanel::showResultsInNewPageChanged);
    panel.setShowResultsInNewPage(true);
    EXPECT_TRUE(child<QCheckBox>("cbNSearchNew")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("cbASearchNew")->isChecked());
    EXPECT_EQ(changes.count(), 0);

    QTest::mouseClick(child<QCheckBox>("cbASearchNew"), Qt::LeftButton);
    EXPECT_FALSE(panel.showResultsInNewPage());
    EXPECT_FALSE(child<QCheckBox>("cbNSearchNew")->isChecked());
    QTest::mouseClick(child<QCheckBox>("cbNSearchNew"), Qt::LeftButton);
    EXPECT_TRUE(child<QCheckBox>("cbASearchNew")->isChecked());
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(0).at(0).toBool(), false);
    EXPECT_EQ(changes.at(1).at(0).toBool(), true);
}

TEST_F(SearchPanelAlone, TabsAreNamedAndOnlyASwitchByTheUserIsReported)
{
    QSignalSpy switches(&panel, &SearchPanel::pageChanged);
    auto* tabs = child<QTabWidget>("SearchPageControl");
    EXPECT_EQ(tabs->tabPosition(), QTabWidget::South);
    EXPECT_EQ(panel.pageName(), "dxtsSearchNormal");
    panel.setPageName("dxtsSearchAdvanced");
    EXPECT_EQ(tabs->currentWidget()->objectName(), "dxtsSearchAdvanced");
    panel.setPageName("anything else");
    EXPECT_EQ(panel.pageName(), "dxtsSearchNormal");
    EXPECT_EQ(switches.count(), 0);
    tabs->setCurrentIndex(1);
    ASSERT_EQ(switches.count(), 1);
    EXPECT_EQ(switches.at(0).at(0).toString(), "dxtsSearchAdvanced");
}

TEST_F(SearchPanelAlone, ResetChoosesWebAndEmptiesTheBoxes)
{
    child<QRadioButton>("rbNews")->setChecked(true);
    child<QRadioButton>("rbAImages")->setChecked(true);
    for (const char* name : {"cbNSearch", "cbSAll", "cbSPhrase", "cbSOne", "cbSNo"})
        box(name)->setEditText(name);
    panel.actResetSearchExecute();
    EXPECT_TRUE(child<QRadioButton>("rbWeb")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("rbAWeb")->isChecked());
    for (const char* name : {"cbNSearch", "cbSAll", "cbSPhrase", "cbSOne", "cbSNo"})
        EXPECT_EQ(box(name)->currentText(), "") << name;
    EXPECT_FALSE(button("xpbNSearch")->isEnabled());
    EXPECT_FALSE(button("xpbASearch")->isEnabled());
}

}  // namespace
