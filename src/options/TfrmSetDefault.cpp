/*
 * Asks whether to make the program the default browser and acts on the answer. The constructor
 * builds, translates, sizes and places the dialog, in that order. Yes registers through the
 * DefaultBrowser reference, which must outlive the dialog, and both buttons store the check box
 * before closing. Esc or the window's close button goes through QDialog::reject and stores
 * nothing.
 */
#include "options/TfrmSetDefault.h"

#include "app/HintFont.h"
#include "app/InterfaceLanguage.h"
#include "app/Icons.h"
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "app/WindowBounds.h"
#include "options/DefaultBrowser.h"
#include "platform/Prompts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSetDefault::TfrmSetDefault(DefaultBrowser& browser, Prompts* prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_browser(browser), m_prompts(prompts)
{
    setObjectName("TfrmSetDefault");
    setWindowTitle(QStringLiteral("Orvex Browser"));
    // The text keeps the palette's colour: a fixed black would vanish on a dark one.
    setFont(HintFont());

    imgIcon = new QLabel(this);
    imgIcon->setObjectName("imgIcon");
    imgIcon->setPixmap(ProgramIcon().pixmap(32, 32));
    imgIcon->setAlignment(Qt::AlignTop);
    lblQuestion = new QLabel(tr("Orvex Browser is not currently the default web browser. Would you like to make "
                                "it the default web browser?"),
                             this);
    lblQuestion->setObjectName("lblQuestion");
    lblQuestion->setWordWrap(true);
    chbCheckDefault = new QCheckBox(tr("Orvex Browser should check to see whether it is the default web browser."), this);
    chbCheckDefault->setObjectName("chbCheckDefault");
    // The box starts checked whatever is stored, so the question keeps coming unless the user
    // clears it.
    chbCheckDefault->setChecked(true);
    btnYes = new QPushButton(tr("&Yes"), this);
    btnYes->setObjectName("btnYes");
    btnYes->setDefault(true);
    btnNo = new QPushButton(tr("&No"), this);
    btnNo->setObjectName("btnNo");
    connect(btnYes, &QPushButton::clicked, this, &TfrmSetDefault::btnYesClick);
    connect(btnNo, &QPushButton::clicked, this, &TfrmSetDefault::btnNoClick);

    auto* question = new QHBoxLayout;
    question->addWidget(imgIcon);
    question->addWidget(lblQuestion, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(question);
    layout->addWidget(chbCheckDefault);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Translation can change the length of the texts, so it comes after all controls exist and
    // before the size is taken for centring.
    TranslateForm(this, false);
    adjustSize();
    move(CentredOnStoredMonitor(size()));
}

void TfrmSetDefault::btnYesClick()
{
    // A message appears only if registration fails, prompts exist and there is a text to show. The
    // dialog still closes as accepted.
    if (!m_browser.Register() && m_prompts && !m_browser.problem().isEmpty())
        m_prompts->inform(this, m_browser.problem());
    WriteBool(Key::CheckDefault, chbCheckDefault->isChecked());
    done(QDialog::Accepted);
}

void TfrmSetDefault::btnNoClick()
{
    WriteBool(Key::CheckDefault, chbCheckDefault->isChecked());
    done(QDialog::Rejected);
}
