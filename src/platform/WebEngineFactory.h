// Makes the program's engines: Qt WebEngine views on the shared profile. The first page's engine
// can be made ahead of the main window, so that its page starts loading while the window is built.
#pragma once

#include "platform/WebEngineView.h"

#include <QPointer>
#include <QWidget>

class WebEngineFactory : public EngineFactory {
public:
    explicit WebEngineFactory(EngineProfile& profile) : m_profile(profile) {}
    ~WebEngineFactory() override { delete m_startedAhead; }
    // The first page's engine is made now, before the main window, and with a text starts
    // loading it at once with the download-control mask its page will have; the next engine
    // asked for is that one.
    void makeAhead(const QString& text, int downloadControl);
    // The engine made ahead waits, hidden, in the main window: the window is then made for
    // drawing engines from the start, not made again when the first page arrives.
    void parkAheadIn(QWidget* window);
    // Gives the engine made ahead the thread until its page has loaded (or failed), at most
    // msecs: the engine has work on this thread at every step of the load (its request, the
    // response, each of the page's requests), which building the window would hold back. Input
    // is left for later.
    void letAheadStart(int msecs);
    Engine* createEngine(QWidget* parent) override;

private:
    EngineProfile& m_profile;
    QPointer<WebEngineView> m_startedAhead;
    QPointer<QWidget> m_parking;
};
