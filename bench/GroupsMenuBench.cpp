// The Groups menu of a large "groups.dat": read, built and opened.
#include "finding/GroupsFile.h"
#include "finding/PageGroups.h"
#include "pages/MainWindowView.h"
#include "pages/PageManager.h"
#include "pages/StatusView.h"
#include "pages/TabStrip.h"
#include "platform/Engine.h"
#include "platform/FileDialogs.h"
#include "platform/Prompts.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMenu>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The main window as far as building the menus asks for it: nothing is opened here.
class QuietStatus : public StatusView {
public:
    void setStatusText(const QString&) override {}
    void setProgress(int, int) override {}
    QString stopperText() const override { return {}; }
    void setStopperText(const QString&) override {}
    void setStopperColour(const QColor&) override {}
    void setSoundOn(bool) override {}
};
class QuietWindow : public MainWindowView {
public:
    bool shuttingDown() const override { return false; }
    bool inTray() const override { return false; }
    bool addressTyping() const override { return false; }
    void setAddressTyping() override {}
    void clearAddressTyping() override {}
    void showAddress(const QString&) override {}
    void focusAddressBar() override {}
    void focusTopDock() override {}
    void setMainCaption(const QString&) override {}
    StatusView& statusView() const override { return m_status; }
    void ShowSecurityLevel(int) override {}
    void restartPageActiveTimer() override {}
    QSize pageClientArea() const override { return {800, 600}; }
    void contextMenuShown() override {}
    void markUserAction() override {}

private:
    mutable QuietStatus m_status;
};
class NoEngines : public EngineFactory {
public:
    Engine* createEngine(QWidget*) override { return nullptr; }
};

QByteArray ManyGroups(int groups, int links)
{
    GroupsDocument document;
    for (int g = 0; g < groups; ++g) {
        QList<GroupLink> list;
        for (int l = 0; l < links; ++l)
            list.append({QStringLiteral("Link %1 of group %2").arg(l).arg(g),
                         QStringLiteral("http://127.0.0.1/group%1/link%2").arg(g).arg(l)});
        document.writeGroup(QStringLiteral("Group number %1").arg(g), list);
    }
    return document.serialize();
}

void BM_ParseGroupsFile(benchmark::State& state)
{
    const QByteArray bytes = ManyGroups(int(state.range(0)), 3);
    for (auto _ : state) {
        GroupsDocument document = GroupsDocument::parse(bytes);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseGroupsFile)->Arg(10000)->Unit(benchmark::kMillisecond);

// BuildGroupsMenu over the file, then the Groups menu shown and closed, as a click on it does.
void BM_OpenGroupsMenu(benchmark::State& state)
{
    QTemporaryDir folder;
    WriteFileAtomically(folder.path() + "/groups.dat", ManyGroups(int(state.range(0)), 3));
    QuietWindow view;
    QMdiArea area;
    TabStrip tabs;
    NoEngines engines;
    MessageBoxPrompts prompts;
    QtFileDialogs dialogs;
    PageManager pages(view, &area, &tabs, engines, prompts, dialogs);
    PageGroups groups(pages, prompts, dialogs, nullptr, folder.path() + "/");
    QMenu menu;
    for (const char* fixed : {"Create New Group...", "Organize Groups...", "Add the Current to"})
        menu.addAction(QString::fromLatin1(fixed));
    menu.addSeparator();
    groups.setGroupsMenu(&menu);
    const bool show = state.range(1) != 0;
    for (auto _ : state) {
        groups.BuildGroupsMenu();
        if (show) {
            menu.popup(QPoint(0, 0));
            QCoreApplication::processEvents();
            menu.close();
        }
        state.PauseTiming();
        // The menus of the last build go as the event loop takes them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["groups"] = double(state.range(0));
}
BENCHMARK(BM_OpenGroupsMenu)->Args({100, 1})->Args({10000, 1})->Args({10000, 0})->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
