// Laying out the tab strip: the layout rule alone, and a real strip full of tabs.
#include "pages/TabButton.h"
#include "pages/TabLayout.h"
#include "pages/TabStrip.h"

#include <QObject>
#include <QRect>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The rule and the rects of every tab, as LayoutTabs asks for them.
void BM_ComputeTabLayout(benchmark::State& state)
{
    const int count = int(state.range(0));
    int width = 796;
    for (auto _ : state) {
        const TabLayout layout = ComputeTabLayout(width, count);
        for (int i = 0; i < count; ++i) {
            QRect r = layout.tabRect(i);
            benchmark::DoNotOptimize(r);
        }
        width = width == 796 ? 1203 : 796;
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ComputeTabLayout)->Arg(1)->Arg(14)->Arg(1000);

struct FilledStrip {
    explicit FilledStrip(int count)
    {
        strip.resize(796, TabHeight);
        for (int i = 0; i < count; ++i) {
            pages.push_back(std::make_unique<QObject>());
            strip.CreateTab(pages.back().get())->setTitle(QStringLiteral("Page %1").arg(i));
        }
        strip.show();
        strip.LayoutTabs();
    }
    std::vector<std::unique_ptr<QObject>> pages;
    // Declared last, so it goes first and the pages' destruction finds no tabs to take off.
    TabStrip strip;
};

// Layout again at the same width: every tab is placed where it already is.
void BM_TabStripLayoutTabs(benchmark::State& state)
{
    FilledStrip filled(int(state.range(0)));
    for (auto _ : state)
        filled.strip.LayoutTabs();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TabStripLayoutTabs)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The window is resized between two widths: every tab moves and the rows change.
void BM_TabStripRewrapOnResize(benchmark::State& state)
{
    FilledStrip filled(int(state.range(0)));
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        filled.strip.resize(wide ? 1203 : 796, filled.strip.height());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TabStripRewrapOnResize)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
