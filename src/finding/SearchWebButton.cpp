#include "finding/SearchWebButton.h"

#include <QAction>
#include <QActionEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

SearchWebButton::SearchWebButton(QWidget* parent) : QToolButton(parent)
{
    setPopupMode(QToolButton::MenuButtonPopup);
}

void SearchWebButton::setCommand(QAction* command, QMenu* menu)
{
    setDefaultAction(command);
    setMenu(menu);
    setPopupMode(QToolButton::MenuButtonPopup);
    keepEnabled();
}

bool SearchWebButton::commandEnabled() const
{
    return defaultAction() && defaultAction()->isEnabled();
}

void SearchWebButton::keepEnabled()
{
    if (!isEnabled())
        setEnabled(true);
    update();
}

void SearchWebButton::actionEvent(QActionEvent* event)
{
    // The default action's change copies its enabled state onto the whole button.
    QToolButton::actionEvent(event);
    if (event->type() == QEvent::ActionChanged && event->action() == defaultAction())
        keepEnabled();
}

QRect SearchWebButton::arrowRect() const
{
    QStyleOptionToolButton option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
}

bool SearchWebButton::hitButton(const QPoint& pos) const
{
    // The main part cannot be pressed while its command cannot run; the arrow always can.
    if (!commandEnabled() && !arrowRect().contains(pos))
        return false;
    return QToolButton::hitButton(pos);
}

void SearchWebButton::mousePressEvent(QMouseEvent* event)
{
    if (!commandEnabled() && event->button() == Qt::LeftButton && !arrowRect().contains(event->position().toPoint())) {
        event->accept();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void SearchWebButton::paintEvent(QPaintEvent* event)
{
    if (commandEnabled()) {
        QToolButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QRect arrow = style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);

    // The main part as a disabled button, the arrow as it is.
    QStyleOptionToolButton off = option;
    off.state &= ~(QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On);
    off.activeSubControls = QStyle::SC_None;
    off.palette.setCurrentColorGroup(QPalette::Disabled);
    painter.save();
    painter.setClipRegion(QRegion(rect()).subtracted(arrow));
    painter.drawComplexControl(QStyle::CC_ToolButton, off);
    painter.restore();
    painter.setClipRect(arrow);
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
