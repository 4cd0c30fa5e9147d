// The main window of MainWindowFixture with the program's own engine: Qt WebEngine views on a
// persistent profile in the test's profile folder.
#pragma once

#include "platform/EngineProfile.h"
#include "platform/WebEngineView.h"
#include "support/MainWindowFixture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

class RealEngineWindowFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        engineProfile = std::make_unique<EngineProfile>(profile.folder());
        realEngines = std::make_unique<WebEngineFactory>(*engineProfile);
        ctx.engines = realEngines.get();
    }
    void TearDown() override
    {
        // The pages go before the profile they live on.
        window.reset();
        realEngines.reset();
        QTest::qWait(50);
        engineProfile.reset();
        MainWindowFixture::TearDown();
    }

    // Waits on the event loop alone: the engine works through it, and sleeping between turns
    // (as QTest::qWaitFor does) slows it down far beyond the 300 ms user-action window.
    static bool spinUntil(const std::function<bool()>& done, int timeout = 30000)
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

    std::unique_ptr<EngineProfile> engineProfile;
    std::unique_ptr<WebEngineFactory> realEngines;
};
