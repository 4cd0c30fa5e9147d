/*
 * Asks whether to save the open pages and returns the pressed button together with the radio
 * choice for later exits. Ask runs the dialog modally on the stack; each button ends it through
 * done() with its own result code, which Ask turns into an ExitAnswer. The radio choice is
 * independent of the buttons and is read after exec() returns, while the dialog still exists.
 */
#include "pages/TfrmExit.h"

#include "app/HintFont.h"
#include "app/Version.h"
#include "app/InterfaceLanguage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

TfrmExit::TfrmExit(QWidget* window) : QDialog(nullptr), m_window(window)
{
    setObjectName("TfrmExit");
    setWindowTitle(QString::fromLatin1(kProductName));
    setModal(true);

    // The system hint font, plain and black.
    setFont(HintFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    setPalette(palette);

    Image = new QLabel(this);
    Image->setObjectName("Image");
    // The style decides the icon size, so the picture matches the platform's own message boxes.
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    Image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(side, side));
    lblQuestion = new QLabel(tr("Do you want to save all opened pages and open them next time?"), this);
    lblQuestion->setObjectName("lblQuestion");
    lblQuestion->setWordWrap(true);

    chbExitDirectly = new QRadioButton(tr("Always exit Orvex Browser directly."), this);
    chbExitDirectly->setObjectName("chbExitDirectly");
    chbSaveExit = new QRadioButton(tr("Automatically save all opened pages when exiting Orvex Browser."), this);
    chbSaveExit->setObjectName("chbSaveExit");
    chbPromptExit = new QRadioButton(tr("Prompt to save all opened pages when exiting Orvex Browser."), this);
    chbPromptExit->setObjectName("chbPromptExit");
    // Radio buttons with the same parent exclude each other, so checking this one is enough, and
    // chosenAction() starts at 0.
    chbPromptExit->setChecked(true);

    btnYes = new QPushButton(tr("&Yes"), this);
    btnYes->setObjectName("btnYes");
    btnYes->setDefault(true);
    btnNo = new QPushButton(tr("&No"), this);
    btnNo->setObjectName("btnNo");
    btnCancel = new QPushButton(tr("&Cancel"), this);
    btnCancel->setObjectName("btnCancel");
    // Yes is 1 and Cancel is 0, the values of QDialog's Accepted and Rejected. Escape calls
    // reject(), so it also arrives as Cancel without a button being pressed.
    connect(btnYes, &QPushButton::clicked, this, [this] { done(Yes); });
    connect(btnNo, &QPushButton::clicked, this, [this] { done(No); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(Cancel); });

    auto* question = new QHBoxLayout;
    question->addWidget(Image, 0, Qt::AlignTop);
    question->addWidget(lblQuestion, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(question);
    layout->addSpacing(6);
    layout->addWidget(chbExitDirectly);
    layout->addWidget(chbSaveExit);
    layout->addWidget(chbPromptExit);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // Comes last, when all the labels and buttons exist.
    TranslateForm(this, false);
}

int TfrmExit::chosenAction() const
{
    if (chbExitDirectly->isChecked())
        return 2;
    if (chbSaveExit->isChecked())
        return 1;
    // Also the result if no radio button were checked: asking again is the fallback.
    return 0;
}

void TfrmExit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the main window's monitor.
    QScreen* screen = m_window ? m_window->screen() : QGuiApplication::primaryScreen();
    // Without a screen the dialog stays where the system put it. frameGeometry() includes the
    // title bar, and so does the position move() takes. On an available area of 1920 by 1040 at
    // 0,0 a frame of 400 by 200 goes to 760,420.
    if (screen) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

ExitAnswer TfrmExit::Ask(QWidget* window)
{
    TfrmExit dialog(window);
    ExitAnswer answer;
    // Closing the dialog by its title bar is Cancel.
    switch (dialog.exec()) {
    case Yes:
        answer.button = ExitAnswer::Button::Yes;
        break;
    case No:
        answer.button = ExitAnswer::Button::No;
        break;
    default:
        answer.button = ExitAnswer::Button::Cancel;
        break;
    }
    // Filled in after Cancel too, so the caller decides whether the choice of a cancelled dialog
    // counts.
    answer.actionWhenExit = dialog.chosenAction();
    return answer;
}
