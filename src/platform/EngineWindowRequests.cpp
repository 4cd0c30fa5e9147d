#include "platform/EngineWindowRequests.h"

#include <QWebEngineNewWindowRequest>

namespace {

NewWindowRequest::Kind kindOf(QWebEngineNewWindowRequest::DestinationType destination)
{
    switch (destination) {
    case QWebEngineNewWindowRequest::InNewTab:
        return NewWindowRequest::Kind::Tab;
    case QWebEngineNewWindowRequest::InNewBackgroundTab:
        return NewWindowRequest::Kind::BackgroundTab;
    case QWebEngineNewWindowRequest::InNewDialog:
        return NewWindowRequest::Kind::Dialog;
    case QWebEngineNewWindowRequest::InNewWindow:
        break;
    }
    return NewWindowRequest::Kind::Window;
}

} // namespace

NewWindowRequest EngineWindowRequests::asked(const QWebEngineNewWindowRequest& request)
{
    NewWindowRequest asked;
    asked.kind = kindOf(request.destination());
    // The engine's name for a window opened without a usable address.
    asked.url = request.requestedUrl() == QUrl(QStringLiteral("about:blank#blocked")) ? QUrl() : request.requestedUrl();
    asked.geometry = request.requestedGeometry();
    asked.userInitiated = request.isUserInitiated();
    return asked;
}

void EngineWindowRequests::adopt(QWebEngineNewWindowRequest& request, QWebEnginePage* page)
{
    m_adopting = true;
    request.openIn(page);
    m_adopting = false;
    // A part the script did not give is 0 in the request.
    const QRect asked = request.requestedGeometry();
    if (asked.x() != 0)
        emit m_engine.windowSetLeft(asked.x());
    if (asked.y() != 0)
        emit m_engine.windowSetTop(asked.y());
    if (asked.width() > 0)
        emit m_engine.windowSetWidth(asked.width());
    if (asked.height() > 0)
        emit m_engine.windowSetHeight(asked.height());
}

void EngineWindowRequests::geometryRequested(const QRect& geometry)
{
    if (m_adopting)
        return;
    // The page fills in what it does not change from the window it believes it is in: the
    // top-level window of the engine.
    const QRect current = m_engine.window()->frameGeometry();
    if (geometry.x() != current.x())
        emit m_engine.windowSetLeft(geometry.x());
    if (geometry.y() != current.y())
        emit m_engine.windowSetTop(geometry.y());
    if (geometry.width() != current.width())
        emit m_engine.windowSetWidth(geometry.width());
    if (geometry.height() != current.height())
        emit m_engine.windowSetHeight(geometry.height());
}
