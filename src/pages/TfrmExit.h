// The exit dialog: asks whether the open pages are kept for the next start, and lets the user
// choose what later exits do (ask, save, or exit directly).
#pragma once

#include "pages/SessionFiles.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

class TfrmExit : public QDialog {
    Q_OBJECT
public:
    // Result codes of exec().
    enum Result { Cancel = 0, Yes = 1, No = 2 };

    // The dialog centres itself on the monitor of `window`; it has no parent of its own.
    explicit TfrmExit(QWidget* window = nullptr);

    // The choice of the radio buttons: 2 exit directly, 1 save, 0 ask.
    int chosenAction() const;
    // Shows the dialog modally and returns the answer.
    static ExitAnswer Ask(QWidget* window);

    QLabel* Image = nullptr;
    QLabel* lblQuestion = nullptr;
    QRadioButton* chbExitDirectly = nullptr;
    QRadioButton* chbSaveExit = nullptr;
    QRadioButton* chbPromptExit = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnNo = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    QWidget* m_window;

protected:
    void showEvent(QShowEvent* event) override;
};
