// The search panel pnlSearch of the side column: a toolbar (reset, clear the keywords, search
// options) above the page control SearchPageControl with the tabs "Normal" (one keyword box and
// the seven kinds of search) and "Advanced" (four keyword boxes for words, phrase, any word and
// words to leave out, and three kinds).
#pragma once

#include "finding/SearchURL.h"

#include <QList>
#include <QString>
#include <QWidget>

class CommandTable;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class SearchKeywords;
class ToolRow;

class SearchPanel : public QWidget {
    Q_OBJECT
public:
    SearchPanel(SearchKeywords& keywords, QWidget* parent = nullptr);

    // The toolbar's buttons take their commands.
    void attach(CommandTable& commands);

    // The Normal tab: the first selected kind (1 to 7), and the keyword text.
    int normalKind() const;
    QString normalText() const;
    // The Advanced tab: the selected kind (1 to 3), and the four fields as typed.
    int advancedKind() const;
    AdvancedKeywords advancedText() const;

    // Both "Show results in a new page" boxes.
    bool showResultsInNewPage() const;
    void setShowResultsInNewPage(bool on);

    // The active tab by its name: "dxtsSearchAdvanced" selects the Advanced tab, any other
    // name the Normal tab.
    QString pageName() const;
    void setPageName(const QString& name);

    // Web on both tabs and the panel's keyword boxes empty.
    void actResetSearchExecute();

signals:
    // The Search button of a tab was clicked, or Enter pressed in one of its boxes while the
    // button may search.
    void normalSearchRequested();
    void advancedSearchRequested();
    // The user ticked or cleared a "Show results in a new page" box.
    void showResultsInNewPageChanged(bool on);
    // The user switched tabs.
    void pageChanged(const QString& name);

private:
    QWidget* createNormalTab(SearchKeywords& keywords);
    QWidget* createAdvancedTab(SearchKeywords& keywords);
    QComboBox* keywordBox(SearchKeywords& keywords, const char* name, QWidget* parent);
    QRadioButton* kindButton(const char* name, const QString& caption, QButtonGroup* group, int kind,
                             QWidget* parent);
    void updateButtons();

    ToolRow* m_toolbar;
    QTabWidget* m_pages;
    QButtonGroup* m_normalKinds = nullptr;
    QButtonGroup* m_advancedKinds = nullptr;
    QComboBox* m_normalBox = nullptr;
    QComboBox* m_all = nullptr;
    QComboBox* m_phrase = nullptr;
    QComboBox* m_one = nullptr;
    QComboBox* m_without = nullptr;
    QCheckBox* m_normalNew = nullptr;
    QCheckBox* m_advancedNew = nullptr;
    QPushButton* m_normalSearch = nullptr;
    QPushButton* m_advancedSearch = nullptr;
};
