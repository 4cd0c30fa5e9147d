// Reading an interface language file and translating a window from it: a file the size of the
// shipped ones (about 600 keys), one at the reader's bound, and a window of 600 named commands
// and controls.
#include "app/FormTexts.h"
#include "platform/LanguageFile.h"

#include <QAction>
#include <QLabel>
#include <QStringEncoder>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {
QString languageText(int keys)
{
    QString text = QStringLiteral("[TfrmBench]\r\nCaption=Fenster\r\n");
    for (int i = 0; i < keys; ++i)
        text += QStringLiteral("act%1_C=Befehl Nummer %1 für Größe\r\nact%1_H=Führt den Befehl %1 aus\r\n").arg(i);
    return text;
}

void BM_ParseLanguageFile(benchmark::State& state)
{
    const QByteArray bytes = languageText(int(state.range(0))).toUtf8();
    for (auto _ : state) {
        LanguageFile file = LanguageFile::parse(bytes, QStringLiteral("ger.lng"));
        benchmark::DoNotOptimize(file);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
// 300 commands: the size of the shipped files; 48000: about the reader's 4 MB bound.
BENCHMARK(BM_ParseLanguageFile)->Arg(300)->Arg(48000)->Unit(benchmark::kMillisecond);

void BM_ParseLegacyLanguageFile(benchmark::State& state)
{
    // Not UTF-8: read a first time in vain, then in the language's old code page.
    const QByteArray bytes = QStringEncoder("windows-1252").encode(languageText(int(state.range(0))));
    for (auto _ : state) {
        LanguageFile file = LanguageFile::parse(bytes, QStringLiteral("ger.lng"));
        benchmark::DoNotOptimize(file);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseLegacyLanguageFile)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_TranslateWindow(benchmark::State& state)
{
    const int count = int(state.range(0));
    QWidget window;
    window.setObjectName("TfrmBench");
    for (int i = 0; i < count; ++i) {
        auto* action = new QAction(QStringLiteral("Command %1").arg(i), &window);
        action->setObjectName(QStringLiteral("act%1").arg(i));
        auto* label = new QLabel(QStringLiteral("Label %1").arg(i), &window);
        label->setObjectName(QStringLiteral("lbl%1").arg(i));
    }
    const LanguageFile file = LanguageFile::parse(languageText(count).toUtf8(), QStringLiteral("ger.lng"));
    for (auto _ : state)
        ApplyFormTexts(&window, file, QStringLiteral("TfrmBench"));
    state.SetItemsProcessed(state.iterations() * count * 2);
}
BENCHMARK(BM_TranslateWindow)->Arg(300)->Unit(benchmark::kMillisecond);
}  // namespace
