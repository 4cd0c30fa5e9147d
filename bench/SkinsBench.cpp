// Reading a skin file with many button pictures, and switching the theme of a window with a few
// hundred widgets on its bars (the style and palette go to every widget).
#include "mainwindow/SkinThemes.h"
#include "platform/SkinFile.h"

#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

#include <benchmark/benchmark.h>

namespace {
QByteArray SkinWithPictures(int pictures)
{
    SkinFile skin;
    skin.top.picture = QImage(640, 96, QImage::Format_ARGB32_Premultiplied);
    skin.top.picture.fill(QColor(40, 90, 160));
    for (SkinList which : {SkinList::LButtons, SkinList::SButtons, SkinList::Main}) {
        SkinImageList& list = skin.list(which);
        list.width = list.height = which == SkinList::LButtons ? 24 : 16;
        for (int i = 0; i < pictures; ++i) {
            QImage image(list.width, list.height, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor::fromHsv((i * 37) % 360, 200, 220));
            list.images.append({QStringLiteral("act%1").arg(i), image});
        }
    }
    return WriteSkinFile(skin);
}

void BM_ParseSkinFile(benchmark::State& state)
{
    const QByteArray bytes = SkinWithPictures(int(state.range(0)));
    for (auto _ : state) {
        SkinFileResult read = ParseSkinFile(bytes);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseSkinFile)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_SwitchTheme(benchmark::State& state)
{
    QMainWindow window;
    for (int b = 0; b < 6; ++b) {
        auto* bar = new QToolBar(&window);
        for (int i = 0; i < 40; ++i)
            bar->addWidget(new QToolButton(bar));
        window.addToolBar(bar);
    }
    window.show();
    int n = 0;
    for (auto _ : state)
        ApplyTheme(n++ % 2 ? QStringLiteral("Tristan2") : QStringLiteral("OfficeXP"));
}
BENCHMARK(BM_SwitchTheme)->Unit(benchmark::kMillisecond);
}  // namespace
