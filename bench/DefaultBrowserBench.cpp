// The start-up's default-browser check: every type looked up in the "mimeapps.list" files of a
// home where the program is the default, with a user list of many other types as desktops keep.
#include "options/DefaultBrowser.h"
#include "platform/XdgRegistration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void BM_StartUpOwnershipCheck(benchmark::State& state)
{
    QTemporaryDir dir;
    QProcessEnvironment env;
    env.insert("HOME", dir.path());
    env.insert("XDG_CONFIG_HOME", dir.path() + "/config");
    env.insert("XDG_DATA_HOME", dir.path() + "/data");
    env.insert("XDG_DATA_DIRS", dir.path() + "/sys");
    env.insert("XDG_CONFIG_DIRS", dir.path() + "/sysconfig");
    env.insert("XDG_CURRENT_DESKTOP", "GNOME");
    QByteArray list = "[Added Associations]\n";
    for (int i = 0; i < state.range(0); ++i)
        list += "application/x-type" + QByteArray::number(i) + "=viewer.desktop;\n";
    list += "\n[Default Applications]\n";
    for (int i = 0; i < state.range(0); ++i)
        list += "application/x-type" + QByteArray::number(i) + "=viewer.desktop;\n";
    for (const QString& type : AllBrowserMimeTypes())
        list += type.toUtf8() + "=org.orvex_browser.OrvexBrowser.desktop;\n";
    Write(dir.path() + "/config/mimeapps.list", list);
    Write(dir.path() + "/data/applications/org.orvex_browser.OrvexBrowser.desktop", "[Desktop Entry]\n");
    XdgRegistration xdg(XdgFolders::FromEnvironment(env));
    DefaultBrowser browser(xdg, "/usr/lib/orvex/orvex");
    for (auto _ : state) {
        const bool owned = browser.IsDefault();
        benchmark::DoNotOptimize(owned);
    }
}
BENCHMARK(BM_StartUpOwnershipCheck)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);
}  // namespace
