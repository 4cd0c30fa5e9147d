#include "platform/RequestInterceptor.h"

#include <QWebEngineProfile>
#include <algorithm>

void RequestInterceptor::installOn(QWebEngineProfile* profile)
{
    if (m_installedOn && m_installedOn != profile) {
        m_installedOn->setUrlRequestInterceptor(nullptr);
        m_installedOn = nullptr;
    }
    m_profile = profile;
    updateInstallation();
}

void RequestInterceptor::updateInstallation()
{
    QWebEngineProfile* wanted = m_filters.isEmpty() ? nullptr : m_profile;
    if (wanted == m_installedOn)
        return;
    if (m_installedOn)
        m_installedOn->setUrlRequestInterceptor(nullptr);
    if (wanted)
        wanted->setUrlRequestInterceptor(this);
    m_installedOn = wanted;
}

void RequestInterceptor::addFilter(const RequestFilter* filter)
{
    if (filter && !m_filters.contains(filter))
        m_filters.append(filter);
    updateInstallation();
}

bool RequestInterceptor::removeFilter(const RequestFilter* filter)
{
    const bool removed = m_filters.removeAll(filter) > 0;
    updateInstallation();
    return removed;
}

bool RequestInterceptor::refuses(const WebRequest& request) const
{
    return std::any_of(m_filters.cbegin(), m_filters.cend(),
                       [&request](const RequestFilter* filter) { return filter->refuses(request); });
}

void RequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (refuses(WebRequest::of(info)))
        info.block(true);
}
