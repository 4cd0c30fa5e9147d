#include "mainwindow/SkinStyle.h"

#include "platform/WindowColours.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>

namespace {
QStyle* CreateStyle(const QString& key)
{
    if (QStyle* style = QStyleFactory::create(key))
        return style;
    return QStyleFactory::create(QStringLiteral("Fusion"));
}

// The bar of a main window's dock that holds the widget (or is it), or nullptr.
const QToolBar* DockBarOf(const QWidget* widget, const QMainWindow** window)
{
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (const auto* bar = qobject_cast<const QToolBar*>(w)) {
            if (auto* main = qobject_cast<const QMainWindow*>(bar->parentWidget())) {
                *window = main;
                return bar;
            }
            return nullptr;
        }
    }
    return nullptr;
}
}  // namespace

SkinDocks::SkinDocks(QMainWindow* window) : QObject(window), m_window(window)
{
    setObjectName("skinDocks");
}

void SkinDocks::setBackgrounds(const SkinBackground& top, const SkinBackground& bottom)
{
    m_top = Dock{top, top.picture.isNull() ? QPixmap() : QPixmap::fromImage(top.picture), {}};
    m_bottom = Dock{bottom, bottom.picture.isNull() ? QPixmap() : QPixmap::fromImage(bottom.picture), {}};
}

void SkinDocks::setShown(bool shown)
{
    m_shown = shown;
}

const SkinDocks::Dock* SkinDocks::dockOf(Qt::ToolBarArea area) const
{
    if (area == Qt::TopToolBarArea)
        return &m_top;
    if (area == Qt::BottomToolBarArea)
        return &m_bottom;
    return nullptr;
}

bool SkinDocks::draws(Qt::ToolBarArea area) const
{
    const Dock* dock = dockOf(area);
    if (!m_shown || !dock)
        return false;
    const bool colour = !dock->background.transparent && WindowColour::Resolve(dock->background.colour, {}).isValid();
    return !dock->picture.isNull() || colour;
}

const SkinDocks* SkinDocks::of(const QWidget* widget)
{
    const QMainWindow* window = nullptr;
    if (!DockBarOf(widget, &window) || !window)
        return nullptr;
    return window->findChild<SkinDocks*>(QString(), Qt::FindDirectChildrenOnly);
}

bool SkinDocks::paint(QPainter* painter, const QWidget* widget, const QRect& rect) const
{
    const QMainWindow* window = nullptr;
    const QToolBar* bar = DockBarOf(widget, &window);
    if (!bar || window != m_window)
        return false;
    const Qt::ToolBarArea area = m_window->toolBarArea(const_cast<QToolBar*>(bar));
    if (!draws(area))
        return false;
    const Dock& dock = *dockOf(area);

    // The dock is the space its visible bars take together; the picture lies across all of them.
    QRect dockRect;
    for (QToolBar* other : m_window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (other->isVisible() && !other->isFloating() && m_window->toolBarArea(other) == area)
            dockRect |= other->geometry();
    if (dockRect.isEmpty())
        dockRect = bar->geometry();
    const QPoint at = widget->mapTo(m_window, QPoint(0, 0));

    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    const QColor colour = WindowColour::Resolve(dock.background.colour, widget->palette());
    painter->fillRect(rect, !dock.background.transparent && colour.isValid() ? QBrush(colour) : widget->palette().window());
    if (!dock.picture.isNull()) {
        if (dock.background.stretched) {
            if (dock.scaled.size() != dockRect.size())
                dock.scaled = dock.picture.scaled(dockRect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            painter->drawPixmap(dockRect.topLeft() - at, dock.scaled);
        } else {
            const QSize size = dock.picture.size();
            const QPoint from = at - dockRect.topLeft() + rect.topLeft();
            const QPoint offset(((from.x() % size.width()) + size.width()) % size.width(),
                                ((from.y() % size.height()) + size.height()) % size.height());
            painter->drawTiledPixmap(rect, dock.picture, offset);
        }
    }
    painter->restore();
    return true;
}

SkinStyle::SkinStyle(const QString& key) : QProxyStyle(CreateStyle(key)), m_key(key) {}

QIcon SkinStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (option)
        return QProxyStyle::standardIcon(icon, option, widget);
    const Qt::LayoutDirection direction = widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
    const QPair<int, int> key{int(icon), int(direction)};
    if (auto found = m_icons.constFind(key); found != m_icons.constEnd())
        return *found;
    const QIcon made = QProxyStyle::standardIcon(icon, option, widget);
    m_icons.insert(key, made);
    return made;
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    const SkinDocks* docks = widget ? SkinDocks::of(widget) : nullptr;
    if (docks) {
        switch (element) {
        case CE_ToolBar:
            if (docks->paint(painter, widget, option->rect))
                return;
            break;
        case CE_MenuBarEmptyArea:
            if (docks->paint(painter, widget, option->rect))
                return;
            break;
        case CE_MenuBarItem:
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                if (docks->paint(painter, widget, option->rect)) {
                    // The item draws its text and its highlight over the background, not its panel.
                    QStyleOptionMenuItem over = *item;
                    over.palette.setBrush(QPalette::Window, Qt::transparent);
                    QProxyStyle::drawControl(element, &over, painter, widget);
                    return;
                }
            }
            break;
        default:
            break;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}
