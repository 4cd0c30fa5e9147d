// The profile-wide request interceptor: every request of every page is offered to a list of small
// filters, asked in turn; the first that refuses it blocks it. Components that need to stop
// requests for the whole program (the Flash filter, working offline, ...) add a filter of their
// own instead of installing another interceptor, since the profile holds only one.
//
// The engine calls the interceptor on the user-interface thread and holds the request until it
// returns: filters decide from the request alone by table lookups and never wait. While no filter
// is listed the interceptor is not installed at all, so that a page's requests never wait for
// that thread (busy drawing the window at start-up, for one).
#pragma once

#include <QList>
#include <QUrl>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

class QWebEngineProfile;

// What a filter sees of a request.
struct WebRequest {
    QUrl url;
    QWebEngineUrlRequestInfo::ResourceType resource = QWebEngineUrlRequestInfo::ResourceTypeUnknown;

    static WebRequest of(const QWebEngineUrlRequestInfo& info) { return {info.requestUrl(), info.resourceType()}; }
};

class RequestFilter {
public:
    virtual ~RequestFilter() = default;
    // True to block the request; the page sees it fail as blocked.
    virtual bool refuses(const WebRequest& request) const = 0;
};

class RequestInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // The profile the interceptor installs itself on while some filter is listed; null takes it
    // off the profile it was on.
    void installOn(QWebEngineProfile* profile);
    bool installed() const { return m_installedOn != nullptr; }

    // Adds the filter at the end of the list; a filter already listed keeps its place. The
    // filter is not owned and must be removed before it goes.
    void addFilter(const RequestFilter* filter);
    // False when the filter was not listed.
    bool removeFilter(const RequestFilter* filter);
    bool hasFilter(const RequestFilter* filter) const { return m_filters.contains(filter); }

    // Whether some listed filter refuses the request.
    bool refuses(const WebRequest& request) const;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    void updateInstallation();

    QList<const RequestFilter*> m_filters;
    QWebEngineProfile* m_profile = nullptr;
    QWebEngineProfile* m_installedOn = nullptr;
};
