#include "platform/EngineProfile.h"

#include <QDir>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

EngineProfile::EngineProfile(const QString& profileFolder, QObject* parent)
    : QObject(parent)
    , m_storageFolder(QDir(profileFolder).filePath("engine") + "/")
{
    QDir().mkpath(m_storageFolder);
    // A named profile is the engine's persistent kind; Qt's default profile keeps nothing.
    m_profile = std::make_unique<QWebEngineProfile>(QStringLiteral("OrvexBrowser"));
    m_profile->setPersistentStoragePath(m_storageFolder + "storage");
    m_profile->setCachePath(m_storageFolder + "cache");
    m_profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);

    QWebEngineSettings* settings = m_profile->settings();
    // Script pop-ups must reach the shell, whose pop-up blocker counts and decides them; with
    // this off the engine would drop them unseen.
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
}

EngineProfile::~EngineProfile() = default;

void EngineProfile::setHomePage(const QString& address)
{
    m_homePage = [address] { return address; };
}

QString EngineProfile::homePage() const
{
    const QString address = m_homePage ? m_homePage().trimmed() : QString();
    return address.isEmpty() ? QStringLiteral("about:blank") : address;
}
