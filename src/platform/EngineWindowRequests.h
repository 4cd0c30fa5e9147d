// A page's requests about windows: a new window as the engine's new-window handler sees it, the
// page of such a window taken by the engine made for it, and the page's moves and resizes, told
// as the engine's windowSet* events.
#pragma once

#include "platform/Engine.h"

class QWebEngineNewWindowRequest;
class QWebEnginePage;

class EngineWindowRequests {
public:
    explicit EngineWindowRequests(Engine& engine) : m_engine(engine) {}

    static NewWindowRequest asked(const QWebEngineNewWindowRequest& request);
    // Takes the page of a window another engine was asked for into `page`; the geometry the
    // script asked for follows as windowSet* events.
    void adopt(QWebEngineNewWindowRequest& request, QWebEnginePage* page);
    // The page asks for a whole window rectangle (moveTo, resizeTo): only the parts that differ
    // from the window the engine now sits in are told.
    void geometryRequested(const QRect& geometry);

private:
    Engine& m_engine;
    // The geometry requests of a page being adopted repeat the new-window request's geometry.
    bool m_adopting = false;
};
