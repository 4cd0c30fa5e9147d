// The rules of the history panel's views, without widgets: which pages each view lists and in
// which order, the period folders of the By Date view, and the grouping by site.
#pragma once

#include "platform/UrlHistory.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The kinds of address the history records and opens from its views: web pages, the file
// transfer scheme and local files (never a script address).
bool IsHistoryScheme(const QString& url);

// The views, by the numbers HistoryView stores.
enum HistoryViewNumber { kByDate = 0, kBySite = 1, kByVisited = 2, kByVisitedToday = 3, kHistorySearch = 4 };

// What views 1 to 4 list: web pages of the plain "http://" scheme only; view 1 by URL, the
// others by last visit, newest first; view 3 only what was visited since local midnight; view 4
// what holds the search text in its title or URL (A to Z without regard to case).
HistoryQuery QueryForView(int view, const QString& searchText, const QDateTime& now);

// The oldest visit time kept when the history keeps the given number of days besides today:
// local midnight that many days ago (a negative number counts as none).
QDateTime HistoryKeptSince(const QDateTime& now, int days);

// A period folder of the By Date view: the visits in [begin, end); an invalid end is open.
struct HistoryPeriod {
    QString name;
    QDateTime begin;
    QDateTime end;
    bool operator==(const HistoryPeriod&) const = default;
};
// Today, each earlier day of this week by its name, Last Week, 2 Weeks Ago, 3 Weeks Ago and
// Older, newest first. Weeks start on the given day; visits dated after now count as today's.
QList<HistoryPeriod> HistoryPeriods(const QDateTime& now, Qt::DayOfWeek firstDayOfWeek);

struct HistorySite {
    QString host;
    QList<HistoryEntry> pages;
};
// View 1: a site group for each run of neighbouring entries of one host, in the entries' order;
// entries without a host are left out.
QList<HistorySite> GroupRunsByHost(const QList<HistoryEntry>& entries);
// The By Date view's sites of a period: every host once, by name, its pages in their order;
// pages of a name without a dot under that name, local files under their scheme.
QList<HistorySite> GroupByHost(const QList<HistoryEntry>& entries);
