// The search bar tbtSearchBar: the label, the keyword box cbSearchBar, the web search button
// with its menu of the other kinds of search, and the site search button. Its text is also
// what the page's find and highlight look for.
#pragma once

#include <QIcon>
#include <QString>
#include <QToolBar>

class CommandTable;
class QComboBox;
class QMenu;
class QToolButton;
class SearchKeywords;
class SearchWebButton;

class SearchBar : public QToolBar {
    Q_OBJECT
public:
    SearchBar(SearchKeywords& keywords, QWidget* parent = nullptr);

    // Puts the search commands on the buttons and into the kinds' menu.
    void attach(CommandTable& commands);
    // The find and highlight buttons (bFind, bHighlight) after the site search button.
    void addFindButtons(QAction* find, QAction* highlight);

    // The keywords typed in the box.
    QString text() const;
    void setText(const QString& text);
    // The keyboard focus into the box.
    void focusBox();

    QMenu* mSearch() const { return m_menu; }

    // The four optional buttons: search web, search site, find, highlight (0 to 3).
    static constexpr int kOptionalButtons = 4;
    void setOptionalButtonShown(int index, bool shown);
    bool optionalButtonShown(int index) const;
    // Their caption as the user reads it.
    QString optionalButtonCaption(int index) const;
    QIcon optionalButtonPicture(int index) const;
    // Image and text, or the image alone.
    void setOptionalButtonsText(bool withText);

signals:
    // Enter in the box, with the keys held with it.
    void enterPressed(Qt::KeyboardModifiers modifiers);
    void textChanged(const QString& text);

private:
    // The button (a plain one when none is given) as the bar's next optional item.
    QToolButton* addButton(const char* name, QToolButton* button = nullptr);
    QAction* optionalItem(int index) const;

    QComboBox* m_box;
    SearchWebButton* m_searchWeb = nullptr;
    QToolButton* m_searchSite = nullptr;
    QMenu* m_menu;
    // The toolbar items of the optional buttons, in their order.
    QList<QAction*> m_optional;
};
