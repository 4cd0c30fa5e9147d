// Records the visits of the pages' top-level documents in the browsing history: the address as
// each navigation ends, and the page's title as it arrives.
#pragma once

#include <QDateTime>
#include <QObject>
#include <functional>

class PageManager;
class TfrmPage;
class UrlHistory;

class HistoryRecorder : public QObject {
    Q_OBJECT
public:
    // The clock gives the visit times; the system's when none.
    HistoryRecorder(PageManager& pages, UrlHistory& store, std::function<QDateTime()> clock = {},
                    QObject* parent = nullptr);

private:
    void follow(TfrmPage* page);

    UrlHistory& m_store;
    std::function<QDateTime()> m_clock;
};
