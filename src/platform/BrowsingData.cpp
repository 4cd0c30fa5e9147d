#include "platform/BrowsingData.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

EngineBrowsingData::EngineBrowsingData(QWebEngineProfile* profile, QString storageFolder)
    : m_profile(profile), m_storageFolder(std::move(storageFolder))
{
}

bool EngineBrowsingData::clearCookies()
{
    if (!m_profile || !m_profile->cookieStore())
        return false;
    m_profile->cookieStore()->deleteAllCookies();
    return true;
}

bool EngineBrowsingData::clearCache()
{
    if (!m_profile)
        return false;
    m_profile->clearHttpCache();
    return true;
}

QStringList EngineBrowsingData::formDataFiles()
{
    return {QStringLiteral("Web Data"), QStringLiteral("Web Data-journal"), QStringLiteral("Login Data"),
            QStringLiteral("Login Data-journal")};
}

bool EngineBrowsingData::clearFormData()
{
    if (m_storageFolder.isEmpty())
        return false;
    const QDir folder(m_storageFolder);
    bool cleared = true;
    for (const QString& name : formDataFiles()) {
        const QFileInfo file(folder.filePath(name));
        // Only the engine's own regular files: a link is removed, never what it points to.
        if (!file.exists() && !file.isSymLink())
            continue;
        if (!QFile::remove(file.filePath()))
            cleared = false;
    }
    return cleared;
}
