// What a request costs in the interceptors, which hold it on the user-interface thread: the
// profile's list with the Flash filter registered, and a page's mask with every switch off.
#include "platform/DownloadControl.h"
#include "platform/FlashFilter.h"
#include "platform/OfflineFilter.h"
#include "platform/RequestInterceptor.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
using Info = QWebEngineUrlRequestInfo;

std::vector<WebRequest> typicalRequests()
{
    std::vector<WebRequest> out;
    const char* const paths[] = {"/index.html", "/static/js/app.bundle.min.js?v=20240101", "/img/logo@2x.png",
                                 "/fonts/inter.woff2", "/media/intro.webm", "/ads/banner.swf?clickTag=http%3A%2F%2Fx",
                                 "/lib/swfobject.js", "/api/v2/items?page=3&sort=desc"};
    const Info::ResourceType types[] = {Info::ResourceTypeMainFrame, Info::ResourceTypeScript, Info::ResourceTypeImage,
                                        Info::ResourceTypeFontResource, Info::ResourceTypeMedia, Info::ResourceTypeObject,
                                        Info::ResourceTypeScript, Info::ResourceTypeXhr};
    for (int i = 0; i < 8; ++i)
        out.push_back({QUrl(QStringLiteral("http://www.example-site.test%1").arg(QLatin1String(paths[i]))), types[i]});
    return out;
}

void BM_ProfileFilters(benchmark::State& state)
{
    RequestInterceptor requests;
    FlashFilter flash(requests);
    OfflineFilter offline;
    flash.RegisterFlashFilter();
    if (state.range(0))
        requests.addFilter(&offline);
    const std::vector<WebRequest> all = typicalRequests();
    for (auto _ : state)
        for (const WebRequest& request : all)
            benchmark::DoNotOptimize(requests.refuses(request));
    state.SetItemsProcessed(state.iterations() * qint64(all.size()));
}
BENCHMARK(BM_ProfileFilters)->Arg(0)->Arg(1);

void BM_PageMask(benchmark::State& state)
{
    const int mask = int(state.range(0));
    const std::vector<WebRequest> all = typicalRequests();
    for (auto _ : state)
        for (const WebRequest& request : all)
            benchmark::DoNotOptimize(RefusedByDownloadControl(mask, request));
    state.SetItemsProcessed(state.iterations() * qint64(all.size()));
}
BENCHMARK(BM_PageMask)->Arg(0x70)->Arg(0x40000780);
}  // namespace
