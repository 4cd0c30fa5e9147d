// The browsing history: what recording a visit costs the window's thread and how long until it
// is written, a search through 100,000 visited pages, and the list views built from them.
#include "app/SettingsStore.h"
#include "finding/HistoryPanel.h"
#include "finding/HistoryViews.h"
#include "platform/UrlHistory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QDateTime kStart(QDate(2026, 3, 1), QTime(8, 0));

QString PageUrl(int i)
{
    return QStringLiteral("http://site%1.example.com/articles/%2/index.html").arg(i % 997).arg(i);
}
QString PageTitle(int i)
{
    return QStringLiteral("Article %1 of a site about subject %2").arg(i).arg(i % 101);
}

// One store of 100,000 pages for every benchmark that reads, made once.
struct BigStore {
    BigStore()
    {
        const QString file = folder.path() + "/history.sqlite";
        store = std::make_unique<UrlHistory>(file);
        for (int i = 0; i < 100000; ++i)
            store->record(PageUrl(i), PageTitle(i), kStart.addSecs(i * 10));
        store->flush(600000);
        // Opened again, as at a later start: the file is whole, its log folded in at the end.
        store = std::make_unique<UrlHistory>(file);
        store->flush();
    }
    QTemporaryDir folder;
    std::unique_ptr<UrlHistory> store;
};
BigStore& BigFiles()
{
    static BigStore big;
    return big;
}
UrlHistory& Big()
{
    return *BigFiles().store;
}

// The window's thread only hands the visit over.
void BM_RecordVisitOnCallingThread(benchmark::State& state)
{
    QTemporaryDir folder;
    UrlHistory store(folder.path() + "/history.sqlite");
    store.flush();
    int i = 0;
    for (auto _ : state) {
        store.record(PageUrl(i), PageTitle(i), kStart.addSecs(i));
        ++i;
        if (i % 1000 == 0) {
            state.PauseTiming();
            store.flush(60000);
            state.ResumeTiming();
        }
    }
    store.flush(60000);
}
BENCHMARK(BM_RecordVisitOnCallingThread)->Unit(benchmark::kMicrosecond);

// From the hand-over until the visit is in the file, one visit at a time.
void BM_RecordVisitUntilWritten(benchmark::State& state)
{
    QTemporaryDir folder;
    UrlHistory store(folder.path() + "/history.sqlite");
    store.flush();
    int i = 0;
    for (auto _ : state) {
        store.record(PageUrl(i), PageTitle(i), kStart.addSecs(i));
        store.flush();
        ++i;
    }
}
BENCHMARK(BM_RecordVisitUntilWritten)->Unit(benchmark::kMicrosecond);

// Search of the 100,000 pages: a text few pages hold, one that 1 in 101 holds, and one in all.
void BM_Search100000(benchmark::State& state)
{
    UrlHistory& store = Big();
    const char* texts[] = {"article 4242 ", "subject 42 ", "example"};
    const QString text = QString::fromLatin1(texts[state.range(0)]).trimmed();
    HistoryQuery query = QueryForView(kHistorySearch, text, kStart);
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<HistoryEntry> entries = store.enumerate(query);
        found = entries.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_Search100000)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Opening the file of 100,000 pages with its whole check, on the store's thread: visits
// recorded meanwhile wait for it.
void BM_Open100000(benchmark::State& state)
{
    // A copy of its own: the shared store keeps the first file open.
    BigFiles().store->flush();
    QTemporaryDir folder;
    const QString file = folder.path() + "/history.sqlite";
    QFile::copy(BigFiles().store->file(), file);
    for (auto _ : state) {
        UrlHistory store(file);
        store.flush(60000);
    }
}
BENCHMARK(BM_Open100000)->Unit(benchmark::kMillisecond);

// The address bar's lookup while typing.
void BM_Suggestions100000(benchmark::State& state)
{
    UrlHistory& store = Big();
    for (auto _ : state) {
        QStringList found = store.suggestions("site42", 16);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_Suggestions100000)->Unit(benchmark::kMicrosecond);

// The panel's views built from the 100,000 pages into the tree.
void BM_PanelView100000(benchmark::State& state)
{
    UrlHistory& store = Big();
    QTemporaryDir folder;
    OpenSettings(folder.path() + "/obrowser.ini");
    HistoryPanel panel;
    HistoryPanel::Services services;
    services.store = &store;
    services.now = [] { return kStart.addDays(12); };
    panel.attach(services);
    const int view = int(state.range(0));
    for (auto _ : state) {
        panel.SearchHistory(view);
        benchmark::DoNotOptimize(panel.findChild<QTreeWidget*>("VTHistory")->topLevelItemCount());
    }
    CloseSettings();
}
BENCHMARK(BM_PanelView100000)->Arg(kBySite)->Arg(kByVisited)->Unit(benchmark::kMillisecond);

}  // namespace
