#include "platform/RequestInterceptor.h"

#include <algorithm>

void RequestInterceptor::addFilter(const RequestFilter* filter)
{
    if (filter && !m_filters.contains(filter))
        m_filters.append(filter);
}

bool RequestInterceptor::removeFilter(const RequestFilter* filter)
{
    return m_filters.removeAll(filter) > 0;
}

bool RequestInterceptor::refuses(const WebRequest& request) const
{
    return std::any_of(m_filters.cbegin(), m_filters.cend(),
                       [&request](const RequestFilter* filter) { return filter->refuses(request); });
}

void RequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    // Nothing to ask: most of the time no filter is listed.
    if (m_filters.isEmpty())
        return;
    if (refuses(WebRequest::of(info)))
        info.block(true);
}
