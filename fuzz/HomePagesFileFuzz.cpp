// "homepages.dat": every address read is a trimmed, non-empty line, and the addresses written one
// a line read back the same.
#include "FuzzTargets.h"

#include "app/HomePages.h"

void FuzzHomePagesFile(QByteArrayView data)
{
    const QStringList pages = ParseHomePages(data);
    for (const QString& page : pages) {
        FUZZ_CHECK(!page.isEmpty());
        FUZZ_CHECK(page.trimmed() == page);
        FUZZ_CHECK(!page.contains(QLatin1Char('\n')) && !page.contains(QLatin1Char('\r')));
    }
    FUZZ_CHECK(ParseHomePages(pages.join(QLatin1String("\r\n")).toUtf8()) == pages);
    FUZZ_CHECK(ParseHomePages(pages.join(QLatin1Char('\r')).toUtf8()) == pages);
}
