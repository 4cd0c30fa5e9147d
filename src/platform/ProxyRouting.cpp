#include "platform/ProxyRouting.h"

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace {
// The one routing of the process: the proxy is a setting of the whole process.
EngineProxyRouting* g_current = nullptr;

// Nothing listens there, and a loopback address never goes through a proxy, so the request ends
// at once without leaving the machine; the engine still looks up the route for it.
const char* const kProbeAddress = "http://127.0.0.1:9/";

// A request that takes longer than this (a machine under load) lets the waiting loads go anyway.
constexpr int kPatienceMs = 5000;
}  // namespace

EngineProxyRouting::EngineProxyRouting(QWebEngineProfile* profile, QObject* parent)
    : QObject(parent), m_profile(profile), m_patience(new QTimer(this))
{
    m_patience->setSingleShot(true);
    m_patience->setInterval(kPatienceMs);
    connect(m_patience, &QTimer::timeout, this, [this] {
        m_again = false;
        finishSettling();
    });
    g_current = this;
}

EngineProxyRouting::~EngineProxyRouting()
{
    if (g_current == this)
        g_current = nullptr;
    // A probe page still here (or waiting for its deletion) goes with this object, its parent,
    // before the profile.
}

void EngineProxyRouting::route(const ProxyRoute& route)
{
    if (m_inForce == route)
        return;
    m_inForce = route;
    if (m_profile)
        m_profile->settings()->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly,
                                            route.kind == ProxyRoute::Kind::Server);
    switch (route.kind) {
    case ProxyRoute::Kind::System:
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        break;
    case ProxyRoute::Kind::Direct:
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        break;
    case ProxyRoute::Kind::Server:
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, route.host, route.port));
        break;
    }
    settle();
}

void EngineProxyRouting::settle()
{
    if (!m_profile)
        return;
    if (m_settling) {
        // The request under way may have seen the route before this change.
        m_again = true;
        return;
    }
    if (!m_probe) {
        m_probe = new QWebEnginePage(m_profile, this);
        // Its failure needs no page of its own.
        m_probe->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        connect(m_probe, &QWebEnginePage::loadFinished, this, [this, probe = m_probe] {
            if (!m_settling || probe != m_probe)
                return;
            if (m_again) {
                m_again = false;
                m_probe->load(QUrl(QString::fromLatin1(kProbeAddress)));
                m_patience->start();
                return;
            }
            finishSettling();
        });
    }
    m_settling = true;
    m_probe->load(QUrl(QString::fromLatin1(kProbeAddress)));
    m_patience->start();
}

void EngineProxyRouting::finishSettling()
{
    m_patience->stop();
    m_settling = false;
    // The probe's page and the engine process behind it are not kept for the rest of the run;
    // it may be the one reporting, so it goes once that is over.
    if (m_probe) {
        m_probe->deleteLater();
        m_probe = nullptr;
    }
    emit settled();
}

void EngineProxyRouting::whenSettled(QObject* context, std::function<void()> load)
{
    if (!g_current || !g_current->m_settling) {
        load();
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(g_current, &EngineProxyRouting::settled, context, [connection, load = std::move(load)] {
        QObject::disconnect(*connection);
        load();
    });
}
