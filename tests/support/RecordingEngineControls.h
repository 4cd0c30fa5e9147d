// Engine controls for tests with the scripted engine: they keep the state they are given and
// record every call ("register", "unregister", "offline:<0|1>", "token:<text>").
#pragma once

#include "platform/EngineControls.h"
#include "platform/UserAgentToken.h"

#include <QStringList>

class RecordingEngineControls : public EngineControls {
public:
    QStringList log;
    bool flashRegistered = false;
    bool offline = false;
    QString agent = QStringLiteral("Mozilla/5.0 (X11; Linux x86_64) Engine/1.0");

    void RegisterFlashFilter() override
    {
        log << "register";
        flashRegistered = true;
    }
    bool UnregisterFlashFilter() override
    {
        log << "unregister";
        const bool was = flashRegistered;
        flashRegistered = false;
        return was;
    }
    bool flashFilterRegistered() const override { return flashRegistered; }
    bool workingOffline() const override { return offline; }
    void setWorkingOffline(bool on) override
    {
        log << QStringLiteral("offline:%1").arg(on ? 1 : 0);
        offline = on;
    }
    void addUserAgentToken(const QString& token) override
    {
        log << QStringLiteral("token:%1").arg(token);
        agent = WithUserAgentToken(agent, token);
    }
    QString userAgent() const override { return agent; }
};
