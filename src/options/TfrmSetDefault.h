// The question at start whether the program is to become the desktop's web browser, with the
// box that stops the question at later starts.
#pragma once

#include <QDialog>

class DefaultBrowser;
class Prompts;
class QCheckBox;
class QLabel;
class QPushButton;

class TfrmSetDefault : public QDialog {
    Q_OBJECT
public:
    // `prompts` tells the user when the registration leaves types with their programs; without
    // it nothing is shown.
    explicit TfrmSetDefault(DefaultBrowser& browser, Prompts* prompts = nullptr, QWidget* parent = nullptr);

    // Registers the program, then keeps the box in CheckDefault; closes with Yes.
    void btnYesClick();
    // Keeps the box in CheckDefault; closes with No.
    void btnNoClick();

    QLabel* imgIcon = nullptr;
    QLabel* lblQuestion = nullptr;
    QCheckBox* chbCheckDefault = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnNo = nullptr;

private:
    DefaultBrowser& m_browser;
    Prompts* m_prompts = nullptr;
};
