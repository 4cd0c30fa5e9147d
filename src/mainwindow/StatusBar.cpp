/*
 * Lays out one fixed-height row of labels and a gauge inside a tool bar and lets the pages drive
 * it through the StatusView setters. States with two pictures are shown by hiding one label of a
 * pair, so the pictures are made once and only their visibility changes. Double clicks on the
 * labels come in through an event filter: the counter is reset right here, while the connection
 * and sound pictures only send a signal and wait for a setter to change them.
 */
#include "mainwindow/StatusBar.h"

#include "app/Icons.h"
#include "app/MessageTexts.h"
#include "app/FormTexts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace {
// themeIcons: the names of the desktop theme's icons for the picture, the best first.
QLabel* picture(const QString& name, const QStringList& themeIcons, const QString& hint, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // The pixmap is taken once, here; the label does not keep the icon itself.
    label->setPixmap(PictureIcon(themeIcons).pixmap(16, 16));
    label->setToolTip(hint);
    // Leaves one pixel on each side of the 16 pixel picture.
    label->setFixedSize(18, 18);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QWidget* piece(const QString& name, int width, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    // The width is fixed so that the neighbours stay in place when a picture inside is hidden:
    // fpConnection is 18 wide and holds two 18 wide pictures, of which one shows at a time.
    w->setFixedWidth(width);
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return w;
}

QWidget* spacer(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setFixedWidth(4);
    return w;
}
}  // namespace

StatusBar::StatusBar(QWidget* parent) : QToolBar(parent)
{
    setObjectName("tbtStatus");
    setWindowTitle(tr("Status Bar"));
    setMovable(false);
    setFloatable(false);

    auto* row = new QWidget(this);
    row->setFixedHeight(18);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    fpStatusText = new QLabel(row);
    fpStatusText->setObjectName("fpStatusText");
    // With the policy Ignored a long status text cannot widen the row; the label takes the room
    // the fixed pieces leave and the rest of the text is cut off.
    fpStatusText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(fpStatusText, 1);
    layout->addWidget(spacer(row));

    fpConnection = piece("fpConnection", 18, row);
    ImgOnline = picture("ImgOnline", {"network-transmit-receive", "network-idle"},
                        "Orvex Browser is currently working online.", fpConnection);
    ImgOffline = picture("ImgOffline", {"network-offline"},
                         "Orvex Browser is currently working offline.", fpConnection);
    fpConnection->layout()->addWidget(ImgOnline);
    fpConnection->layout()->addWidget(ImgOffline);
    ImgOffline->hide();
    layout->addWidget(fpConnection);
    layout->addWidget(spacer(row));

    fpSecure = piece("fpSecure", 18, row);
    ImgUnSecure = picture("ImgUnSecure", {"security-low", "channel-insecure-symbolic"},
                          "You are browsing an ordinary web site.", fpSecure);
    // Made without a hint, as ShowSecurityLevel sets the one that fits the level.
    ImgSecure = picture("ImgSecure", {"security-high", "channel-secure-symbolic"}, QString(), fpSecure);
    fpSecure->layout()->addWidget(ImgUnSecure);
    fpSecure->layout()->addWidget(ImgSecure);
    layout->addWidget(fpSecure);
    layout->addWidget(spacer(row));

    // One sound picture of 18 shows at a time, which leaves 32 of the 50 pixels for the counter.
    fpStopper = piece("fpStopper", 50, row);
    ImgVolume = picture("ImgVolume", {"audio-volume-high"},
                        "Play sound when pop-up page is blocked", fpStopper);
    ImgMute = picture("ImgMute", {"audio-volume-muted"},
                      "Mute when pop-up page is blocked", fpStopper);
    fpStopperText = new QLabel(QStringLiteral("0 "), fpStopper);
    fpStopperText->setObjectName("fpStopperText");
    // The count of blocked pages.
    fpStopperText->setProperty(kTranslateProperty, QStringLiteral("none"));
    fpStopperText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fpStopper->setToolTip(QStringLiteral("The number of blocked popup pages."));
    fpStopper->layout()->addWidget(ImgVolume);
    fpStopper->layout()->addWidget(ImgMute);
    fpStopper->layout()->addWidget(fpStopperText);
    ImgMute->hide();
    layout->addWidget(fpStopper);
    layout->addWidget(spacer(row));

    WBGauge = new QProgressBar(row);
    WBGauge->setObjectName("WBGauge");
    WBGauge->setFixedWidth(145);
    WBGauge->setTextVisible(false);
    WBGauge->setRange(0, 100);
    WBGauge->setValue(0);
    layout->addWidget(WBGauge);

    addWidget(row);

    // QLabel has no signal for a double click, so these five labels are watched by eventFilter.
    for (QObject* o : {static_cast<QObject*>(ImgOnline), static_cast<QObject*>(ImgOffline),
                       static_cast<QObject*>(fpStopperText), static_cast<QObject*>(ImgVolume),
                       static_cast<QObject*>(ImgMute)})
        o->installEventFilter(this);
    // Hides both security pictures until a level is known; it needs both labels, so it comes after
    // they are made.
    ShowSecurityLevel(-1);
}

void StatusBar::ShowSecurityLevel(int level)
{
    ImgUnSecure->setVisible(level == 0);
    ImgSecure->setVisible(level > 0);
    if (level <= 0)
        return;
    // Levels 3, 4 and 6 have texts of their own; another level above 0, such as 1 or 5, gets the
    // general sSecureSite.
    const char* key = level == 3 ? "sSecureSite40"
                    : level == 4 ? "sSecureSite56"
                    : level == 6 ? "sSecureSite128"
                                 : "sSecureSite";
    ImgSecure->setToolTip(MessageText(key));
}

void StatusBar::setOffline(bool offline)
{
    ImgOnline->setVisible(!offline);
    ImgOffline->setVisible(offline);
}

void StatusBar::setSoundOn(bool on)
{
    // Changes the picture only. A double click on it does not come here by itself: whoever
    // receives soundDoubleClicked has to call this.
    ImgVolume->setVisible(on);
    ImgMute->setVisible(!on);
}

QString StatusBar::stopperText() const
{
    // The label's text is the only place where this class keeps the count.
    return fpStopperText->text();
}

void StatusBar::setStopperText(const QString& text)
{
    fpStopperText->setText(text);
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    // Other events go on to the labels. A double click ends here, because true is returned for it
    // below.
    if (event->type() != QEvent::MouseButtonDblClick)
        return false;
    if (watched == ImgOnline || watched == ImgOffline)
        emit connectionDoubleClicked();
    else if (watched == fpStopperText)
        setStopperText(QStringLiteral("0 "));
    else if (watched == ImgVolume || watched == ImgMute)
        emit soundDoubleClicked();
    return true;
}

void StatusBar::setStatusText(const QString& text)
{
    fpStatusText->setText(text);
}

void StatusBar::setProgress(int value, int maximum)
{
    if (maximum > 0) {
        // The maximum goes first, as QProgressBar ignores a value outside its range: with the
        // maximum still 100, a value of 500 out of 1000 would be dropped.
        WBGauge->setMaximum(maximum);
        WBGauge->setValue(value);
    } else {
        // The old maximum stays, since a range of 0 to 0 would turn the gauge into a moving busy
        // sign instead of an empty one.
        WBGauge->setValue(0);
    }
}

void StatusBar::setStopperColour(const QColor& colour)
{
    // Works on a copy of the label's palette, so its other colours stay as they are.
    QPalette palette = fpStopperText->palette();
    palette.setColor(QPalette::WindowText, colour);
    fpStopperText->setPalette(palette);
}
