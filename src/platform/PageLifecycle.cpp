#include "platform/PageLifecycle.h"

#include <QWebEnginePage>

PageLifecycle::PageLifecycle(QWebEnginePage* page) : QObject(page), m_page(page)
{
    m_delay.setSingleShot(true);
    connect(&m_delay, &QTimer::timeout, this, &PageLifecycle::apply);
    connect(m_page, &QWebEnginePage::recommendedStateChanged, this, &PageLifecycle::follow);
    connect(m_page, &QWebEnginePage::lifecycleStateChanged, this, &PageLifecycle::follow);
}

void PageLifecycle::setEnabled(bool on)
{
    m_enabled = on;
    follow();
}

void PageLifecycle::setDelays(int freezeMs, int discardMs)
{
    m_freezeMs = freezeMs;
    m_discardMs = discardMs;
    follow();
}

void PageLifecycle::wake()
{
    m_delay.stop();
    if (m_page->lifecycleState() != QWebEnginePage::LifecycleState::Active)
        m_page->setLifecycleState(QWebEnginePage::LifecycleState::Active);
}

void PageLifecycle::follow()
{
    using State = QWebEnginePage::LifecycleState;
    const State recommended = m_page->recommendedState();
    if (!m_enabled || recommended == State::Active || recommended == m_page->lifecycleState()) {
        m_delay.stop();
        return;
    }
    // The delay runs from the moment the engine first recommended this state.
    const int delay = recommended == State::Frozen ? m_freezeMs : m_discardMs;
    if (!m_delay.isActive() || m_delay.interval() != delay)
        m_delay.start(delay);
}

void PageLifecycle::apply()
{
    using State = QWebEnginePage::LifecycleState;
    // Asked again: the page may have been shown, or begun to play, since.
    const State recommended = m_page->recommendedState();
    if (!m_enabled || recommended == State::Active || recommended == m_page->lifecycleState())
        return;
    m_page->setLifecycleState(recommended);
}
