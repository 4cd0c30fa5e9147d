#include "platform/EngineProfile.h"

#include "platform/BrowsingData.h"
#include "platform/EngineDecisions.h"
#include "platform/EngineDownloads.h"
#include "platform/ProxyRouting.h"
#include "platform/FlashFilter.h"
#include "platform/OfflineFilter.h"
#include "platform/RequestInterceptor.h"
#include "platform/UserAgentToken.h"
#include "platform/ScriptDialogChannel.h"

#include <QDir>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

EngineProfile::EngineProfile(const QString& profileFolder, QObject* parent)
    : QObject(parent)
    , m_storageFolder(QDir(profileFolder).filePath("engine") + "/")
    , m_requests(std::make_unique<RequestInterceptor>())
    , m_flash(std::make_unique<FlashFilter>(*m_requests))
    , m_offline(std::make_unique<OfflineFilter>())
{
    QDir().mkpath(m_storageFolder);
    // A named profile is the engine's persistent kind; Qt's default profile keeps nothing.
    m_profile = std::make_unique<QWebEngineProfile>(QStringLiteral("OrvexBrowser"));
    m_profile->setPersistentStoragePath(QDir::cleanPath(StorageFolderOf(profileFolder)));
    m_profile->setCachePath(m_storageFolder + "cache");
    m_profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    m_requests->installOn(m_profile.get());

    QWebEngineSettings* settings = m_profile->settings();
    // Script pop-ups must reach the shell, whose pop-up blocker counts and decides them; with
    // this off the engine would drop them unseen.
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    // A failed load keeps its address as an error entry, whose document the page replaces with
    // its own error page.
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
    // A page's full-screen request (a video's button) goes to the page, which shows it.
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    // Links of other schemes reach the page only from a click or a key; the page asks before
    // handing them on.
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);

    m_decisions = std::make_unique<EngineDecisions>(m_storageFolder + "allowed-schemes.txt");
    m_downloads = std::make_unique<EngineDownloads>(m_profile.get());
    m_scriptDialogs = std::make_unique<ScriptDialogChannel>(m_profile.get());
    m_proxyRouting = std::make_unique<EngineProxyRouting>(m_profile.get());
    m_browsingData = std::make_unique<EngineBrowsingData>(m_profile.get(), StorageFolderOf(profileFolder));
}

QString EngineProfile::StorageFolderOf(const QString& profileFolder)
{
    return QDir(profileFolder).filePath("engine") + "/storage/";
}

EngineProfile::~EngineProfile()
{
    m_downloads.reset();
    m_scriptDialogs.reset();
    m_proxyRouting.reset();
    m_browsingData.reset();
    // The profile asks its interceptor no more once the program's modules go.
    m_requests->installOn(nullptr);
    m_flash->UnregisterFlashFilter();
}

void EngineProfile::RegisterFlashFilter()
{
    m_flash->RegisterFlashFilter();
}

bool EngineProfile::UnregisterFlashFilter()
{
    return m_flash->UnregisterFlashFilter();
}

bool EngineProfile::flashFilterRegistered() const
{
    return m_flash->registered();
}

bool EngineProfile::workingOffline() const
{
    return m_requests->hasFilter(m_offline.get());
}

void EngineProfile::setWorkingOffline(bool offline)
{
    if (offline)
        m_requests->addFilter(m_offline.get());
    else
        m_requests->removeFilter(m_offline.get());
}

void EngineProfile::addUserAgentToken(const QString& token)
{
    // Any change of the agent makes the engine load its pages' documents again.
    const QString agent = WithUserAgentToken(m_profile->httpUserAgent(), token);
    if (agent != m_profile->httpUserAgent())
        m_profile->setHttpUserAgent(agent);
}

QString EngineProfile::userAgent() const
{
    return m_profile->httpUserAgent();
}

void EngineProfile::setPrompts(EnginePrompts* prompts)
{
    m_prompts = prompts;
    m_downloads->setPrompts(prompts);
}

void EngineProfile::setShell(ShellOpener* shell)
{
    m_shell = shell;
    m_downloads->setShell(shell);
}

void EngineProfile::setHomePage(const QString& address)
{
    m_homePage = [address] { return address; };
}

QString EngineProfile::homePage() const
{
    const QString address = m_homePage ? m_homePage().trimmed() : QString();
    return address.isEmpty() ? QStringLiteral("about:blank") : address;
}
