#include "platform/EngineDownloadOnlyPage.h"

#include "platform/Engine.h"
#include "platform/EngineDownloads.h"

#include <QWebEngineHistory>
#include <QWebEnginePage>

#include <algorithm>

void EngineDownloadOnlyPage::follow(Engine* engine, QWebEnginePage* page, EngineDownloads& downloads)
{
    QObject::connect(&downloads, &EngineDownloads::startedFor, engine, [engine, page](QWebEnginePage* from) {
        if (from != page)
            return;
        const QList<QWebEngineHistoryItem> items = page->history()->items();
        const bool shownSomething = std::any_of(items.cbegin(), items.cend(), [](const QWebEngineHistoryItem& item) {
            return !item.url().isEmpty() && item.url() != QUrl(QStringLiteral("about:blank"));
        });
        if (!shownSomething)
            QMetaObject::invokeMethod(engine, [engine] { emit engine->closeQuery(); }, Qt::QueuedConnection);
    });
}
