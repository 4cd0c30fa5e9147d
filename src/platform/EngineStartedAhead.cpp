/*
 * Queues a page's reports until its window navigates, then replays them. Two states run side by
 * side: m_text marks the wait for the window, while m_holding outlasts it until the queue is
 * empty. So a report that arrives between take() or end() and the queued replay still lines up
 * behind the older ones.
 */
#include "platform/EngineStartedAhead.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>

void EngineStartedAhead::start(const QString& text)
{
    m_holding = true;
    m_text = text;
}

bool EngineStartedAhead::take(const QString& text)
{
    if (!m_text)
        return false;
    const bool same = *m_text == text;
    m_text.reset();
    release();
    return same;
}

void EngineStartedAhead::end()
{
    if (!m_text)
        return;
    m_text.reset();
    release();
}

void EngineStartedAhead::waitForLoad(QWebEnginePage* page, int msecs)
{
    if (!m_text)
        return;
    QEventLoop wait;
    QTimer::singleShot(msecs, &wait, &QEventLoop::quit);
    QObject::connect(page, &QWebEnginePage::loadFinished, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

void EngineStartedAhead::deliver(std::function<void()> event)
{
    if (m_holding)
        m_events.push_back(std::move(event));
    else
        event();
}

void EngineStartedAhead::release()
{
    if (!m_holding)
        return;
    // From the event loop: the window that navigates is still setting the page up.
    QMetaObject::invokeMethod(m_engine, [this] {
        // An event may end the engine, and this with it.
        QPointer<QObject> engine(m_engine);
        // Each event leaves the queue before it runs, since it may add another at the back or
        // delete this object; the loop then touches members only while the engine lives.
        while (engine && !m_events.empty()) {
            std::function<void()> event = std::move(m_events.front());
            m_events.erase(m_events.begin());
            event();
        }
        if (engine)
            m_holding = false;
    }, Qt::QueuedConnection);
}
