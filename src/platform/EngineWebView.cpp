/*
 * Runs the callback given at construction, which must not be empty, then lets the base class
 * handle the context menu event.
 */
#include "platform/EngineWebView.h"

#include <QContextMenuEvent>

EngineWebView::EngineWebView(QWidget* parent, std::function<void()> menuShown)
    : QWebEngineView(parent), m_menuShown(std::move(menuShown))
{
}

void EngineWebView::contextMenuEvent(QContextMenuEvent* event)
{
    m_menuShown();
    QWebEngineView::contextMenuEvent(event);
}
