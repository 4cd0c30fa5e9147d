// The favorites: listing a large Favorites folder into the tree, and opening the Favorites menu
// of a large folder (the items are made when it opens).
#include "finding/FavoritesMenus.h"
#include "finding/FavoritesModel.h"
#include "finding/VTFavorites.h"
#include "platform/FavoritesFolder.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A Favorites folder of `count` shortcuts with names as people give them.
struct Folder {
    explicit Folder(int count)
    {
        for (int i = 0; i < count; ++i)
            WriteNewInternetShortcut(dir.path() + QStringLiteral("/Page number %1 of the site.url").arg(i),
                                     QStringLiteral("https://example.org/page/%1").arg(i));
    }
    QTemporaryDir dir;
};

// From the disk into the tree a view shows: listing, the saved order read, sorting, the rows.
void BM_ListFavoritesFolderIntoTree(benchmark::State& state)
{
    const Folder folder(int(state.range(0)));
    FavoritesModel model(folder.dir.path());
    VTFavorites tree(model);
    tree.resize(240, 600);
    for (auto _ : state) {
        model.list(model.root());
        benchmark::DoNotOptimize(tree.sizeHintForRow(0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListFavoritesFolderIntoTree)->Arg(10000)->Unit(benchmark::kMillisecond);

// Opening the Favorites menu: its items made from the listed folder and the menu laid out.
void BM_OpenFavoritesMenu(benchmark::State& state)
{
    const Folder folder(int(state.range(0)));
    FavoritesModel model(folder.dir.path());
    model.list(model.root());
    QMenu menu;
    FavoritesMenus menus(model, &menu);
    for (auto _ : state) {
        emit menu.aboutToShow();
        benchmark::DoNotOptimize(menu.sizeHint());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenFavoritesMenu)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
