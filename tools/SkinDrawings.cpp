#include "SkinDrawings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>
#include <tuple>

namespace {
struct Ink {
    QColor fill;
    QColor outline;
};

// The shapes of the button pictures, drawn on a 24 x 24 grid.
using Shape = std::function<void(QPainter&, const Ink&)>;

QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

void FillShape(QPainter& p, const QPainterPath& path, const Ink& ink)
{
    p.setPen(QPen(ink.outline, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(ink.fill);
    p.drawPath(path);
}

void Stroke(QPainter& p, const QPainterPath& path, const QColor& colour, double width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// An X from corner to corner of the square between near and far on both axes.
QPainterPath Cross(double near, double far)
{
    QPainterPath path;
    path.moveTo(near, near);
    path.lineTo(far, far);
    path.moveTo(far, near);
    path.lineTo(near, far);
    return path;
}

QPainterPath Star(QPointF centre, double outer, double inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 ? inner : outer;
        const QPointF point(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        i ? path.lineTo(point) : path.moveTo(point);
    }
    path.closeSubpath();
    return path;
}

const QList<std::pair<QString, Shape>>& ButtonShapes()
{
    static const QList<std::pair<QString, Shape>> shapes = {
        {"actBack", [](QPainter& p, const Ink& i) {
             FillShape(p, Polygon({{2.5, 12}, {11, 3.5}, {11, 8.5}, {21, 8.5}, {21, 15.5}, {11, 15.5}, {11, 20.5}}), i);
         }},
        {"actForward", [](QPainter& p, const Ink& i) {
             FillShape(p, Polygon({{21.5, 12}, {13, 3.5}, {13, 8.5}, {3, 8.5}, {3, 15.5}, {13, 15.5}, {13, 20.5}}), i);
         }},
        {"actUpDir", [](QPainter& p, const Ink& i) {
             FillShape(p, Polygon({{12, 2.5}, {20.5, 11}, {15.5, 11}, {15.5, 21}, {8.5, 21}, {8.5, 11}, {3.5, 11}}), i);
         }},
        {"actStop", [](QPainter& p, const Ink& i) {
             QPainterPath octagon = Polygon({{8, 2.5}, {16, 2.5}, {21.5, 8}, {21.5, 16}, {16, 21.5}, {8, 21.5}, {2.5, 16}, {2.5, 8}});
             FillShape(p, octagon, i);
             const QPainterPath cross = Cross(8, 16);
             Stroke(p, cross, i.outline, 2.6);
         }},
        {"actRefresh", [](QPainter& p, const Ink& i) {
             QPainterPath arc;
             arc.arcMoveTo(QRectF(4, 4, 16, 16), 60);
             arc.arcTo(QRectF(4, 4, 16, 16), 60, 290);
             Stroke(p, arc, i.outline, 4.2);
             Stroke(p, arc, i.fill, 2.2);
             FillShape(p, Polygon({{13.5, 1.5}, {20.5, 4.5}, {14.5, 9.5}}), i);
         }},
        {"actHome", [](QPainter& p, const Ink& i) {
             FillShape(p, Polygon({{2.5, 12.5}, {12, 3}, {21.5, 12.5}, {18.5, 12.5}, {18.5, 21}, {14, 21}, {14, 15},
                                   {10, 15}, {10, 21}, {5.5, 21}, {5.5, 12.5}}),
                       i);
         }},
        {"actSearchBand", [](QPainter& p, const Ink& i) {
             QPainterPath handle;
             handle.moveTo(14.5, 14.5);
             handle.lineTo(21, 21);
             Stroke(p, handle, i.outline, 4.5);
             QPainterPath lens;
             lens.addEllipse(QPointF(10, 10), 6.5, 6.5);
             FillShape(p, lens, i);
         }},
        {"actFavoritesBand", [](QPainter& p, const Ink& i) { FillShape(p, Star({12, 12.8}, 10, 4.2), i); }},
        {"actHistoryBand", [](QPainter& p, const Ink& i) {
             QPainterPath face;
             face.addEllipse(QPointF(12, 12), 9.5, 9.5);
             FillShape(p, face, i);
             QPainterPath hands;
             hands.moveTo(12, 6);
             hands.lineTo(12, 12);
             hands.lineTo(16.5, 14.5);
             Stroke(p, hands, i.outline, 2.2);
         }},
        {"actPrint", [](QPainter& p, const Ink& i) {
             QPainterPath paper;
             paper.addRect(QRectF(6.5, 2.5, 11, 7));
             FillShape(p, paper, {Qt::white, i.outline});
             QPainterPath body;
             body.addRoundedRect(QRectF(2.5, 8.5, 19, 9), 2, 2);
             FillShape(p, body, i);
             QPainterPath sheet;
             sheet.addRect(QRectF(6.5, 14.5, 11, 7));
             FillShape(p, sheet, {Qt::white, i.outline});
         }},
        {"actNew", [](QPainter& p, const Ink& i) {
             FillShape(p, Polygon({{5, 2.5}, {14.5, 2.5}, {19.5, 7.5}, {19.5, 21.5}, {5, 21.5}}), i);
             Stroke(p, Polygon({{14.5, 2.5}, {14.5, 7.5}, {19.5, 7.5}}), i.outline, 1.2);
         }},
        {"actMail", [](QPainter& p, const Ink& i) {
             QPainterPath envelope;
             envelope.addRect(QRectF(2.5, 5.5, 19, 13));
             FillShape(p, envelope, i);
             QPainterPath flap;
             flap.moveTo(2.5, 5.5);
             flap.lineTo(12, 13);
             flap.lineTo(21.5, 5.5);
             Stroke(p, flap, i.outline, 1.4);
         }},
        {"actFullScreen", [](QPainter& p, const Ink& i) {
             QPainterPath frame;
             frame.addRect(QRectF(2.5, 4.5, 19, 15));
             FillShape(p, frame, i);
             QPainterPath corners;
             for (const auto& [x, y, dx, dy] : {std::tuple{5.5, 7.5, 1, 1}, {18.5, 7.5, -1, 1}, {5.5, 16.5, 1, -1},
                                                {18.5, 16.5, -1, -1}}) {
                 corners.moveTo(x + dx * 4, y);
                 corners.lineTo(x, y);
                 corners.lineTo(x, y + dy * 3);
             }
             Stroke(p, corners, i.outline, 1.6);
         }},
    };
    return shapes;
}

// The page-window buttons, on the same grid.
const QList<std::pair<QString, Shape>>& PageWindowShapes()
{
    static const QList<std::pair<QString, Shape>> shapes = {
        {"actPreviousPage", [](QPainter& p, const Ink& i) { FillShape(p, Polygon({{6, 12}, {17, 4}, {17, 20}}), i); }},
        {"actNextPage", [](QPainter& p, const Ink& i) { FillShape(p, Polygon({{18, 12}, {7, 4}, {7, 20}}), i); }},
        {"actSysMinimize", [](QPainter& p, const Ink& i) {
             QPainterPath bar;
             bar.addRect(QRectF(5, 16, 14, 4));
             FillShape(p, bar, i);
         }},
        {"actSysRestore", [](QPainter& p, const Ink& i) {
             QPainterPath back;
             back.addRect(QRectF(8.5, 4.5, 11, 9));
             FillShape(p, back, i);
             QPainterPath front;
             front.addRect(QRectF(4.5, 9.5, 11, 9));
             FillShape(p, front, i);
         }},
        {"actSysClose", [](QPainter& p, const Ink& i) {
             const QPainterPath cross = Cross(6, 18);
             Stroke(p, cross, i.outline, 5);
             Stroke(p, cross, i.fill, 2.6);
         }},
        {"actCloseAll", [](QPainter& p, const Ink& i) {
             QPainterPath page;
             page.addRect(QRectF(3.5, 3.5, 17, 17));
             FillShape(p, page, i);
             const QPainterPath cross = Cross(8, 16);
             Stroke(p, cross, i.outline, 2.4);
         }},
    };
    return shapes;
}

QImage Picture(const Shape& shape, int side, const Ink& ink, double shift = 0)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 24.0, side / 24.0);
    p.translate(shift, shift);
    shape(p, ink);
    return image;
}

struct Design {
    QString theme;
    QString textColour;
    QString gaugeColour;
    std::function<QImage()> top;
    std::function<QImage()> bottom;
    bool topStretched = false;
    bool bottomStretched = false;
    QString dockColour;
    Ink ink;          // the buttons' pictures; none without a fill
    Ink hot, disabled, down;
};

QImage Stripes(int height)
{
    // Pale blue bands with a fine line between them, repeated across the docks.
    QImage image(64, height, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.fillRect(0, 0, 64, height / 2, QColor(0xE6, 0xEE, 0xF8));
    p.fillRect(0, height / 2, 64, height - height / 2, QColor(0xD4, 0xE0, 0xF1));
    p.fillRect(0, height - 1, 64, 1, QColor(0xC2, 0xD2, 0xEA));
    return image;
}

QImage Sea(int width, int height, bool waves)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0xDD, 0xEC, 0xFA));
    sky.setColorAt(1, QColor(0x8F, 0xBC, 0xE8));
    p.fillRect(image.rect(), sky);
    if (waves) {
        for (int row = 0; row < 4; ++row) {
            QPainterPath wave;
            const double y = height * (0.35 + row * 0.17);
            wave.moveTo(0, y);
            for (int x = 0; x <= width; x += 4)
                wave.lineTo(x, y + std::sin((x + row * 37) / 38.0) * height * 0.05);
            p.setPen(QPen(QColor(255, 255, 255, 70 - row * 10), 2.0));
            p.drawPath(wave);
        }
    }
    return image;
}

QImage Embers(int width, int height)
{
    // Glowing points on a dark red-brown ground, a tile the docks repeat.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, height);
    ground.setColorAt(0, QColor(0x3C, 0x20, 0x16));
    ground.setColorAt(1, QColor(0x22, 0x12, 0x0C));
    p.fillRect(image.rect(), ground);
    quint32 seed = 20261221u;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int n = 0; n < 18; ++n) {
        const QPointF at(next() % unsigned(width), next() % unsigned(height));
        const double r = 1.5 + (next() % 30) / 10.0;
        QRadialGradient glow(at, r * 2.5);
        glow.setColorAt(0, QColor(0xFF, 0xB0, 0x40, 150));
        glow.setColorAt(1, QColor(0xFF, 0x60, 0x10, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(at, r * 2.5, r * 2.5);
    }
    return image;
}

Design DesignNamed(const QString& name, bool* known)
{
    *known = true;
    Design d;
    if (name == QLatin1String("default")) {
        d.textColour = "clBtnText";
        d.gaugeColour = "clHighlight";
        d.top = [] { return Stripes(8); };
        d.bottom = [] { return Stripes(8); };
        d.dockColour = "clBtnFace";
        return d;
    }
    if (name == QLatin1String("Ocean")) {
        d.theme = "MonaiXP";
        d.textColour = "$00602010";   // a deep navy
        d.gaugeColour = "$00C08020";  // sea blue
        d.top = [] { return Sea(640, 96, true); };
        d.bottom = [] { return Sea(640, 40, false); };
        d.topStretched = d.bottomStretched = true;
        d.dockColour = "$00F0D8C0";
        d.ink = {QColor(0xF4, 0xFA, 0xFF), QColor(0x1A, 0x3C, 0x70)};
        d.hot = {QColor(0xFF, 0xF4, 0xC8), QColor(0x1A, 0x3C, 0x70)};
        d.disabled = {QColor(0xE4, 0xE8, 0xEE), QColor(0x9A, 0xA4, 0xB2)};
        d.down = {QColor(0xB8, 0xD4, 0xF0), QColor(0x10, 0x28, 0x50)};
        return d;
    }
    if (name == QLatin1String("Ember")) {
        d.theme = "Tristan2";
        d.textColour = "$0080D8FF";   // amber
        d.gaugeColour = "$001E7EF0";  // orange
        d.top = [] { return Embers(160, 60); };
        d.bottom = [] { return Embers(160, 60); };
        d.dockColour = "$00102030";
        d.ink = {QColor(0xFF, 0xC8, 0x60), QColor(0x40, 0x18, 0x08)};
        d.hot = {QColor(0xFF, 0xE8, 0xA8), QColor(0x40, 0x18, 0x08)};
        d.disabled = {QColor(0x70, 0x60, 0x58), QColor(0x40, 0x34, 0x30)};
        d.down = {QColor(0xE0, 0x80, 0x30), QColor(0x30, 0x10, 0x04)};
        return d;
    }
    *known = false;
    return d;
}

bool Save(const QImage& image, const QString& path, QString* error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (image.save(path, "PNG"))
        return true;
    *error = QStringLiteral("%1 could not be written").arg(path);
    return false;
}
}  // namespace

bool DrawSkinFolder(const QString& design, const QString& folder, QString* error)
{
    bool known = false;
    const Design d = DesignNamed(design, &known);
    if (!known) {
        *error = QStringLiteral("no design named %1 (default, Ocean, Ember)").arg(design);
        return false;
    }
    const QDir dir(folder);
    QDir().mkpath(folder);
    if (!Save(d.top(), dir.filePath("top.png"), error) || !Save(d.bottom(), dir.filePath("bottom.png"), error))
        return false;
    if (d.ink.fill.isValid()) {
        for (const auto& [name, shape] : ButtonShapes()) {
            if (!Save(Picture(shape, 24, d.ink), dir.filePath("ilLButtons/" + name + ".png"), error) ||
                !Save(Picture(shape, 16, d.ink), dir.filePath("ilSButtons/" + name + ".png"), error) ||
                !Save(Picture(shape, 16, d.ink), dir.filePath("ilMain/" + name + ".png"), error))
                return false;
        }
        for (const auto& [name, shape] : PageWindowShapes()) {
            if (!Save(Picture(shape, 21, d.ink), dir.filePath("ilImages/" + name + ".png"), error) ||
                !Save(Picture(shape, 21, d.hot), dir.filePath("ilHot/" + name + ".png"), error) ||
                !Save(Picture(shape, 21, d.disabled), dir.filePath("ilDisable/" + name + ".png"), error) ||
                !Save(Picture(shape, 21, d.down, 1), dir.filePath("ilDown/" + name + ".png"), error) ||
                !Save(Picture(shape, 16, d.ink), dir.filePath("ilMain/" + name + ".png"), error))
                return false;
        }
    }
    QFile ini(dir.filePath("skin.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("%1 could not be written").arg(ini.fileName());
        return false;
    }
    const auto yes = [](bool b) { return b ? "yes" : "no"; };
    const QString text = QStringLiteral("[Skin]\nTheme=%1\nTextColour=%2\nGaugeColour=%3\n\n"
                                        "[Top]\nPicture=top.png\nStretched=%4\nColor=%5\nTransparent=no\n\n"
                                        "[Bottom]\nPicture=bottom.png\nStretched=%6\nColor=%5\nTransparent=no\n")
                             .arg(d.theme, d.textColour, d.gaugeColour, yes(d.topStretched), d.dockColour,
                                  yes(d.bottomStretched));
    ini.write(text.toUtf8());
    return true;
}
