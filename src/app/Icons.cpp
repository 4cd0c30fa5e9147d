#include "app/Icons.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QPixmap>

#include <functional>

namespace {
// An icon of every size the bars and menus ask for, each painted by `paint` at its size.
QIcon paintedAtEverySize(const std::function<void(QPainter&, int size)>& paint)
{
    QIcon icon;
    for (int size : {16, 22, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p, size);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// An icon found or drawn only when it is first painted or asked about: the start-up builds every
// command, but only the few buttons in view are painted before the first page.
class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override
    {
        auto* copy = new DeferredIconEngine(m_make);
        copy->m_icon = m_icon;
        copy->m_theme = m_theme;
        copy->m_made = m_made;
        return copy;
    }

private:
    // Found again once the desktop's theme is another, which may lack the picture found before.
    const QIcon& icon()
    {
        const QString theme = QIcon::themeName() + QLatin1Char('\n') + QIcon::fallbackThemeName();
        if (!m_made || theme != m_theme) {
            m_icon = m_make();
            m_theme = theme;
            m_made = true;
        }
        return m_icon;
    }

    std::function<QIcon()> m_make;
    QIcon m_icon;
    QString m_theme;
    bool m_made = false;
};

QIcon drawnIcon(const QColor& colour, const QString& letter = {})
{
    return paintedAtEverySize([&](QPainter& p, int size) {
        p.setBrush(colour);
        p.setPen(colour.darker(140));
        p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
        if (!letter.isEmpty()) {
            QFont f = p.font();
            f.setBold(true);
            f.setPixelSize(size * 2 / 3);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letter);
        }
    });
}

// Pictures drawn on a 16 x 16 grid, scaled to each size.
using Drawing = std::function<void(QPainter&)>;

const QColor kFrame(70, 70, 70);
const QColor kTitle(48, 110, 200);
const QColor kGreen(40, 150, 60);
const QColor kRed(200, 40, 40);
const QColor kGrey(140, 140, 140);

// A window frame with its title strip.
void drawWindow(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kFrame, 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(kTitle);
    p.drawRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 0.5, qMin(3.0, r.height() / 3)));
}

void drawCross(QPainter& p, const QRectF& r, const QColor& colour)
{
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// An arrow along x = x from y = from to y = to, its head at to.
void drawArrow(QPainter& p, qreal x, qreal from, qreal to, const QColor& colour)
{
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(x, from), QPointF(x, to));
    const qreal dir = to < from ? 1 : -1;
    QPainterPath head;
    head.moveTo(x, to - dir);
    head.lineTo(x - 3.5, to + dir * 3);
    head.lineTo(x + 3.5, to + dir * 3);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(head);
}

// A padlock, its shackle closed or lifted open.
void drawPadlock(QPainter& p, bool closed)
{
    const QColor body = closed ? QColor(220, 170, 30) : kGrey;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(closed ? QColor(120, 90, 10) : QColor(90, 90, 90), 2));
    QPainterPath shackle;
    if (closed) {
        shackle.moveTo(4.5, 8);
        shackle.lineTo(4.5, 5);
        shackle.arcTo(QRectF(4.5, 1.5, 7, 7), 180, -180);
        shackle.lineTo(11.5, 8);
    } else {
        shackle.moveTo(11.5, 8);
        shackle.lineTo(11.5, 4);
        shackle.arcTo(QRectF(11.5, 0.5, 7, 7), 180, -180);
    }
    p.drawPath(shackle);
    p.setPen(QPen(body.darker(160), 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(2.5, 7.5, 11, 8), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(body.darker(200));
    p.drawEllipse(QPointF(8, 11), 1.3, 1.3);
}

// A loudspeaker, sounding or struck through.
void drawSpeaker(QPainter& p, bool sounding)
{
    QPainterPath cone;
    cone.moveTo(1.5, 5.5);
    cone.lineTo(4.5, 5.5);
    cone.lineTo(8.5, 1.5);
    cone.lineTo(8.5, 14.5);
    cone.lineTo(4.5, 10.5);
    cone.lineTo(1.5, 10.5);
    cone.closeSubpath();
    p.setPen(QPen(kFrame, 1));
    p.setBrush(QColor(90, 90, 90));
    p.drawPath(cone);
    if (sounding) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kTitle, 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(6, 5, 6, 6), -50 * 16, 100 * 16);
        p.drawArc(QRectF(4, 2.5, 11, 11), -50 * 16, 100 * 16);
    } else {
        drawCross(p, QRectF(10.5, 5.5, 4, 5), kRed);
    }
}

void drawPlus(QPainter& p, const QPointF& centre, const QColor& colour)
{
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(centre - QPointF(3, 0), centre + QPointF(3, 0));
    p.drawLine(centre - QPointF(0, 3), centre + QPointF(0, 3));
}

// A folder with its tab.
void drawFolder(QPainter& p)
{
    const QColor face(235, 190, 80);
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(14.5, 5);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.setPen(QPen(face.darker(170), 1));
    p.setBrush(face.darker(115));
    p.drawPath(back);
    p.setBrush(face);
    p.drawRect(QRectF(1.5, 6.5, 13, 7));
}

// A sheet of paper with a folded corner.
void drawPage(QPainter& p)
{
    QPainterPath sheet;
    sheet.moveTo(2.5, 0.5);
    sheet.lineTo(10, 0.5);
    sheet.lineTo(13.5, 4);
    sheet.lineTo(13.5, 15.5);
    sheet.lineTo(2.5, 15.5);
    sheet.closeSubpath();
    p.setPen(QPen(kFrame, 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(10, 0.5), QPointF(10, 4), QPointF(13.5, 4)}));
}

// A globe of meridians and a parallel.
void drawGlobe(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kTitle.darker(130), 1));
    p.setBrush(QColor(150, 200, 240));
    p.drawEllipse(r);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(r.center().x() - r.width() / 5, r.top(), r.width() * 2 / 5, r.height()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
}

// A page of the web: a sheet with a globe on it.
void drawGlobeOnPage(QPainter& p)
{
    drawPage(p);
    drawGlobe(p, QRectF(4.5, 5.5, 7, 7));
}

// A magnifying glass in the lower right corner.
void drawLens(QPainter& p)
{
    p.setPen(QPen(kFrame, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.5, 12.5), QPointF(15, 15));
    p.setPen(QPen(kFrame, 1.5));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QRectF(8, 8, 5.5, 5.5));
}

const QHash<QString, Drawing>& drawings()
{
    static const QHash<QString, Drawing> table{
        {"network-transmit-receive", [](QPainter& p) {
             drawArrow(p, 5, 14, 2, kGreen);
             drawArrow(p, 11, 2, 14, kTitle);
         }},
        {"network-offline", [](QPainter& p) {
             drawArrow(p, 5, 14, 2, kGrey);
             drawArrow(p, 11, 2, 14, kGrey);
             drawCross(p, QRectF(3, 4, 10, 8), kRed);
         }},
        {"security-high", [](QPainter& p) { drawPadlock(p, true); }},
        {"security-low", [](QPainter& p) { drawPadlock(p, false); }},
        {"audio-volume-high", [](QPainter& p) { drawSpeaker(p, true); }},
        {"audio-volume-muted", [](QPainter& p) { drawSpeaker(p, false); }},
        {"window-cascade", [](QPainter& p) {
             drawWindow(p, QRectF(0.5, 0.5, 9, 8));
             drawWindow(p, QRectF(3.5, 3.5, 9, 8));
             drawWindow(p, QRectF(6.5, 6.5, 9, 8));
         }},
        {"view-split-top-bottom", [](QPainter& p) {
             drawWindow(p, QRectF(0.5, 0.5, 15, 7));
             drawWindow(p, QRectF(0.5, 8.5, 15, 7));
         }},
        {"view-split-left-right", [](QPainter& p) {
             drawWindow(p, QRectF(0.5, 0.5, 7, 15));
             drawWindow(p, QRectF(8.5, 0.5, 7, 15));
         }},
        {"window-maximize", [](QPainter& p) {
             drawWindow(p, QRectF(0.5, 0.5, 15, 15));
             p.setPen(QPen(kFrame, 1.5));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(4.5, 6.5, 7, 6));
         }},
        {"tab-close-other", [](QPainter& p) {
             drawWindow(p, QRectF(5.5, 5.5, 10, 10));
             drawCross(p, QRectF(1, 1, 4, 4), kRed);
         }},
        {"folder", [](QPainter& p) { drawFolder(p); }},
        {"folder-new", [](QPainter& p) {
             drawFolder(p);
             drawPlus(p, QPointF(12, 11), kGreen);
         }},
        {"text-html", [](QPainter& p) { drawGlobeOnPage(p); }},
        {"bookmark-new", [](QPainter& p) {
             drawGlobeOnPage(p);
             drawPlus(p, QPointF(12, 12), kGreen);
         }},
        {"web-browser", [](QPainter& p) {
             drawGlobe(p, QRectF(0.5, 0.5, 12, 12));
             drawLens(p);
         }},
        {"preferences-desktop-locale", [](QPainter& p) {
             drawPage(p);
             QFont f = p.font();
             f.setPixelSize(9);
             f.setBold(true);
             p.setFont(f);
             p.setPen(kTitle);
             p.drawText(QRectF(2, 1, 12, 9), Qt::AlignCenter, QStringLiteral("A"));
             p.setPen(QPen(kGrey, 1));
             p.drawLine(QPointF(4.5, 11.5), QPointF(11.5, 11.5));
             p.drawLine(QPointF(4.5, 13.5), QPointF(9.5, 13.5));
         }},
        {"application-x-shockwave-flash", [](QPainter& p) {
             QPainterPath bolt;
             bolt.moveTo(9.5, 0.5);
             bolt.lineTo(3, 9);
             bolt.lineTo(7.5, 9);
             bolt.lineTo(5.5, 15.5);
             bolt.lineTo(13, 6.5);
             bolt.lineTo(8.5, 6.5);
             bolt.closeSubpath();
             p.setPen(QPen(QColor(170, 40, 20), 1));
             p.setBrush(QColor(235, 90, 30));
             p.drawPath(bolt);
         }},
        {"action-unavailable", [](QPainter& p) {
             drawWindow(p, QRectF(0.5, 0.5, 11, 10));
             p.setPen(QPen(kRed, 1.8));
             p.setBrush(Qt::white);
             p.drawEllipse(QRectF(7.5, 7.5, 7.5, 7.5));
             p.drawLine(QPointF(8.8, 13.7), QPointF(13.7, 8.8));
         }},
    };
    return table;
}

QIcon drawnPicture(const Drawing& draw)
{
    return paintedAtEverySize([&](QPainter& p, int size) {
        p.scale(size / 16.0, size / 16.0);
        draw(p);
    });
}
}  // namespace

void FollowDesktopIconTheme()
{
    // The folders the desktop keeps icon themes in, the user's first (the platform plug-in of a
    // desktop adds them itself; the bare X11 and offscreen ones do not).
    QStringList folders;
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
    folders << dataHome + QStringLiteral("/icons") << QDir::homePath() + QStringLiteral("/.icons");
    QStringList dataDirs = qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (dataDirs.isEmpty())
        dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    for (const QString& dir : std::as_const(dataDirs))
        folders << dir + QStringLiteral("/icons");
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder : std::as_const(folders))
        if (!paths.contains(folder) && QFileInfo(folder).isDir())
            paths << folder;
    QIcon::setThemeSearchPaths(paths);

    const auto installed = [&paths](const QString& theme) {
        for (const QString& path : std::as_const(paths))
            if (QFileInfo(path + QLatin1Char('/') + theme + QStringLiteral("/index.theme")).isFile())
                return true;
        return false;
    };
    const auto bare = [](const QString& theme) { return theme.isEmpty() || theme == QLatin1String("hicolor"); };
    QString standIn;
    for (const char* theme : {"Adwaita", "breeze", "Tango", "oxygen", "gnome"})
        if (installed(QString::fromLatin1(theme))) {
            standIn = QString::fromLatin1(theme);
            break;
        }
    if (standIn.isEmpty())
        return;
    // A picture the desktop's own theme lacks comes from the stand-in before the drawn ones.
    if (bare(QIcon::fallbackThemeName()))
        QIcon::setFallbackThemeName(standIn);
    if (bare(QIcon::themeName()) || !installed(QIcon::themeName()))
        QIcon::setThemeName(standIn);
}

QIcon ThemeIcon(const QString& name, const QColor& fallbackColour)
{
    QIcon icon = QIcon::fromTheme(name);
    return icon.isNull() ? drawnIcon(fallbackColour) : icon;
}

QIcon ProgramIcon()
{
    static const QIcon icon = drawnIcon(QColor(0x2a, 0x6f, 0xdb), QStringLiteral("O"));
    return icon;
}

static QIcon FoundCommandIcon(const QString& themeName)
{
    QIcon icon = QIcon::fromTheme(themeName);
    if (!icon.isNull())
        return icon;
    if (auto drawing = drawings().constFind(themeName); drawing != drawings().constEnd()) {
        static QHash<QString, QIcon> made;
        auto it = made.find(themeName);
        if (it == made.end())
            it = made.insert(themeName, drawnPicture(*drawing));
        return *it;
    }
    static const QHash<QString, QStyle::StandardPixmap> fromStyle{
        {"go-previous", QStyle::SP_ArrowBack},
        {"go-next", QStyle::SP_ArrowForward},
        {"go-up", QStyle::SP_ArrowUp},
        {"go-down", QStyle::SP_ArrowDown},
        {"process-stop", QStyle::SP_BrowserStop},
        {"view-refresh", QStyle::SP_BrowserReload},
        {"go-home", QStyle::SP_DirHomeIcon},
        {"window-close", QStyle::SP_TitleBarCloseButton},
        {"window-minimize", QStyle::SP_TitleBarMinButton},
        {"window-restore", QStyle::SP_TitleBarNormalButton},
        {"view-fullscreen", QStyle::SP_TitleBarMaxButton},
        {"document-open", QStyle::SP_DialogOpenButton},
        {"document-save-as", QStyle::SP_DialogSaveButton},
        {"document-new", QStyle::SP_FileIcon},
        {"window-new", QStyle::SP_FileIcon},
        {"help-contents", QStyle::SP_DialogHelpButton},
        {"help-about", QStyle::SP_MessageBoxInformation},
        {"application-exit", QStyle::SP_DialogCloseButton},
        {"edit-find", QStyle::SP_FileDialogContentsView},
        {"bookmarks", QStyle::SP_DirIcon},
        {"document-open-recent", QStyle::SP_FileDialogDetailedView},
        {"network-server", QStyle::SP_DriveNetIcon},
        {"edit-clear", QStyle::SP_DialogResetButton},
        {"document-print", QStyle::SP_ComputerIcon},
        {"folder-open", QStyle::SP_DirOpenIcon},
        {"edit-delete", QStyle::SP_TrashIcon},
        {"document-properties", QStyle::SP_FileDialogInfoView},
        {"audio-x-generic", QStyle::SP_MediaVolume},
        {"video-x-generic", QStyle::SP_MediaPlay},
        {"go-jump", QStyle::SP_ArrowRight},
        {"folder-download", QStyle::SP_ArrowDown},
    };
    if (auto it = fromStyle.constFind(themeName); it != fromStyle.constEnd() && qApp)
        return qApp->style()->standardIcon(*it);
    // A name with no picture anywhere: a drawn one with the name's first letter.
    const QColor colour = QColor::fromHsv(int(qHash(themeName) % 360), 140, 190);
    return drawnIcon(colour, themeName.left(1).toUpper());
}

QIcon CommandIcon(const QString& themeName)
{
    if (themeName.isEmpty())
        return QIcon();
    return QIcon(new DeferredIconEngine([themeName] { return FoundCommandIcon(themeName); }));
}

QIcon PictureIcon(const QStringList& themeNames)
{
    if (themeNames.isEmpty())
        return QIcon();
    return QIcon(new DeferredIconEngine([themeNames] {
        for (const QString& name : themeNames)
            if (QIcon icon = QIcon::fromTheme(name); !icon.isNull())
                return icon;
        return FoundCommandIcon(themeNames.first());
    }));
}
