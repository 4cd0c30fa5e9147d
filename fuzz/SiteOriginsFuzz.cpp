// The engine's storage files read for the sites they name: any bytes give at most the limit of
// sites, each once, each a lower-case "http" or "https" site with a host and nothing after it.
#include "FuzzTargets.h"

#include "platform/BrowsingData.h"

#include <QSet>
#include <QUrl>

void FuzzSiteOrigins(QByteArrayView data)
{
    const QStringList sites = SiteOriginsIn(data.toByteArray(), 50);
    FUZZ_CHECK(sites.size() <= 50);
    FUZZ_CHECK(QSet<QString>(sites.begin(), sites.end()).size() == sites.size());
    for (const QString& site : sites) {
        FUZZ_CHECK(site == site.toLower());
        FUZZ_CHECK(site.startsWith(QLatin1String("http://")) || site.startsWith(QLatin1String("https://")));
        const qsizetype host = site.indexOf(QLatin1String("://")) + 3;
        FUZZ_CHECK(host < site.size());
        FUZZ_CHECK(!site.mid(host).contains(QLatin1Char('/')));
    }
}
