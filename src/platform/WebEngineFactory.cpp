#include "platform/WebEngineFactory.h"

void WebEngineFactory::makeAhead(const QString& text, int downloadControl)
{
    delete m_startedAhead;
    m_startedAhead =
        text.trimmed().isEmpty() ? nullptr : WebEngineView::startedAhead(m_profile, text, downloadControl);
    if (!m_startedAhead)
        m_startedAhead = new WebEngineView(m_profile);
}

void WebEngineFactory::parkAheadIn(QWidget* window)
{
    if (!m_startedAhead || !window)
        return;
    // In a hidden place of its own, so that the engine shows as usual once a page takes it.
    m_parking = new QWidget(window);
    m_parking->hide();
    m_startedAhead->setParent(m_parking);
}

void WebEngineFactory::letAheadStart(int msecs)
{
    if (m_startedAhead)
        m_startedAhead->waitForLoad(msecs);
}

Engine* WebEngineFactory::createEngine(QWidget* parent)
{
    if (WebEngineView* engine = m_startedAhead) {
        m_startedAhead = nullptr;
        if (parent)
            engine->setParent(parent);
        if (m_parking)
            m_parking->deleteLater();
        return engine;
    }
    return new WebEngineView(m_profile, parent);
}
