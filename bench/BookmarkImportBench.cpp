// Writing imported bookmarks into a favorites folder: one title repeated (each needs the next
// free number of the name) against as many different titles, at growing sizes. Time per entry
// stays flat when the work grows with the input alone.
#include "finding/BookmarkImportWriter.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
BookmarkItem bookmarks(int count, bool sameTitle)
{
    BookmarkItem root{QString(), QString(), true, {}};
    for (int i = 0; i < count; ++i)
        root.children.push_back(BookmarkItem{sameTitle ? QStringLiteral("Same title") : QStringLiteral("Title %1").arg(i),
                                             QStringLiteral("https://example.org/%1").arg(i), false, {}});
    return root;
}

void importInto(benchmark::State& state, bool sameTitle)
{
    const BookmarkItem root = bookmarks(int(state.range(0)), sameTitle);
    const std::atomic_bool stop{false};
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        state.ResumeTiming();
        const BookmarkWriteResult written = WriteBookmarkTree(root, dir.path(), stop);
        benchmark::DoNotOptimize(written.added);
        state.PauseTiming();
        dir.remove();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ImportOneRepeatedTitle(benchmark::State& state) { importInto(state, true); }
void BM_ImportDifferentTitles(benchmark::State& state) { importInto(state, false); }
}  // namespace

BENCHMARK(BM_ImportOneRepeatedTitle)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportDifferentTitles)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);
