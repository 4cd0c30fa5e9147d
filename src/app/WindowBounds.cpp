#include "app/WindowBounds.h"

#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"

#include <QGuiApplication>
#include <QScreen>
#include <limits>

WindowBounds DefaultWindowBounds(QSize screen)
{
    WindowBounds b;
    b.left = screen.width() / 10;
    b.top = screen.height() / 10;
    b.width = screen.width() - 2 * b.left;
    b.height = screen.height() - 2 * b.top;
    return b;
}

bool LeftAccepted(int left, const QRect& monitor, QSize ownSize)
{
    return monitor.left() - ownSize.width() + 100 < left && left <= monitor.left() + monitor.width() - 100;
}

// Measured from the monitor's own top, like the left edge, so that a monitor placed below
// another keeps its windows; on a monitor at the top of the desktop this is the plain height.
bool TopAccepted(int top, const QRect& monitor, QSize ownSize)
{
    return monitor.top() + 100 - ownSize.height() < top && top <= monitor.top() + monitor.height() - 100;
}

bool WidthAccepted(int width, const QRect& monitor)
{
    return 300 <= width && width <= monitor.width();
}

bool HeightAccepted(int height, const QRect& monitor)
{
    return 200 <= height && height <= monitor.height();
}

WindowBounds AcceptStoredBounds(const WindowBounds& stored, const WindowBounds& defaults,
                                const QRect& monitor, QSize ownSize)
{
    WindowBounds b = defaults;
    if (LeftAccepted(stored.left, monitor, ownSize))
        b.left = stored.left;
    if (TopAccepted(stored.top, monitor, ownSize))
        b.top = stored.top;
    if (HeightAccepted(stored.height, monitor))
        b.height = stored.height;
    if (WidthAccepted(stored.width, monitor))
        b.width = stored.width;
    return b;
}

QRect NearestMonitor(const QRect& rect)
{
    const auto screens = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    if (screens.isEmpty() || !primary)
        return QRect(0, 0, 1024, 768);
    if (rect.isEmpty() && rect.topLeft() == QPoint(0, 0))
        return primary->geometry();
    QScreen* best = nullptr;
    long long bestArea = 0;
    for (QScreen* s : screens) {
        const QRect overlap = s->geometry().intersected(rect.normalized());
        const long long area = 1LL * overlap.width() * overlap.height();
        if (area > bestArea) {
            bestArea = area;
            best = s;
        }
    }
    if (!best) {
        long long bestDistance = std::numeric_limits<long long>::max();
        const QPoint c = rect.center();
        for (QScreen* s : screens) {
            const QRect g = s->geometry();
            const long long dx = c.x() < g.left() ? g.left() - c.x() : (c.x() > g.right() ? c.x() - g.right() : 0);
            const long long dy = c.y() < g.top() ? g.top() - c.y() : (c.y() > g.bottom() ? c.y() - g.bottom() : 0);
            if (dx * dx + dy * dy < bestDistance) {
                bestDistance = dx * dx + dy * dy;
                best = s;
            }
        }
    }
    return (best ? best : primary)->geometry();
}

QPoint CentredOnStoredMonitor(QSize dialogSize)
{
    auto stored = [](const char* key) {
        int value = 0;
        if (SettingExists(QString::fromLatin1(key)))
            ParseDecimal(ReadSetting(QString::fromLatin1(key), QStringLiteral("0")), &value);
        return value;
    };
    const QRect bounds(stored(Key::Left), stored(Key::Top), stored(Key::Width), stored(Key::Height));
    const QRect monitor = NearestMonitor(bounds);
    return {monitor.left() + (monitor.width() - dialogSize.width()) / 2,
            monitor.top() + (monitor.height() - dialogSize.height()) / 2};
}
