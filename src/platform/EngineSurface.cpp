/*
 * Arranges an engine's widgets in a column: a stack holding the view or the stopped notice, and
 * the find bar below. The notice and the find bar are made on first use and then kept. The layouts
 * and widgets belong to the engine widget; only the full-screen window is owned here, and whether
 * it exists is the full-screen state.
 */
#include "platform/EngineSurface.h"

#include "platform/Engine.h"
#include "platform/EngineErrorPages.h"
#include "platform/EngineFindBar.h"
#include "platform/EngineFullScreen.h"

#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineView>

EngineSurface::EngineSurface(Engine* engine, QWebEngineView* view, QWebEnginePage* page)
    : m_engine(engine), m_view(view), m_page(page)
{
    m_column = new QVBoxLayout(engine);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_stack = new QStackedLayout;
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_view);
    m_column->addLayout(m_stack, 1);
}

// Defined here because unique_ptr needs the complete EngineFullScreen to delete it.
EngineSurface::~EngineSurface() = default;

bool EngineSurface::showStopped(bool stopped)
{
    if (stopped == m_stopped)
        return false;
    m_stopped = stopped;
    if (stopped && !m_stoppedNotice) {
        m_stoppedNotice = new StoppedNotice(m_engine);
        QObject::connect(m_stoppedNotice, &StoppedNotice::refreshClicked, m_engine, &Engine::refresh);
        m_stack->addWidget(m_stoppedNotice);
    }
    // The notice is never null when shown, as the step above makes it. The cast gives both
    // branches a common type.
    m_stack->setCurrentWidget(stopped ? static_cast<QWidget*>(m_stoppedNotice) : m_view);
    return true;
}

EngineFindBar* EngineSurface::findBar()
{
    if (!m_findBar) {
        m_findBar = new EngineFindBar(m_page, m_engine);
        m_column->addWidget(m_findBar);
        QWebEngineView* view = m_view;
        // The surface is no QObject, so the engine is the connection's context and the lambda
        // captures the view instead of this.
        QObject::connect(m_findBar, &EngineFindBar::closed, m_engine, [view] { view->setFocus(Qt::OtherFocusReason); });
    }
    return m_findBar;
}

void EngineSurface::onFullScreenRequested(QWebEngineFullScreenRequest& request)
{
    if (request.toggleOn()) {
        if (m_fullScreen)
            return;
        request.accept();
        m_fullScreen = std::make_unique<EngineFullScreen>(m_page, m_view);
    } else {
        if (!m_fullScreen)
            return;
        request.accept();
        m_fullScreen.reset();
    }
}

void EngineSurface::leaveFullScreen()
{
    m_fullScreen.reset();
}
