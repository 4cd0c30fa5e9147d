// What the browsing controls switch in the engine for the whole program: the Flash filter,
// working offline and the token in the user agent. The program's are the engine profile's;
// tests give their own.
#pragma once

#include <QString>

class EngineControls {
public:
    virtual ~EngineControls() = default;

    // Registering twice leaves one registration; removing says whether there was one.
    virtual void RegisterFlashFilter() = 0;
    virtual bool UnregisterFlashFilter() = 0;
    virtual bool flashFilterRegistered() const = 0;

    // While offline no page request goes to the network; a page that needs it shows that the
    // program works offline and how to go online.
    virtual bool workingOffline() const = 0;
    virtual void setWorkingOffline(bool offline) = 0;

    // Adds the token to the user agent of every page, from their next request on; adding it
    // again changes nothing.
    virtual void addUserAgentToken(const QString& token) = 0;
    virtual QString userAgent() const = 0;
};
