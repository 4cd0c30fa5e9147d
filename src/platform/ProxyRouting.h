// How the whole process reaches the web: the desktop's proxy setting, a direct connection, or one
// HTTP proxy server. Every page of the engine follows the one setting; nothing outside the
// process is changed.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QTimer;
class QWebEnginePage;
class QWebEngineProfile;

struct ProxyRoute {
    enum class Kind { System, Direct, Server };
    Kind kind = Kind::System;
    QString host;  // Server: a host name or an address (an IPv6 address without its brackets)
    quint16 port = 0;
    bool operator==(const ProxyRoute&) const = default;
};

class ProxyRouting {
public:
    virtual ~ProxyRouting() = default;
    virtual void route(const ProxyRoute& route) = 0;
};

// The engine's route is Qt Network's application proxy, which Qt WebEngine adopts: the desktop's
// setting (the proxy settings the engine reads on this desktop, and the http_proxy, https_proxy
// and no_proxy environment) when Qt Network uses the system configuration, else the application
// proxy's host and port. The engine notices a change only at the next request it makes and sends
// that request the old way; so each change is followed by a request of its own to a closed
// loopback port, and page loads asked for meanwhile wait until that request has ended. A route
// that is in force already changes nothing. Through a proxy server WebRTC offers peers no
// address of this machine's own interfaces (the start switch of EngineSwitches.h keeps its UDP
// from going around the proxy as well).
class EngineProxyRouting : public QObject, public ProxyRouting {
    Q_OBJECT
public:
    explicit EngineProxyRouting(QWebEngineProfile* profile, QObject* parent = nullptr);
    ~EngineProxyRouting() override;

    void route(const ProxyRoute& route) override;
    bool settling() const { return m_settling; }
    // The route set last in this run; none while the process has the desktop's setting it
    // started with.
    std::optional<ProxyRoute> inForce() const { return m_inForce; }

    // Runs `load` at once, or once the engine has taken the last change into use. The context
    // going away drops it.
    static void whenSettled(QObject* context, std::function<void()> load);

signals:
    void settled();

private:
    void settle();
    void finishSettling();

    QWebEngineProfile* m_profile;
    QWebEnginePage* m_probe = nullptr;
    QTimer* m_patience;
    bool m_settling = false;
    bool m_again = false;
    std::optional<ProxyRoute> m_inForce;
};
