// Addresses of page requests: the Flash rule agrees with the rule said plainly, the mask never
// refuses a page or anything while every switch is on, working offline refuses exactly the
// network schemes, and the user-agent token stays one comment of one header line.
#include "FuzzTargets.h"

#include "platform/DownloadControl.h"
#include "platform/FlashFilter.h"
#include "platform/OfflineFilter.h"
#include "platform/UserAgentToken.h"

namespace {
// The first ".swf" of the address with its ASCII letters lowered, and no letter after it.
bool plainFlashRule(QByteArrayView address)
{
    QByteArray lower = address.toByteArray();
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    const qsizetype at = lower.indexOf(".swf");
    if (at < 0)
        return false;
    return at + 4 == lower.size() || lower.at(at + 4) < 'a' || lower.at(at + 4) > 'z';
}
}  // namespace

void FuzzRequestFilters(QByteArrayView data)
{
    FUZZ_CHECK(IsFlashFileAddress(data) == plainFlashRule(data));
    if (data.isEmpty())
        return;

    using Info = QWebEngineUrlRequestInfo;
    const auto resource = Info::ResourceType(quint8(data.front()) % (Info::ResourceTypeLast + 1));
    const QByteArrayView rest = data.sliced(1);
    const WebRequest request{QUrl::fromEncoded(rest.toByteArray()), resource};

    RequestInterceptor requests;
    FlashFilter flash(requests);
    const bool flashRefused = flash.refuses(request);
    FUZZ_CHECK(!flashRefused || request.url.scheme() == QLatin1String("http"));
    FUZZ_CHECK(!flashRefused || IsFlashFileAddress(request.url.toEncoded()));
    FUZZ_CHECK(!requests.refuses(request));
    flash.RegisterFlashFilter();
    FUZZ_CHECK(requests.refuses(request) == flashRefused);

    FUZZ_CHECK(!RefusedByDownloadControl(DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS, request));
    const WebRequest page{request.url, Info::ResourceTypeMainFrame};
    for (int mask : {0, 0x40000780, 0x7fffffff})
        FUZZ_CHECK(!RefusedByDownloadControl(mask, page));

    OfflineFilter offline;
    const QString scheme = request.url.scheme();
    FUZZ_CHECK(offline.refuses(request)
               == (scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp"));

    const QString text = QString::fromUtf8(rest);
    const QString agent = WithUserAgentToken(QStringLiteral("Engine/1.0 (X11)"), text);
    FUZZ_CHECK(!agent.contains('\r') && !agent.contains('\n'));
    FUZZ_CHECK(agent.count('(') == 1 && agent.count(')') == 1 && agent.endsWith(')'));
    FUZZ_CHECK(WithUserAgentToken(agent, text) == agent);
}
