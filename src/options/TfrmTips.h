// The tips window: one of the ten most useful tips at a time, browsed with Previous and Next,
// remembering the last one shown (LastTip) and whether it opens at start-up (ShowTips).
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStringListModel;

// The index Next and Previous go to among n tips: Next wraps from the last to the first (a
// negative index starts at the first), Previous from the first, or any index out of range, to
// the last.
int NextTipIndex(int index, int count);
int PreviousTipIndex(int index, int count);
// The ten tips in English, index 0 first.
QStringList TipTexts();

class TfrmTips : public QDialog {
    Q_OBJECT
public:
    // Opens on the tip after the one LastTip names.
    explicit TfrmTips(const QString& languageFile = QStringLiteral("eng.lng"), QWidget* parent = nullptr);

    int TipIndex() const { return m_index; }

    void btnNextClick();
    void btnPrevClick();
    void btnCloseClick();

private:
    void showTip();

    int m_index = -1;
    // The tips as a string list, translated with the window.
    QStringListModel* Tips = nullptr;
    QLabel* lvlKnow = nullptr;
    QPlainTextEdit* mmTip = nullptr;
    QCheckBox* cbShow = nullptr;
    QPushButton* btnPrev = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnClose = nullptr;
};
