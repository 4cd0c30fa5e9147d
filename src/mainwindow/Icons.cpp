/*
 * Paints a coloured disc, with or without a letter, at four sizes, for the program's icon or in
 * place of a missing theme icon.
 */
#include "mainwindow/Icons.h"

#include <QPainter>
#include <QPixmap>

namespace {
QIcon drawnIcon(const QColor& colour, const QString& letter = {})
{
    QIcon icon;
    for (int size : {16, 22, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(colour);
        p.setPen(colour.darker(140));
        // The one-pixel margin keeps the outline from being cut off at the pixmap's edge.
        p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
        if (!letter.isEmpty()) {
            QFont f = p.font();
            f.setBold(true);
            // The letter scales with the disc: 10 pixels at size 16, 32 at 48.
            f.setPixelSize(size * 2 / 3);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letter);
        }
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
}  // namespace

QIcon ThemeIcon(const QString& name, const QColor& fallbackColour)
{
    QIcon icon = QIcon::fromTheme(name);
    return icon.isNull() ? drawnIcon(fallbackColour) : icon;
}

QIcon ProgramIcon()
{
    // Drawn once, on the first call, which must come after QGuiApplication exists because QPixmap
    // needs it.
    static const QIcon icon = drawnIcon(QColor(0x2a, 0x6f, 0xdb), QStringLiteral("O"));
    return icon;
}
