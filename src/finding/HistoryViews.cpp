#include "finding/HistoryViews.h"

#include "finding/UpLevel.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>

bool IsHistoryScheme(const QString& url)
{
    for (const char* scheme : {"http://", "https://", "ftp://", "file://"})
        if (url.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return url.size() > qsizetype(qstrlen(scheme));
    return false;
}

HistoryQuery QueryForView(int view, const QString& searchText, const QDateTime& now)
{
    HistoryQuery query;
    // The list views show the plain web scheme only, as they always have.
    query.urlPrefix = QStringLiteral("http://");
    query.order = view == kBySite ? HistoryQuery::Order::UrlAscending : HistoryQuery::Order::LastVisitNewestFirst;
    if (view == kByVisitedToday)
        query.visitedSince = now.date().startOfDay();
    if (view == kHistorySearch)
        query.text = searchText;
    return query;
}

QDateTime HistoryKeptSince(const QDateTime& now, int days)
{
    return now.date().addDays(-qBound(0, days, 100000)).startOfDay();
}

namespace {
QString DayName(int dayOfWeek)
{
    static const char* const names[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    return QCoreApplication::translate("HistoryPeriods", names[(dayOfWeek - 1) % 7]);
}
}  // namespace

QList<HistoryPeriod> HistoryPeriods(const QDateTime& now, Qt::DayOfWeek firstDayOfWeek)
{
    const QDate today = now.date();
    const int intoWeek = (today.dayOfWeek() - int(firstDayOfWeek) + 7) % 7;
    const QDate weekStart = today.addDays(-intoWeek);
    auto tr = [](const char* text) { return QCoreApplication::translate("HistoryPeriods", text); };

    QList<HistoryPeriod> periods;
    periods << HistoryPeriod{tr("Today"), today.startOfDay(), QDateTime()};
    for (QDate day = today.addDays(-1); day >= weekStart; day = day.addDays(-1))
        periods << HistoryPeriod{DayName(day.dayOfWeek()), day.startOfDay(), day.addDays(1).startOfDay()};
    const char* const weeks[] = {"Last Week", "2 Weeks Ago", "3 Weeks Ago"};
    for (int n = 0; n < 3; ++n)
        periods << HistoryPeriod{tr(weeks[n]), weekStart.addDays(-7 * (n + 1)).startOfDay(),
                                 weekStart.addDays(-7 * n).startOfDay()};
    periods << HistoryPeriod{tr("Older"), QDateTime(), weekStart.addDays(-21).startOfDay()};
    return periods;
}

QList<HistorySite> GroupRunsByHost(const QList<HistoryEntry>& entries)
{
    QList<HistorySite> sites;
    QString previous;
    for (const HistoryEntry& entry : entries) {
        const QString host = HostOfURL(entry.url);
        if (host.isEmpty())
            continue;
        if (sites.isEmpty() || host != previous)
            sites << HistorySite{host, {}};
        sites.last().pages << entry;
        previous = host;
    }
    return sites;
}

QList<HistorySite> GroupByHost(const QList<HistoryEntry>& entries)
{
    QList<HistorySite> sites;
    QHash<QString, qsizetype> index;
    for (const HistoryEntry& entry : entries) {
        QString host = HostOfURL(entry.url);
        if (host.isEmpty()) {
            // A name without a dot, else (a local file) the scheme.
            const qsizetype mark = entry.url.indexOf(QLatin1String("://"));
            const QString rest = mark >= 0 ? entry.url.mid(mark + 3) : entry.url;
            host = rest.left(rest.indexOf(QLatin1Char('/')));
            if (host.isEmpty())
                host = mark > 0 ? entry.url.left(mark).toLower() : entry.url;
        }
        const auto found = index.constFind(host);
        if (found == index.constEnd()) {
            index.insert(host, sites.size());
            sites << HistorySite{host, {entry}};
        } else {
            sites[*found].pages << entry;
        }
    }
    std::sort(sites.begin(), sites.end(), [](const HistorySite& a, const HistorySite& b) {
        return a.host.compare(b.host, Qt::CaseInsensitive) < 0;
    });
    return sites;
}
