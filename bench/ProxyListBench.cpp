// Reading a long proxy list and filling the Proxy menu from it.
#include "app/CommandTable.h"
#include "browsing/ProxyList.h"
#include "browsing/ProxyMenu.h"
#include "platform/Prompts.h"
#include "platform/SafeFile.h"

#include <QMenu>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

#include <benchmark/benchmark.h>

namespace {
QByteArray proxyList(int lines)
{
    QByteArray bytes;
    for (int i = 0; i < lines; ++i)
        bytes += "proxy" + QByteArray::number(i) + ".example.com:" + QByteArray::number(1 + i % 65535) + "\r\n";
    return bytes;
}

void BM_ParseProxyFile(benchmark::State& state)
{
    const QByteArray bytes = proxyList(int(state.range(0)));
    for (auto _ : state) {
        ProxyFileRead read = ParseProxyFile(bytes);
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseProxyFile)->Arg(10)->Arg(10000);

class SilentPrompts : public Prompts {
public:
    bool askYesNo(QWidget*, const QString&) override { return false; }
    void inform(QWidget*, const QString&) override {}
    void warn(QWidget*, const QString&) override {}
};

void BM_BuildProxyMenu(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    WriteFileAtomically(folder + "proxies.dat", proxyList(int(state.range(0))));
    QWidget window;
    CommandTable commands(&window);
    static const CommandRow rows[] = {{"actIEConnection", "IE", "", "", "", 0, 1502, true},
                                      {"actCNTDirect", "Direct", "", "", "", 0, 1502, true},
                                      {"actCustomizeProxy", "Customize...", "", "", "", 0, 0, false}};
    commands.add(rows);
    SilentPrompts prompts;
    // range(1): the menu is filled once at start (0), or filled again over its items (1).
    const bool again = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto menu = std::make_unique<QMenu>();
        auto proxies = std::make_unique<ProxyMenu>(commands, menu.get(), prompts, nullptr, folder, &window);
        if (again)
            proxies->BuildProxyMenu();
        state.ResumeTiming();
        proxies->BuildProxyMenu();
        state.PauseTiming();
        proxies.reset();
        menu.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildProxyMenu)->Args({10, 0})->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);
}  // namespace
