#include "finding/HistoryRecorder.h"

#include "finding/HistoryViews.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"
#include "platform/UrlHistory.h"

#include <QPointer>
#include <memory>

HistoryRecorder::HistoryRecorder(PageManager& pages, UrlHistory& store, std::function<QDateTime()> clock,
                                 QObject* parent)
    : QObject(parent), m_store(store), m_clock(std::move(clock))
{
    connect(&pages, &PageManager::pageCreated, this, &HistoryRecorder::follow);
    for (TfrmPage* page : pages.pagesInTabOrder())
        follow(page);
}

void HistoryRecorder::follow(TfrmPage* page)
{
    Engine* engine = page ? page->WB() : nullptr;
    if (!engine)
        return;
    // The address of the page's last recorded visit, which the titles that follow belong to.
    auto visited = std::make_shared<QString>();
    connect(engine, &Engine::navigateComplete, this, [this, visited](const QString& address) {
        if (!IsHistoryScheme(address)) {
            visited->clear();
            return;
        }
        *visited = address;
        // The title the engine holds now may still be the previous document's: the new one's
        // follows as it arrives.
        m_store.record(address, QString(), m_clock ? m_clock() : QDateTime::currentDateTime());
    });
    connect(engine, &Engine::titleChanged, this, [this, visited](const QString& title) {
        if (visited->isEmpty() || title.isEmpty() || title == *visited)
            return;
        m_store.setTitle(*visited, title);
    });
}
