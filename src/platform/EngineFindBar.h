// The engine's own find: a bar below the page with the text to find, next, previous and match
// case, and how many occurrences the page holds. Enter finds the next, Shift+Enter the previous,
// Esc closes the bar and leaves the occurrence found last selected.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWebEnginePage;

class EngineFindBar : public QWidget {
    Q_OBJECT
public:
    EngineFindBar(QWebEnginePage* page, QWidget* parent);

    // Shows the bar with the keyboard focus in its text, all of it selected.
    void open();
    void findNext();
    void findPrevious();
    void closeBar();

    QString text() const;
    void setText(const QString& text);
    void setMatchCase(bool on);
    // "2 of 5", "Not found", or empty before a search.
    QString resultText() const;

signals:
    // A search ended: the number of occurrences and the one found (from 1; 0 when none).
    void searched(int matches, int active);
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search(bool backward);

    QWebEnginePage* m_page;
    QLineEdit* m_text = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QLabel* m_result = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_close = nullptr;
    // The engine keeps its matches for a text until a find with an empty text runs.
    bool m_restart = false;
};
