// How long a test waits for what must happen, and a wait that spins the event loop alone.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTest>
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

// Waits until the work posted to this thread's event loop before now has run (a zero timer's
// included): a call queued now comes only after it. The deletions that work left are done too.
inline bool waitForPostedWork(int timeout = kWait)
{
    QObject marker;
    bool reached = false;
    QMetaObject::invokeMethod(&marker, [&] { reached = true; }, Qt::QueuedConnection);
    const bool done = QTest::qWaitFor([&] { return reached; }, timeout);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return done;
}
