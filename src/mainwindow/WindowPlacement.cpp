#include "mainwindow/WindowPlacement.h"

#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "app/WindowBounds.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

namespace {
// The window's design size: the limits of the stored bounds are measured with it at creation.
constexpr QSize kDesignSize(808, 517);
}  // namespace

// The window is the QObject parent and so owns this object. shuttingDown is called without a test,
// so it must hold a function.
WindowPlacement::WindowPlacement(QMainWindow& window, QWidget& pageArea, PageManager& pages,
                                 std::function<bool()> shuttingDown)
    : QObject(&window), m_window(window), m_pageArea(pageArea), m_pages(pages),
      m_shuttingDown(std::move(shuttingDown))
{
    m_window.installEventFilter(this);
    m_pageArea.installEventFilter(this);
}

void WindowPlacement::RestoreStoredBounds()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1024, 768);
    const WindowBounds defaults = DefaultWindowBounds(screenSize);

    WindowBounds stored;
    stored.left = ReadInt(Key::Left, defaults.left);
    stored.top = ReadInt(Key::Top, defaults.top);
    stored.height = ReadInt(Key::Height, defaults.height);
    stored.width = ReadInt(Key::Width, defaults.width);
    const WindowBounds bounds = AcceptStoredBounds(stored, defaults, NearestMonitor(stored.rect()), kDesignSize);
    m_window.resize(bounds.width, bounds.height);
    m_window.move(bounds.left, bounds.top);
    m_normalGeometry = bounds.rect();
    // The platform window is made here, in the normal state, so that it keeps these as its
    // normal bounds however it first shows (maximised, full screen): a platform without a
    // window manager has no others to give back when the window leaves that state.
    m_window.winId();

    if (ReadBool(Key::Maximized)) {
        m_lastState = Qt::WindowMaximized;  // the stored state, not a change by the user
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
    }
}

// Returns false on every path, so both widgets still handle their own events.
bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_pageArea) {
        if (event->type() == QEvent::Resize && !m_shuttingDown())
            FitPagesToClientArea();
        return false;
    }
    if (watched != &m_window)
        return false;
    if (m_held) {
        // Minimising still counts (the tray may take the window); nothing is recorded.
        if (event->type() == QEvent::WindowStateChange && !m_shuttingDown()
            && (m_window.windowState() & Qt::WindowMinimized) && !(m_lastState & Qt::WindowMinimized))
            emit minimized();
        // Kept up to date under the hold too, so a repeated minimise event does not emit
        // minimized() twice.
        if (event->type() == QEvent::WindowStateChange)
            m_lastState = m_window.windowState();
        return false;
    }
    switch (event->type()) {
    case QEvent::WindowStateChange: {
        if (m_shuttingDown())
            break;
        // The platform may repeat a change with a different old state; the state this window
        // last had is what counts.
        const Qt::WindowStates old = m_lastState & ~Qt::WindowActive;
        m_lastState = m_window.windowState();
        if ((old & ~Qt::WindowActive) != (m_lastState & ~Qt::WindowActive))
            stateChanged(old);
        break;
    }
    case QEvent::Resize:
        if (m_shuttingDown())
            break;
        [[fallthrough]];
    case QEvent::Move:
        // Only normal geometry may get in, because stateChanged saves it after the window has left
        // that state. pos() includes the frame and size() does not, the same pair that move() and
        // resize() take on restoring.
        if (m_window.windowState() == Qt::WindowNoState && m_window.isVisible())
            m_normalGeometry = QRect(m_window.pos(), m_window.size());
        break;
    default:
        break;
    }
    return false;
}

// Minimising a maximised window goes from Maximized to Maximized plus Minimized: only minimized()
// is emitted, and the stored "yes" stays. Going from there straight to normal writes "no".
void WindowPlacement::stateChanged(Qt::WindowStates oldState)
{
    const Qt::WindowStates now = m_window.windowState();
    const bool wasNormal = !(oldState & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    if ((now & Qt::WindowMaximized) && !(now & Qt::WindowMinimized) && !(oldState & Qt::WindowMaximized)) {
        if (wasNormal)
            saveBoundsFrom(m_normalGeometry);
        WriteSetting(Key::Maximized, "yes");
    } else if (now == Qt::WindowNoState && (oldState & Qt::WindowMaximized)) {
        WriteSetting(Key::Maximized, "no");
    } else if ((now & Qt::WindowMinimized) && !(oldState & Qt::WindowMinimized)) {
        if (wasNormal)
            saveBoundsFrom(m_normalGeometry);
        emit minimized();
    }
}

void WindowPlacement::FitPagesToClientArea()
{
    if (m_shuttingDown())
        return;
    const QSize area = m_pageArea.size();
    for (TfrmPage* page : m_pages.pagesInZOrder())
        if (page->maximised())
            page->resize(area);
}

// Hold before the window changes state, since its bounds are saved only while it is still normal
// and visible. Holds do not nest: after two calls with true, one with false lets go.
void WindowPlacement::holdForDisplayMode(bool held)
{
    if (held == m_held)
        return;
    if (held && m_window.windowState() == Qt::WindowNoState && m_window.isVisible())
        saveBoundsFrom(QRect(m_window.pos(), m_window.size()));
    m_held = held;
    if (!held) {
        // Read afresh, so that what the mode did to the window is not taken for a user's change at
        // the next event.
        m_lastState = m_window.windowState();
        if (m_lastState == Qt::WindowNoState)
            m_normalGeometry = QRect(m_window.pos(), m_window.size());
    }
}

void WindowPlacement::SaveWindowBounds()
{
    if (m_held || m_window.windowState() != Qt::WindowNoState)
        return;
    saveBoundsFrom(QRect(m_window.pos(), m_window.size()));
}

// Each value is judged alone: if only the left is refused, the other three are written and the old
// left stays stored. An empty rectangle, such as m_normalGeometry before it is first set, writes
// nothing.
void WindowPlacement::saveBoundsFrom(const QRect& r)
{
    if (!r.isValid())
        return;
    const QRect monitor = NearestMonitor(r);
    if (LeftAccepted(r.left(), monitor, r.size()))
        WriteSetting(Key::Left, QString::number(r.left()));
    if (TopAccepted(r.top(), monitor, r.size()))
        WriteSetting(Key::Top, QString::number(r.top()));
    if (HeightAccepted(r.height(), monitor))
        WriteSetting(Key::Height, QString::number(r.height()));
    if (WidthAccepted(r.width(), monitor))
        WriteSetting(Key::Width, QString::number(r.width()));
}
