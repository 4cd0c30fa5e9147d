// The keyword list at its size in use: reading and sorting a long "keywords.dat", the whole load
// into the six keyword boxes, a search recorded at its end, and a box's drop-down list opened.
#include "finding/KeywordFile.h"
#include "finding/SearchKeywords.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QStringListModel>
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
        QStringList sorted = SortedKeywords(read.keywords);
        benchmark::DoNotOptimize(sorted);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseAndSortKeywords)->Arg(100000)->Unit(benchmark::kMillisecond);

struct SixBoxes {
    explicit SixBoxes(int count)
    {
        path = dir.filePath("keywords.dat");
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(KeywordFile(count));
        out.close();
        store = std::make_unique<SearchKeywords>(path);
        for (int i = 0; i < 6; ++i) {
            boxes.push_back(std::make_unique<QComboBox>());
            store->attach(boxes.back().get());
            boxes.back()->show();
        }
    }
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<SearchKeywords> store;
    std::vector<std::unique_ptr<QComboBox>> boxes;
};

// The load at the end of start-up: read the file, sort, give the list to the six boxes. The
// file changes each time, so that every round sorts and resets the boxes.
void BM_LoadKeywordListsIntoSixBoxes(benchmark::State& state)
{
    SixBoxes six(int(state.range(0)));
    const QByteArray a = KeywordFile(int(state.range(0)));
    const QByteArray b = a + "one more\r\n";
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        QFile out(six.path);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write((flip = !flip) ? b : a);
        out.close();
        state.ResumeTiming();
        six.store->LoadKeywordLists();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadKeywordListsIntoSixBoxes)->Arg(100000)->Unit(benchmark::kMillisecond);

// A search recorded: the file read, compared, written back, and the boxes given the new list.
void BM_AddKeywordToALongList(benchmark::State& state)
{
    SixBoxes six(int(state.range(0)));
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
    SixBoxes six(int(state.range(0)));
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
