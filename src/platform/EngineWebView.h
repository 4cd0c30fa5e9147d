// The engine's view: it tells its engine before it shows the engine's standard context menu.
#pragma once

#include <QWebEngineView>
#include <functional>

class EngineWebView : public QWebEngineView {
public:
    EngineWebView(QWidget* parent, std::function<void()> menuShown);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::function<void()> m_menuShown;
};
