#include "mainwindow/PageStage.h"

#include <QEvent>
#include <QMainWindow>
#include <algorithm>

namespace {
// The central widget: the room the docks leave, as big as the page area needs to be.
class PageRoom : public QWidget {
public:
    explicit PageRoom(QWidget& page) : m_page(page)
    {
        setObjectName("pnlPageRoom");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override { return m_page.sizeHint(); }
    QSize minimumSizeHint() const override { return m_page.minimumSizeHint(); }

private:
    QWidget& m_page;
};
}  // namespace

PageStage::PageStage(QMainWindow& window, QWidget& pageArea)
    : QObject(&window), m_window(window), m_page(pageArea)
{
    m_room = new PageRoom(m_page);
    m_window.setCentralWidget(m_room);
    if (m_page.parentWidget() != &m_window)
        m_page.setParent(&m_window);
    // The room at the bottom, the page on it, and every bar of the docks above the page.
    m_page.lower();
    m_room->lower();
    m_room->installEventFilter(this);
    m_window.installEventFilter(this);
    place();
}

void PageStage::setUnderDocks(bool top, bool bottom)
{
    if (top == m_underTop && bottom == m_underBottom)
        return;
    m_underTop = top;
    m_underBottom = bottom;
    place();
}

bool PageStage::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && (watched == m_room || watched == &m_window))
        place();
    return false;
}

void PageStage::place()
{
    const QRect room = m_room->geometry();
    const int top = m_underTop ? 0 : room.top();
    const int bottom = m_underBottom ? m_window.height() : room.bottom() + 1;
    const QRect wanted(room.left(), top, room.width(), std::max(0, bottom - top));
    if (m_page.geometry() != wanted)
        m_page.setGeometry(wanted);
}
