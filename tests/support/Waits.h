// How long a test waits for what must happen, and a wait that spins the event loop alone.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <functional>

// Generous: the suite must hold on a loaded two-core machine.
constexpr int kWait = 30000;

// Waits on the event loop alone: the engine works through it, and sleeping between turns
// (as QTest::qWaitFor does) slows it down far beyond the 300 ms user-action window.
inline bool spinUntil(const std::function<bool()>& done, int timeout = kWait)
{
    if (done())
        return true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > timeout)
            loop.quit();
    });
    poll.start();
    loop.exec();
    return done();
}
