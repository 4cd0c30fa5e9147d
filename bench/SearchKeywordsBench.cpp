// The keyword list at its size in use: reading and sorting a long "keywords.dat", the whole load
// into the six keyword boxes at start-up and again after a change, a search recorded at its end,
// and a box of the long list typed in and opened.
#include "finding/KeywordFile.h"
#include "finding/KeywordListModel.h"
#include "finding/SearchKeywords.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Keywords as people type them: a few words of mixed case, in the order first searched.
QByteArray KeywordFile(int count)
{
    QByteArray file;
    for (int i = 0; i < count; ++i) {
        const int n = int((quint64(i) * 2654435761u) % 1000003u);
        file += (i % 3 == 0 ? "Search " : "keyword ") + QByteArray::number(n) + " term\r\n";
    }
    return file;
}

void BM_ParseAndSortKeywords(benchmark::State& state)
{
    const QByteArray file = KeywordFile(int(state.range(0)));
    for (auto _ : state) {
        const KeywordsRead read = ParseKeywords(file, "windows-1252");
        std::vector<qsizetype> order = SortedOrder(read.keywords);
        benchmark::DoNotOptimize(order);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseAndSortKeywords)->Arg(100000)->Unit(benchmark::kMillisecond);

struct KeywordsOnDisk {
    explicit KeywordsOnDisk(int count) : path(dir.filePath("keywords.dat"))
    {
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(KeywordFile(count));
    }
    QTemporaryDir dir;
    QString path;
};

// The store with the six keyword boxes of the main window, shown.
struct SixBoxes {
    explicit SixBoxes(const QString& path) : store(std::make_unique<SearchKeywords>(path))
    {
        for (int i = 0; i < 6; ++i) {
            boxes.push_back(std::make_unique<QComboBox>());
            store->attach(boxes.back().get());
            boxes.back()->show();
        }
    }
    std::unique_ptr<SearchKeywords> store;
    std::vector<std::unique_ptr<QComboBox>> boxes;
};

// The load at the end of start-up: read the file, sort, give the list to the six boxes that
// were empty until then.
void BM_StartUpLoadIntoSixBoxes(benchmark::State& state)
{
    KeywordsOnDisk file(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto six = std::make_unique<SixBoxes>(file.path);
        state.ResumeTiming();
        six->store->LoadKeywordLists();
        state.PauseTiming();
        six.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StartUpLoadIntoSixBoxes)->Arg(100000)->Unit(benchmark::kMillisecond);

// The file changed by another run and read again: every round sorts anew and resets the boxes.
void BM_ReloadAChangedListIntoSixBoxes(benchmark::State& state)
{
    KeywordsOnDisk file(int(state.range(0)));
    SixBoxes six(file.path);
    const QByteArray a = KeywordFile(int(state.range(0)));
    const QByteArray b = a + "one more\r\n";
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        QFile out(file.path);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write((flip = !flip) ? b : a);
        out.close();
        state.ResumeTiming();
        six.store->LoadKeywordLists();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReloadAChangedListIntoSixBoxes)->Arg(100000)->Unit(benchmark::kMillisecond);

// A search recorded: the file read, compared, written back, and the boxes given the new list.
void BM_AddKeywordToALongList(benchmark::State& state)
{
    KeywordsOnDisk file(int(state.range(0)));
    SixBoxes six(file.path);
    six.store->LoadKeywordLists();
    int n = 0;
    for (auto _ : state)
        six.store->AddKeyword(QStringLiteral("fresh keyword %1").arg(n++));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddKeywordToALongList)->Arg(100000)->Unit(benchmark::kMillisecond);

// A box of the long list answers a key and opens its drop-down list.
void BM_TypeAndOpenTheDropDownList(benchmark::State& state)
{
    KeywordsOnDisk file(int(state.range(0)));
    SixBoxes six(file.path);
    six.store->LoadKeywordLists();
    QComboBox& box = *six.boxes.front();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
        QCoreApplication::sendEvent(box.lineEdit(), &press);
        box.showPopup();
        QCoreApplication::processEvents();
        box.hidePopup();
        box.clearEditText();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeAndOpenTheDropDownList)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
