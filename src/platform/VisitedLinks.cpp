#include "platform/VisitedLinks.h"

#include <QList>
#include <QUrl>
#include <QWebEngineProfile>

void EngineVisitedLinks::forget(const QStringList& urls)
{
    if (!m_profile || urls.isEmpty())
        return;
    QList<QUrl> list;
    list.reserve(urls.size());
    for (const QString& url : urls)
        list << QUrl(url);
    m_profile->clearVisitedLinks(list);
}

void EngineVisitedLinks::forgetAll()
{
    if (m_profile)
        m_profile->clearAllVisitedLinks();
}
