/*
 * Shows one tip at a time and remembers the position between runs. The texts go into a string list
 * model, the two index functions move through it with wrap-around, and showTip displays the
 * current entry and stores its index in LastTip. The constructor reads that index and steps
 * forward once, so each opening continues with the following tip. The ShowTips choice is stored
 * only by the Close button.
 */
#include "options/TfrmTips.h"

#include "app/HintFont.h"
#include "app/InterfaceLanguage.h"
#include "app/SettingsStore.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

// Wraps from the last tip to the first: with 10 tips, 3 gives 4 and 9 gives 0. A negative or too
// large index, such as a stored 25 after the list has shrunk, also gives 0, as does an empty list.
int NextTipIndex(int index, int count)
{
    if (count <= 0)
        return 0;
    if (index < 0)
        return 0;
    return index < count - 1 ? index + 1 : 0;
}

// Wraps from the first tip to the last: with 10 tips, 3 gives 2 and 0 gives 9. An index outside
// the list, such as -1 or 25, also lands on 9. The early return keeps an empty list from yielding
// -1.
int PreviousTipIndex(int index, int count)
{
    if (count <= 0)
        return 0;
    return index > 0 && index <= count - 1 ? index - 1 : count - 1;
}

// The order here is the order of display, and LastTip stores a position in it. Inserting or
// removing a tip therefore shifts which one a stored position refers to.
QStringList TipTexts()
{
    return {
        QStringLiteral("If you click a link in the web page with the middle mouse button, the link will be opened "
                       "in a new window in the background."),
        QStringLiteral("There are two handy mouse gestures in Orvex Browser. The first allows you to navigate "
                       "backward one step by holding the right button down and then clicking on the left button "
                       "simultaneously. The second allows you to navigate forward one step by reversing the buttons "
                       "used: hold left, and click right. "),
        QStringLiteral("Orvex Browser is able to block Flash Animations, Pictures, Sounds, and Videos which can save "
                       "you up to 95% of your bandwidth. These options can be found in the Tools menu. "),
        QStringLiteral("Pressing the CTRL key while opening a new page results in the new page being opened in the "
                       "background. "),
        QStringLiteral("Holding down the SHIFT key while opening a link, favorite, history item, recently open page, "
                       "search result or even an address will result in the target being opened in a new window. "),
        QStringLiteral("You should try the full screen mode and full desktop mode which can be found in the View "
                       "menu. All toolbars are auto-hidden in those two modes. "),
        QStringLiteral("Still trying to remember passwords? Still filling out online forms manually? RoboForm "
                       "plug-in will help you do it. Passwords are securely stored in your computer and protected by "
                       "Master Password. With RoboForm, you can fill out any form with just one click. If you don't "
                       "have RoboForm installed, you can download RoboForm Plug-in for Orvex Browser by clicking "
                       "Help -> Download RoboForm Form Filler Plug-in."),
        QStringLiteral("All toolbars of Orvex Browser are detachable. You can drag them anywhere on the screen. "),
        QStringLiteral("You can close a window by clicking the tab button with the Middle mouse button, "
                       "double-clicking the tab button with the Left mouse button, or clicking the tab button with "
                       "the Left mouse button while holding down the CTRL key. "),
        QStringLiteral("Orvex Browser can help you keep your privacy by clearing all records that are generated when "
                       "you browse the internet. Try to do this by clicking Tools -> Clear Records to clear typed "
                       "addresses, recently opened pages, web page passwords, cookies, history, search keywords and "
                       "temporary Internet files. "),
    };
}

namespace {
QPixmap tipsPicture()
{
    QPixmap pixmap(48, 48);
    // A new pixmap has undefined content, so it is cleared to transparent before the bulb is drawn
    // from an ellipse and a rounded base.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf5, 0xc2, 0x11));
    p.drawEllipse(QRect(8, 2, 32, 32));
    p.setBrush(QColor(0x80, 0x80, 0x80));
    p.drawRoundedRect(QRect(16, 34, 16, 10), 3, 3);
    return pixmap;
}
}  // namespace

TfrmTips::TfrmTips(const QString& languageFile, QWidget* parent) : QDialog(parent)
{
    setObjectName("TfrmTips");
    setWindowTitle(tr("Most Useful Tips"));
    QFont f = HintFont(SmallHintSize::Keep);
    setFont(f);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    // The dialog owns the model, and the Next and Previous buttons take their count from it, so
    // the index range follows its contents.
    Tips = new QStringListModel(TipTexts(), this);
    Tips->setObjectName("Tips");

    auto* picture = new QLabel(this);
    picture->setObjectName("Image");
    picture->setPixmap(tipsPicture());
    lvlKnow = new QLabel(tr("Do you know?"), this);
    lvlKnow->setObjectName("lvlKnow");
    QFont bold = f;
    bold.setPointSize(10);
    bold.setBold(true);
    lvlKnow->setFont(bold);
    mmTip = new QPlainTextEdit(this);
    mmTip->setObjectName("mmTip");
    mmTip->setReadOnly(true);
    mmTip->setFrameShape(QFrame::NoFrame);
    QFont tipFont = f;
    // The tip text is one point larger, 11 instead of 10, when the language file is chs.lng in any
    // letter case.
    tipFont.setPointSize(languageFile.compare(QLatin1String("chs.lng"), Qt::CaseInsensitive) == 0 ? 11 : 10);
    mmTip->setFont(tipFont);
    mmTip->setMinimumSize(360, 120);
    cbShow = new QCheckBox(tr("Show most useful tips when Orvex Browser starts"), this);
    cbShow->setObjectName("cbShow");
    btnPrev = new QPushButton(tr("&Previous"), this);
    btnPrev->setObjectName("btnPrev");
    btnNext = new QPushButton(tr("&Next"), this);
    btnNext->setObjectName("btnNext");
    btnClose = new QPushButton(tr("&Close"), this);
    btnClose->setObjectName("btnClose");
    btnClose->setDefault(true);
    connect(btnPrev, &QPushButton::clicked, this, &TfrmTips::btnPrevClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmTips::btnNextClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmTips::btnCloseClick);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->addWidget(lvlKnow);
    text->addWidget(mmTip, 1);
    top->addLayout(text, 1);
    layout->addLayout(top, 1);
    layout->addWidget(cbShow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPrev);
    buttons->addWidget(btnNext);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    TranslateForm(this, false);
    cbShow->setChecked(ReadBool(QStringLiteral("ShowTips")));
    // LastTip is the tip shown last, so stepping on from it displays a new one: a stored 4 opens
    // at 5, and 9 of 10 starts again at 0. The step also repairs an index out of range. This must
    // come after Tips and mmTip are created, since showTip uses both.
    m_index = ReadInt(QStringLiteral("LastTip"));
    btnNextClick();
}

// An index outside the list gives an empty text instead of a failed access, which is what happens
// with no tips and index 0. The index is written on each display, so the position survives however
// the dialog is closed.
void TfrmTips::showTip()
{
    const QStringList tips = Tips->stringList();
    mmTip->setPlainText(m_index >= 0 && m_index < tips.size() ? tips.at(m_index) : QString());
    WriteSetting(QStringLiteral("LastTip"), QString::number(m_index));
}

void TfrmTips::btnNextClick()
{
    m_index = NextTipIndex(m_index, int(Tips->rowCount()));
    showTip();
}

void TfrmTips::btnPrevClick()
{
    m_index = PreviousTipIndex(m_index, int(Tips->rowCount()));
    showTip();
}

// Only this path keeps the check box; closing with Esc leaves ShowTips as it was, although LastTip
// has already been stored.
void TfrmTips::btnCloseClick()
{
    WriteSetting(QStringLiteral("ShowTips"), YesNo(cbShow->isChecked()));
    accept();
}
