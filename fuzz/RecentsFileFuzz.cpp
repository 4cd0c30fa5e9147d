// "recents.dat": the list read keeps its bound and its lines, reads back the same once written,
// and a page recorded on it leaves a list of whole pairs with the page once at the newest end.
#include "FuzzTargets.h"

#include "pages/RecentPages.h"
#include "pages/SessionFiles.h"

void FuzzRecentsFile(QByteArrayView data)
{
    const QByteArray bytes = data.toByteArray();
    const LinesRead read = ParseLines(bytes, SessionLimits::kMaxRecentLines, true);
    FUZZ_CHECK(read.lines.size() <= SessionLimits::kMaxRecentLines);
    FUZZ_CHECK(read.bytes == (read.damaged > 0 ? bytes : QByteArray()));
    const LinesRead again = ParseLines(SerializeLines(read.lines), SessionLimits::kMaxRecentLines, true);
    FUZZ_CHECK(again.lines.size() == read.lines.size());
    for (qsizetype i = 0; i < again.lines.size(); ++i)
        FUZZ_CHECK(again.lines.at(i) == WithoutLeadingBom(read.lines.at(i)));

    // The first lines of a list read from the front are the first lines of the whole list.
    const LinesRead front = ParseLines(bytes, 7, false);
    const LinesRead all = ParseLines(bytes, 1 << 30, false);
    FUZZ_CHECK(front.lines.size() <= 7);
    FUZZ_CHECK(front.lines == all.lines.first(front.lines.size()));

    FUZZ_CHECK(RecentEntriesNewestFirst(read.lines).size() == read.lines.size() / 2);
    QStringList list = read.lines;
    const QString address = read.lines.isEmpty() ? QStringLiteral("http://a/") : read.lines.last();
    const QString title = read.lines.size() > 1 ? read.lines.first() : QString();
    AddRecentEntry(list, title, address);
    FUZZ_CHECK(list.size() % 2 == 0);
    FUZZ_CHECK(list.size() <= 2 * SessionLimits::kMaxRecentPairs);
    FUZZ_CHECK(list.last() == address);
    qsizetype times = 0;
    for (qsizetype i = 1; i < list.size(); i += 2)
        times += list.at(i) == address ? 1 : 0;
    FUZZ_CHECK(times == 1);
}
