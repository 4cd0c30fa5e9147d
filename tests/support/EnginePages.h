// The engine's pages on one profile, so that a test lets them go before the profile goes.
#pragma once

#include "support/Waits.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <algorithm>

// The pages on the profile that views show now, top-level ones and hidden ones included.
inline QList<QPointer<QWebEnginePage>> PagesOn(const QWebEngineProfile* profile)
{
    QList<QPointer<QWebEnginePage>> pages;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* view = qobject_cast<QWebEngineView*>(widget))
            if (QWebEnginePage* page = view->page(); page && page->profile() == profile)
                pages << page;
    return pages;
}

// Waits until each of the pages is gone: with its view, or from the event loop where a page
// still in use is handed.
inline bool waitUntilGone(const QList<QPointer<QWebEnginePage>>& pages, int timeout = kWait)
{
    return QTest::qWaitFor(
        [&] { return std::all_of(pages.cbegin(), pages.cend(), [](const auto& page) { return page.isNull(); }); },
        timeout);
}
