/*
 * Shows a fixed-size frameless picture with the version text near its lower right corner and
 * closes on a click. The picture is painted in code when the dialog is built, so no image file is
 * loaded. Mouse releases on the picture label come to the dialog through an event filter, which
 * passes them to ImageMouseUp, and that asks the startingUp callback before it accepts.
 */
#include "options/TfrmAbout.h"

#include "app/HintFont.h"
#include "app/Version.h"
#include "app/WindowBounds.h"
#include "app/InterfaceLanguage.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr int kWidth = 400;
constexpr int kHeight = 300;

QPixmap aboutPicture()
{
    QPixmap pixmap(kWidth, kHeight);
    QPainter p(&pixmap);
    QLinearGradient gradient(0, 0, 0, kHeight);
    gradient.setColorAt(0, QColor(0x1d, 0x4f, 0xa8));
    gradient.setColorAt(1, QColor(0x0b, 0x1e, 0x45));
    p.fillRect(pixmap.rect(), gradient);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    // The centre is (340, 40) and the radius 140, so the circle spans x 200 to 480 and is cut off
    // by the top and right edges.
    p.drawEllipse(QPoint(kWidth - 60, 40), 140, 140);
    QFont f = p.font();
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(30, 90, kWidth - 60, 60), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(kProductName));
    // Ends painting before the pixmap is returned, while the painter object still exists.
    p.end();
    return pixmap;
}
}  // namespace

TfrmAbout::TfrmAbout(std::function<bool()> startingUp, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog),
      m_startingUp(std::move(startingUp))
{
    setObjectName("TfrmAbout");
    setWindowTitle(tr("About"));
    setFixedSize(kWidth, kHeight);

    // The hint font, bold.
    QFont f = HintFont(SmallHintSize::RaiseTo8);
    f.setBold(true);
    setFont(f);

    Image = new QLabel(this);
    Image->setObjectName("Image");
    Image->setPixmap(aboutPicture());
    Image->setGeometry(0, 0, kWidth, kHeight);
    Image->installEventFilter(this);

    lblVersion = new QLabel(tr("Version:"), this);
    lblVersion->setObjectName("lblVersion");
    lblVersion->setAttribute(Qt::WA_TranslucentBackground);
    lblVersion->setStyleSheet("color: white; background: transparent;");
    // The texts of the language file, before the version is added.
    TranslateForm(this, false);
    lblVersion->setText(lblVersion->text() + QLatin1Char(' ') + QString::fromLatin1(kVersionText));
    // The label must have its final width before move() uses it to keep a 20 pixel right margin: a
    // width of 90 gives x = 290.
    lblVersion->adjustSize();
    lblVersion->move(kWidth - 20 - lblVersion->width(), kHeight - 40);

    move(CentredOnStoredMonitor(size()));
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image && event->type() == QEvent::MouseButtonRelease) {
        ImageMouseUp();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAbout::ImageMouseUp()
{
    // An empty callback counts as start-up being over, so the click closes the window.
    if (m_startingUp && m_startingUp())
        return;
    accept();
}
