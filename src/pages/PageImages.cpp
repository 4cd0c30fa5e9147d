/*
 * Paints the small page images in code and hands them out by index. They are all drawn together on
 * the first request and kept, so later calls only look one up.
 */
#include "pages/PageImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <array>

namespace {

const QColor kOutline(96, 96, 96);
const QColor kTrack(208, 208, 208);
const QColor kProgress(38, 112, 204);

QPixmap blankImage()
{
    QPixmap pixmap(PageImageSize, PageImageSize);
    // A new QPixmap has undefined contents, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A sheet of paper with a folded corner and a few lines of text.
QPixmap pageAtRest()
{
    QPixmap pixmap = blankImage();
    QPainter p(&pixmap);
    QPainterPath sheet;
    // Half coordinates put the one-pixel outline on pixel centres.
    sheet.moveTo(2.5, 0.5);
    sheet.lineTo(9.5, 0.5);
    sheet.lineTo(13.5, 4.5);
    sheet.lineTo(13.5, 15.5);
    sheet.lineTo(2.5, 15.5);
    sheet.closeSubpath();
    p.setPen(kOutline);
    p.setBrush(Qt::white);
    p.drawPath(sheet);

    QPainterPath fold;
    fold.moveTo(9.5, 0.5);
    fold.lineTo(9.5, 4.5);
    fold.lineTo(13.5, 4.5);
    p.setBrush(kTrack);
    p.drawPath(fold);

    p.setPen(kProgress);
    // Text lines at y 7, 9, 11 and 13; the last one is shorter, like the end of a paragraph.
    for (int y = 7; y <= 13; y += 2)
        p.drawLine(4, y, y == 13 ? 9 : 11, y);
    return pixmap;
}

// A ring filled clockwise from the top by step eighths.
QPixmap progressStep(int step)
{
    QPixmap pixmap = blankImage();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(2.5, 2.5, 11, 11);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kTrack, 3));
    p.drawEllipse(ring);
    // The flat cap ends the arc exactly at its angle; another cap would reach into the next
    // eighth.
    p.setPen(QPen(kProgress, 3, Qt::SolidLine, Qt::FlatCap));
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. So 1440 is the
    // top and a negative span runs clockwise: step 2 gives -1440, a quarter.
    p.drawArc(ring, 90 * 16, -step * 45 * 16);
    return pixmap;
}

// Eight dots round a circle, fading: loading with no figure to show.
QPixmap loading()
{
    QPixmap pixmap = blankImage();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i) {
        const qreal angle = qDegreesToRadians(90.0 - i * 45.0);
        // The sine is subtracted because y grows downwards: dot 0 lies at the top (8, 2.5), dot 2
        // at the right (13.5, 8).
        const QPointF centre(8 + 5.5 * qCos(angle), 8 - 5.5 * qSin(angle));
        QColor colour = kProgress;
        // Falls from 1.0 for the first dot to 0.23 for the eighth.
        colour.setAlphaF(1.0 - i * 0.11);
        p.setBrush(colour);
        p.drawEllipse(centre, 1.6, 1.6);
    }
    return pixmap;
}

std::array<QPixmap, PageImageCount> makeImages()
{
    std::array<QPixmap, PageImageCount> images;
    images[PageImageLoading] = loading();
    // Indices 1 to 8 equal the number of eighths filled, so the loading image needs an index
    // outside them.
    for (int step = 1; step <= 8; ++step)
        images[step] = progressStep(step);
    images[PageImageAtRest] = pageAtRest();
    return images;
}

} // namespace

const QPixmap& PageImage(int index)
{
    // Needs a running GUI application, as every QPixmap does, so it must not be called from a
    // static initialiser.
    static const std::array<QPixmap, PageImageCount> images = makeImages();
    // An index out of range gives the nearest image, so the reference is always valid.
    return images[std::clamp(index, 0, PageImageCount - 1)];
}

QIcon PageDocumentIcon()
{
    // Looked up on every call, so a changed icon theme takes effect; only the drawn fallback is
    // kept.
    const QIcon themed = QIcon::fromTheme(QStringLiteral("text-html"));
    if (!themed.isNull())
        return themed;
    static const QIcon drawn(PageImage(PageImageAtRest));
    return drawn;
}
