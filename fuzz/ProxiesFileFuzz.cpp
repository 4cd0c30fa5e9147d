// "proxies.dat": every listed proxy is a usable route whose line reads back as the same proxy,
// every other non-blank line is counted as refused, and a list written out reads back the same;
// read as an import, the same lines less those without a port.
#include "FuzzTargets.h"

#include "browsing/ProxyList.h"

#include <QStringList>

void FuzzProxiesFile(QByteArrayView data)
{
    const ProxyFileRead read = ParseProxyFile(data);
    FUZZ_CHECK(read.readable());
    FUZZ_CHECK(read.refused.size() <= read.refusedCount);
    FUZZ_CHECK(read.refused.size() <= 3);
    QStringList texts;
    for (const ProxyLine& line : read.proxies) {
        FUZZ_CHECK(line.route.kind == ProxyRoute::Kind::Server);
        FUZZ_CHECK(!line.route.host.isEmpty());
        FUZZ_CHECK(line.route.port >= 1);
        FUZZ_CHECK(line.text.size() <= ProxyLimits::kMaxLineLength);
        FUZZ_CHECK(line.text == line.text.trimmed());
        // The line is what the Proxy setting stores: it names the same proxy again.
        const ProxyParse again = ProxyRouteForSetting(line.text);
        FUZZ_CHECK(again.route && *again.route == line.route);
        texts << line.text;
    }
    for (const RefusedProxyLine& line : read.refused) {
        FUZZ_CHECK(line.number >= 1);
        FUZZ_CHECK(!line.problem.isEmpty());
        FUZZ_CHECK(line.text.size() <= 63);
    }
    const ProxyFileRead written = ParseProxyFile(SerializeProxyList(texts));
    FUZZ_CHECK(written.refusedCount == 0);
    FUZZ_CHECK(written.proxies.size() == read.proxies.size());
    for (qsizetype i = 0; i < written.proxies.size(); ++i)
        FUZZ_CHECK(written.proxies.at(i).text == WithoutLeadingBom(read.proxies.at(i).text));

    // An imported file: the lines that give their port, a subset of the same lines, in order.
    const ProxyFileRead imported = ParseProxyFile(data, ProxyPort::Required);
    FUZZ_CHECK(imported.proxies.size() + imported.refusedCount == read.proxies.size() + read.refusedCount);
    qsizetype at = 0;
    for (const ProxyLine& line : imported.proxies) {
        while (at < read.proxies.size() && read.proxies.at(at).text != line.text)
            ++at;
        FUZZ_CHECK(at < read.proxies.size() && read.proxies.at(at).route == line.route);
        ++at;
    }
}
