// What an engine shows: its view, or the notice of a stopped renderer in the view's place, the
// find bar below them once it is first used (most pages never use it, and a restore makes many
// pages at once), and the full-screen window the page moves into when it asks.
#pragma once

#include <memory>

class Engine;
class EngineFindBar;
class EngineFullScreen;
class QStackedLayout;
class QVBoxLayout;
class QWebEngineFullScreenRequest;
class QWebEnginePage;
class QWebEngineView;
class StoppedNotice;

class EngineSurface {
public:
    // Lays the view out in `engine`, whose refresh the stopped notice calls.
    EngineSurface(Engine* engine, QWebEngineView* view, QWebEnginePage* page);
    ~EngineSurface();

    // The notice in the view's place, or the view again; true when that changed.
    bool showStopped(bool stopped);
    bool stopped() const { return m_stopped; }

    EngineFindBar* findBar();

    // Accepts a page's request to enter or leave full screen when it changes anything; a
    // request that is not accepted is refused when it goes.
    void onFullScreenRequested(QWebEngineFullScreenRequest& request);
    // The page goes back into its view.
    void leaveFullScreen();
    EngineFullScreen* fullScreenWindow() const { return m_fullScreen.get(); }

private:
    Engine* m_engine;
    QWebEngineView* m_view;
    QWebEnginePage* m_page;
    QVBoxLayout* m_column = nullptr;
    QStackedLayout* m_stack = nullptr;
    StoppedNotice* m_stoppedNotice = nullptr;
    bool m_stopped = false;
    EngineFindBar* m_findBar = nullptr;
    std::unique_ptr<EngineFullScreen> m_fullScreen;
};
