#include "platform/ScriptDialogChannel.h"

#include <QUrlQuery>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace {

constexpr const char* kWebScheme = ScriptDialogChannel::kWebScheme;
constexpr const char* kLocalScheme = ScriptDialogChannel::kLocalScheme;

bool g_registered = false;

void registerScheme(const char* name, QWebEngineUrlScheme::Flags flags)
{
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Secure: https pages may ask too. Cors: the page reads the answer. A page's own content
    // policy keeps it from nothing but this channel.
    scheme.setFlags(flags | QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled
                    | QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(scheme);
}

} // namespace

void RegisterScriptDialogSchemes()
{
    if (g_registered)
        return;
    registerScheme(kWebScheme, {});
    // The engine lets file pages load nothing but local schemes, and network pages no local one.
    registerScheme(kLocalScheme, QWebEngineUrlScheme::LocalScheme);
    g_registered = true;
}

bool ScriptDialogSchemesRegistered()
{
    return g_registered;
}

bool IsScriptDialogScheme(const QString& scheme)
{
    return scheme.compare(QLatin1String(kWebScheme), Qt::CaseInsensitive) == 0
        || scheme.compare(QLatin1String(kLocalScheme), Qt::CaseInsensitive) == 0;
}

ScriptDialogChannel::ScriptDialogChannel(QWebEngineProfile* profile, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), m_profile(profile)
{
    if (!g_registered)
        return;
    m_profile->installUrlSchemeHandler(kWebScheme, this);
    m_profile->installUrlSchemeHandler(kLocalScheme, this);
}

ScriptDialogChannel::~ScriptDialogChannel()
{
    if (g_registered)
        m_profile->removeUrlSchemeHandler(this);
}

quint64 ScriptDialogChannel::attach(ScriptDialogEndpoint* endpoint)
{
    const quint64 number = m_next++;
    m_endpoints.insert(number, endpoint);
    connect(endpoint, &QObject::destroyed, this, [this, number] { m_endpoints.remove(number); });
    return number;
}

void ScriptDialogChannel::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl url = job->requestUrl();
    const QUrlQuery query(url);
    bool numbered = false;
    const quint64 number = query.queryItemValue(QStringLiteral("p")).toULongLong(&numbered);
    ScriptDialogEndpoint* endpoint = numbered ? m_endpoints.value(number).data() : nullptr;
    // Only a page's own script asks: a request, never a navigation or a typed address (those
    // have no initiator or are refused before they get here), with the page's secret, from the
    // origin the page shows.
    if (!endpoint || job->requestMethod() != "GET" || url.path() != QLatin1String("ask")
        || !sameSecret(query.queryItemValue(QStringLiteral("t")).toLatin1(), endpoint->secret())
        || !sameOrigin(job->initiator(), endpoint->documentUrl())) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    endpoint->requestStarted(job);
}

bool ScriptDialogChannel::sameSecret(const QByteArray& a, const QByteArray& b)
{
    // The length is no secret: every secret has the same.
    if (a.size() != b.size() || b.isEmpty())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

bool ScriptDialogChannel::sameOrigin(const QUrl& initiator, const QUrl& documentUrl)
{
    if (!initiator.isValid() || initiator.scheme().isEmpty() || !documentUrl.isValid())
        return false;
    const QString scheme = initiator.scheme().toLower();
    if (scheme != documentUrl.scheme().toLower())
        return false;
    // Every file page has the one origin of files.
    if (scheme == QLatin1String("file"))
        return true;
    if (initiator.host().isEmpty())
        return false;
    const int defaultPort = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    return initiator.host().compare(documentUrl.host(), Qt::CaseInsensitive) == 0
        && initiator.port(defaultPort) == documentUrl.port(defaultPort);
}
