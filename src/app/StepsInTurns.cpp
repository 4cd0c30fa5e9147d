#include "app/StepsInTurns.h"

StepsInTurns::StepsInTurns(QObject* owner, std::vector<Step> steps, std::function<bool()> goOn)
    : QObject(owner), m_steps(std::move(steps)), m_goOn(std::move(goOn))
{
    setObjectName(QStringLiteral("StepsInTurns"));
    m_turn.setSingleShot(true);
    // The engine's own work on this thread runs when the event loop would otherwise wait: a turn
    // due at once would never leave it that moment, so each turn waits a millisecond.
    m_turn.setTimerType(Qt::PreciseTimer);
    m_turn.setInterval(1);
    connect(&m_turn, &QTimer::timeout, this, &StepsInTurns::runNext);
}

void StepsInTurns::start(QObject* owner, std::vector<Step> steps, std::function<bool()> goOn)
{
    auto* runner = new StepsInTurns(owner, std::move(steps), std::move(goOn));
    runner->m_turn.start();
}

void StepsInTurns::runNext()
{
    if (m_next >= m_steps.size() || (m_goOn && !m_goOn())) {
        deleteLater();
        return;
    }
    // The step may run an event loop of its own (a message box): no turn is waiting meanwhile, so
    // no step runs twice or out of order.
    m_steps[m_next++]();
    if (m_next < m_steps.size())
        m_turn.start();
    else
        deleteLater();
}
