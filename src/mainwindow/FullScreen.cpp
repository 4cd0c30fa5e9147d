#include "mainwindow/FullScreen.h"

#include "app/CommandTable.h"
#include "app/SettingsStore.h"
#include "mainwindow/AutoHideBars.h"
#include "mainwindow/PageStage.h"
#include "mainwindow/ToolbarDock.h"
#include "mainwindow/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QToolBar>
#include <QWindow>

namespace {
constexpr Qt::WindowStates kShownStates = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

const char* commandOf(FullScreen::Mode mode)
{
    return mode == FullScreen::Mode::Screen ? "actFullScreen" : "actFullDesktop";
}

QString keyOf(FullScreen::Mode mode)
{
    return QString::fromLatin1(mode == FullScreen::Mode::Screen ? "FullScreen" : "FullDesktop");
}

FullScreen::Mode otherOf(FullScreen::Mode mode)
{
    return mode == FullScreen::Mode::Screen ? FullScreen::Mode::Desktop : FullScreen::Mode::Screen;
}

// The caption and the frame go or come back on the window as it stands. Changing the flags the
// widget's way hides a shown window and maps it again; a window manager that is still taking the
// first map then loses the state asked for with it, or leaves the window unmapped.
void setFrameless(QWidget& w, bool frameless)
{
    Qt::WindowFlags flags = w.windowFlags();
    if (flags.testFlag(Qt::FramelessWindowHint) == frameless)
        return;
    flags.setFlag(Qt::FramelessWindowHint, frameless);
    w.overrideWindowFlags(flags);
    if (QWindow* handle = w.windowHandle())
        handle->setFlags(flags);
}

// Bars that come back over the page paint their whole area, so that the page does not show
// through where the style leaves a bar's background to the window.
void setOpaque(const ToolbarDock& dock, bool opaque)
{
    for (QToolBar* bar : dock.bars())
        bar->setAutoFillBackground(opaque);
}

}  // namespace

FullScreen::FullScreen(Services services, QObject* parent) : QObject(parent), m_s(std::move(services)) {}

FullScreen::~FullScreen()
{
    if (m_mode != Mode::Off)
        qApp->removeEventFilter(this);
}

void FullScreen::registerCommands()
{
    m_s.commands->onExecute("actFullScreen", [this] { actFullScreenExecute(); });
    m_s.commands->onExecute("actFullDesktop", [this] { actFullDesktopExecute(); });
    m_s.commands->onUpdate("actFullScreen", [this](QAction& a) { a.setChecked(m_mode == Mode::Screen); });
    m_s.commands->onUpdate("actFullDesktop", [this](QAction& a) { a.setChecked(m_mode == Mode::Desktop); });
}

void FullScreen::RestoreAtStartup()
{
    for (Mode mode : {Mode::Screen, Mode::Desktop})
        if (ReadBool(keyOf(mode))) {
            QAction* command = (*m_s.commands)[commandOf(mode)];
            command->setChecked(true);
            switchMode(mode, true);
            return;
        }
    m_s.top->setShown(true);
    m_s.bottom->setShown(true);
}

void FullScreen::actFullScreenExecute()
{
    switchMode(Mode::Screen, (*m_s.commands)["actFullScreen"]->isChecked());
}

void FullScreen::actFullDesktopExecute()
{
    switchMode(Mode::Desktop, (*m_s.commands)["actFullDesktop"]->isChecked());
}

void FullScreen::switchMode(Mode mode, bool on)
{
    // Either mode turns the other one off first.
    (*m_s.commands)[commandOf(otherOf(mode))]->setChecked(false);
    WriteSetting(keyOf(otherOf(mode)), "no");
    if (on)
        enter(mode);
    else if (m_mode != Mode::Off)
        leave();
    else
        WriteSetting(keyOf(mode), "no");
    m_s.commands->requestUpdate();
}

void FullScreen::enter(Mode mode)
{
    QMainWindow& w = *m_s.window;
    if (m_mode == Mode::Off) {
        m_savedState = w.windowState() & kShownStates;
        m_wasFrameless = w.windowFlags().testFlag(Qt::FramelessWindowHint);
        if (m_s.placement)
            m_s.placement->holdForDisplayMode(true);
        qApp->installEventFilter(this);
    } else {
        // Straight from the other mode: the window that mode made, maximised, is the one the
        // new mode gives back.
        m_savedState = Qt::WindowMaximized;
    }
    m_mode = mode;
    m_topAutoHides = m_s.autoHideTop && m_s.autoHideTop();
    m_bottomAutoHides = m_s.autoHideBottom && m_s.autoHideBottom();

    // The window keeps its place on screen: no hiding and showing again. The platform gives a
    // full-screen window the whole monitor it is on, above the panels, and a maximised one
    // without frame that monitor's work area; both keep the window's normal bounds for its
    // return. Before the window is first shown, both only take effect as it is mapped.
    setFrameless(w, true);
    w.setWindowState((w.windowState() & ~kShownStates)
                     | (mode == Mode::Screen ? Qt::WindowFullScreen : Qt::WindowMaximized));
    applyDocks();
    WriteSetting(keyOf(mode), "yes");
    if (w.isVisible()) {
        w.raise();
        w.activateWindow();
    }
}

void FullScreen::leave()
{
    QMainWindow& w = *m_s.window;
    const Mode was = m_mode;
    m_mode = Mode::Off;
    qApp->removeEventFilter(this);

    if (m_s.stage)
        m_s.stage->setUnderDocks(false, false);
    setOpaque(*m_s.top, false);
    setOpaque(*m_s.bottom, false);
    m_s.top->setShown(true);
    m_s.bottom->setShown(true);
    if (!m_wasFrameless)
        setFrameless(w, false);
    // Back to the state the mode found, normal or maximised; a window minimised meanwhile stays
    // minimised and comes back so. One that was minimised when the mode came on is left alone.
    if (!(m_savedState & Qt::WindowMinimized))
        w.setWindowState((w.windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen)) | m_savedState);
    if (QLayout* layout = w.layout())
        layout->activate();
    if (m_s.placement)
        m_s.placement->holdForDisplayMode(false);
    // Activated again, the window gives the focus back to the widget that had it.
    w.activateWindow();
    WriteSetting(keyOf(was), "no");
}

void FullScreen::applyDocks()
{
    setOpaque(*m_s.top, m_topAutoHides);
    setOpaque(*m_s.bottom, m_bottomAutoHides);
    m_s.top->setShown(!m_topAutoHides);
    m_s.bottom->setShown(!m_bottomAutoHides);
    if (m_s.stage)
        m_s.stage->setUnderDocks(m_topAutoHides, m_bottomAutoHides);
    if (QLayout* layout = m_s.window->layout())
        layout->activate();
}

bool FullScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseMove || m_mode == Mode::Off || !watched->isWidgetType())
        return false;
    if (m_s.shuttingDown && m_s.shuttingDown())
        return false;
    auto* move = static_cast<QMouseEvent*>(event);
    mouseMoved(static_cast<QWidget*>(watched), move->globalPosition().toPoint());
    return false;
}

Qt::ToolBarArea FullScreen::dockOf(const QWidget* w) const
{
    // A dropped-down list or menu has the widget it drops from as its parent.
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (auto* bar = qobject_cast<const QToolBar*>(p); bar && bar->parentWidget() == m_s.window)
            return m_s.window->toolBarArea(const_cast<QToolBar*>(bar));
    return Qt::NoToolBarArea;
}

void FullScreen::mouseMoved(QWidget* receiver, const QPoint& globalPos)
{
    QMainWindow& w = *m_s.window;
    const Qt::ToolBarArea over = dockOf(receiver);
    if (over == Qt::NoToolBarArea && receiver->window() != &w)
        return;  // another window of the program

    const QRect page = w.centralWidget() ? w.centralWidget()->geometry() : w.rect();
    const QWidget* popup = QApplication::activePopupWidget();
    const Qt::ToolBarArea popupDock = popup ? dockOf(popup) : Qt::NoToolBarArea;

    AutoHideInput in;
    in.y = w.mapFromGlobal(globalPos).y();
    in.height = w.height();
    in.topAutoHides = m_topAutoHides;
    in.topShown = m_s.top->isShown();
    in.overTop = over == Qt::TopToolBarArea;
    in.topEdge = in.topShown ? page.top() : 0;
    in.topBlocked = popupDock == Qt::TopToolBarArea;
    in.bottomAutoHides = m_bottomAutoHides;
    in.bottomShown = m_s.bottom->isShown();
    in.overBottom = over == Qt::BottomToolBarArea;
    in.bottomEdge = in.bottomShown ? page.bottom() + 1 : in.height;
    in.bottomBlocked = popupDock == Qt::BottomToolBarArea;
    in.pdfPage = m_s.activeAddress && IsPdfAddress(m_s.activeAddress());

    const AutoHideChange change = DecideAutoHide(in);
    using Dock = AutoHideChange::Dock;
    if (change.top == Dock::Keep && change.bottom == Dock::Keep)
        return;
    if (change.top != Dock::Keep)
        m_s.top->setShown(change.top == Dock::Show);
    if (change.bottom != Dock::Keep)
        m_s.bottom->setShown(change.bottom == Dock::Show);
    if (QLayout* layout = w.layout())
        layout->activate();
}
