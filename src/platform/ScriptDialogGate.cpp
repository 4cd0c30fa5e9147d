/*
 * Tells dialogs in a row by the gap between one's close and the next one's opening, so callers
 * pair opening() with closed(), and newDocument() resets everything.
 */
#include "platform/ScriptDialogGate.h"

#include <QElapsedTimer>
#include <memory>

ScriptDialogGate::ScriptDialogGate(Clock clock) : m_clock(std::move(clock))
{
    if (!m_clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_clock = [timer] { return timer->elapsed(); };
    }
}

bool ScriptDialogGate::opening()
{
    const qint64 now = m_clock();
    // Minus one means none has closed yet; the fourth quick dialog is the first to return true.
    if (m_lastClosed >= 0 && now - m_lastClosed <= kInARowMs)
        ++m_inARow;
    else
        m_inARow = 1;
    return m_inARow > kDialogsInARow;
}

void ScriptDialogGate::closed(bool stopFurther)
{
    m_lastClosed = m_clock();
    if (stopFurther)
        m_stopped = true;
}

void ScriptDialogGate::newDocument()
{
    m_inARow = 0;
    m_lastClosed = -1;
    m_stopped = false;
}
