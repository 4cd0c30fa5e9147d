// "pages.dat": every address read is one the restore may open, and writing the list and reading
// it again gives the same list with nothing damaged.
#include "FuzzTargets.h"

#include "pages/SessionFiles.h"

void FuzzPagesFile(QByteArrayView data)
{
    const PageListRead read = ParsePageList(data.toByteArray());
    FUZZ_CHECK(read.status == FileStatus::Ok || read.status == FileStatus::TooLarge);
    // The file as it was is kept aside exactly when it had damaged lines.
    if (read.status == FileStatus::Ok)
        FUZZ_CHECK(read.bytes == (read.damaged > 0 ? data.toByteArray() : QByteArray()));
    for (const QString& page : read.pages) {
        FUZZ_CHECK(!page.isEmpty());
        FUZZ_CHECK(page.trimmed() == page);
        for (QChar c : page)
            FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() != 0x7f);
    }
    const PageListRead again = ParsePageList(SerializeLines(read.pages));
    FUZZ_CHECK(again.status == FileStatus::Ok);
    FUZZ_CHECK(again.damaged == 0);
    FUZZ_CHECK(again.pages.size() == read.pages.size());
    for (qsizetype i = 0; i < again.pages.size(); ++i)
        FUZZ_CHECK(again.pages.at(i) == WithoutLeadingBom(read.pages.at(i)).trimmed());
}
