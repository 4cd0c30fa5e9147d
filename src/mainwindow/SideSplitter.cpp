#include "mainwindow/SideSplitter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSplitterHandle>
#include <functional>

std::optional<int> AcceptedSideWidth(int requested)
{
    if (requested <= SideSplitter::kClosedWidth)
        return SideSplitter::kClosedWidth;
    if (requested < SideSplitter::kMinimumOpenWidth)
        return std::nullopt;
    return requested;
}

namespace {

// The handle: a drag moves it by the width rule, a click on its button collapses or restores.
class SideSplitterHandle : public QSplitterHandle {
public:
    struct Calls {
        std::function<void(int)> dragTo;
        std::function<void()> dragEnded;
        std::function<void()> button;
        std::function<bool()> collapsed;
    };
    SideSplitterHandle(QSplitter* splitter, Calls calls)
        : QSplitterHandle(Qt::Horizontal, splitter), m_calls(std::move(calls))
    {
        setObjectName("dfsSplitterHandle");
        setToolTip(tr("Drag to change the width of the side panel; click the arrow to close or open it"));
    }

protected:
    QRect buttonRect() const
    {
        const int h = qMin(48, height());
        return QRect(0, (height() - h) / 2, width(), h);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_onButton = buttonRect().contains(event->position().toPoint());
        m_dragging = !m_onButton;
        m_offset = event->position().toPoint().x();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_dragging || !(event->buttons() & Qt::LeftButton))
            return;
        const int x = parentWidget()->mapFromGlobal(event->globalPosition().toPoint()).x() - m_offset;
        m_moved = true;
        m_calls.dragTo(x);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const bool onButton = m_onButton && buttonRect().contains(event->position().toPoint());
        const bool dragged = m_dragging && m_moved;
        m_onButton = m_dragging = m_moved = false;
        if (onButton)
            m_calls.button();
        else if (dragged)
            m_calls.dragEnded();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        const QRect b = buttonRect().adjusted(0, 0, -1, -1);
        p.setPen(palette().mid().color());
        p.drawRect(b);
        // The arrow points where a click moves the handle.
        const bool collapsed = m_calls.collapsed();
        const int cx = b.center().x();
        const int cy = b.center().y();
        QPainterPath arrow;
        if (collapsed) {
            arrow.moveTo(cx - 1, cy - 3);
            arrow.lineTo(cx + 2, cy);
            arrow.lineTo(cx - 1, cy + 3);
        } else {
            arrow.moveTo(cx + 1, cy - 3);
            arrow.lineTo(cx - 2, cy);
            arrow.lineTo(cx + 1, cy + 3);
        }
        arrow.closeSubpath();
        p.fillPath(arrow, palette().windowText());
    }

private:
    Calls m_calls;
    bool m_onButton = false;
    bool m_dragging = false;
    bool m_moved = false;
    int m_offset = 0;
};

}  // namespace

SideSplitter::SideSplitter(QWidget* column, QWidget* pages, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent), m_column(column)
{
    setObjectName("dfsSplitter");
    setHandleWidth(6);
    // The rule decides the widths; the splitter's own collapsing would leave the column at 0.
    setChildrenCollapsible(false);
    setOpaqueResize(true);
    m_column->setMinimumWidth(kClosedWidth);
    addWidget(m_column);
    addWidget(pages);
    // The splitter names its handles after their widgets; the language files know them by this.
    for (int i = 0; i < count(); ++i)
        handle(i)->setObjectName("dfsSplitterHandle");
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
}

QSplitterHandle* SideSplitter::createHandle()
{
    SideSplitterHandle::Calls calls;
    calls.dragTo = [this](int width) { dragTo(width); };
    calls.dragEnded = [this] {
        m_collapsed = columnWidth() <= kClosedWidth;
        emit moved();
    };
    calls.button = [this] {
        setCollapsed(!m_collapsed);
        emit collapseToggled();
    };
    calls.collapsed = [this] { return m_collapsed; };
    return new SideSplitterHandle(this, std::move(calls));
}

void SideSplitter::dragTo(int width)
{
    if (const std::optional<int> accepted = AcceptedSideWidth(width))
        moveSplitter(*accepted, 1);
}

void SideSplitter::setCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    const int column = collapsed ? kClosedWidth : qMax(m_restoreWidth, kMinimumOpenWidth);
    const int total = qMax(width() - handleWidth(), column + 1);
    setSizes({column, total - column});
    if (QSplitterHandle* h = handle(1))
        h->update();
}

void SideSplitter::setShown(bool on)
{
    if (shown() == on)
        return;
    m_column->setVisible(on);
    // The handle follows the column now, not when the splitter next lays itself out.
    refresh();
    // A column shown again takes the width its state gives it.
    if (on)
        setCollapsed(m_collapsed);
}

bool SideSplitter::shown() const
{
    return !m_column->isHidden();
}

int SideSplitter::handleLeft() const
{
    QSplitterHandle* h = handle(1);
    return h && !h->isHidden() ? h->x() : 0;
}

int SideSplitter::columnWidth() const
{
    if (m_column->isHidden())
        return 0;
    const QList<int> s = sizes();
    return s.isEmpty() ? 0 : s.first();
}
