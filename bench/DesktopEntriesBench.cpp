// Finding the programs for text/html at start-up: a folder of applications as large as a full
// desktop's, read and matched against the type, and one desktop entry parsed.
#include "platform/DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
QByteArray desktopEntry(int n)
{
    QByteArray bytes = "[Desktop Entry]\nType=Application\nName=Program " + QByteArray::number(n)
                       + "\nGenericName=Something\nComment=What it does, at some length, as entries do\n"
                         "Exec=program" + QByteArray::number(n) + " %U\nIcon=program\nTerminal=false\n";
    for (int i = 0; i < 20; ++i)
        bytes += "Name[l" + QByteArray::number(i) + "]=Program " + QByteArray::number(n) + "\n";
    bytes += n % 10 == 0 ? "MimeType=text/html;text/plain;\n" : "MimeType=image/png;image/jpeg;text/plain;\n";
    bytes += "Categories=Utility;\n\n[Desktop Action New]\nName=New\nExec=program --new\n";
    return bytes;
}

void BM_ApplicationsForHtml(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString apps = dir.path() + "/share/applications";
    QDir().mkpath(apps);
    for (int n = 0; n < state.range(0); ++n) {
        QFile f(apps + QStringLiteral("/program%1.desktop").arg(n));
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(desktopEntry(n));
    }
    XdgFolders folders;
    folders.configHome = dir.path() + "/config";
    folders.dataHome = dir.path() + "/home";
    folders.dataDirs = {dir.path() + "/share"};
    for (auto _ : state) {
        QList<DesktopEntry> found = ApplicationsForMimeType(folders, QStringLiteral("text/html"));
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ApplicationsForHtml)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_ParseDesktopEntry(benchmark::State& state)
{
    const QByteArray bytes = desktopEntry(1);
    for (auto _ : state) {
        auto entry = ParseDesktopEntry(bytes, {QStringLiteral("de_DE"), QStringLiteral("de")});
        benchmark::DoNotOptimize(entry);
    }
}
BENCHMARK(BM_ParseDesktopEntry);
}  // namespace
