// "keywords.dat": every keyword read is one non-empty line of text, the list reads back the same
// once written, a searched text joins it once at the end, and the drop-down order is a
// permutation of the list.
#include "FuzzTargets.h"

#include "finding/KeywordFile.h"
#include "finding/KeywordListModel.h"

void FuzzKeywordsFile(QByteArrayView data)
{
    for (const char* codePage : {"windows-1251", "Shift_JIS"}) {
        const KeywordsRead read = ParseKeywords(data, codePage);
        FUZZ_CHECK(read.status == FileStatus::Ok);
        FUZZ_CHECK(read.bytes == (read.damaged > 0 ? data.toByteArray() : QByteArray()));
        for (const QString& keyword : read.keywords) {
            FUZZ_CHECK(!keyword.isEmpty());
            FUZZ_CHECK(!keyword.contains(QLatin1Char('\r')) && !keyword.contains(QLatin1Char('\n')));
            FUZZ_CHECK(!keyword.contains(QChar(0)));
        }

        // Written and read again: the same keywords, none of them damaged now.
        QStringList expected;
        for (const QString& keyword : read.keywords)
            if (const QString again = WithoutLeadingBom(QString::fromUtf8(keyword.toUtf8())); !again.isEmpty())
                expected << again;
        const KeywordsRead again = ParseKeywords(SerializeKeywords(read.keywords), codePage);
        FUZZ_CHECK(again.damaged == 0);
        FUZZ_CHECK(again.keywords == expected);

        QStringList list = read.keywords;
        const QString searched = read.keywords.isEmpty() ? QStringLiteral("x") : read.keywords.last().toUpper();
        const bool added = AppendKeyword(list, searched);
        FUZZ_CHECK(list.size() == read.keywords.size() + (added ? 1 : 0));
        qsizetype same = 0;
        for (const QString& keyword : list)
            same += FoldedKeyword(keyword) == FoldedKeyword(searched) ? 1 : 0;
        FUZZ_CHECK(same >= 1);
        FUZZ_CHECK(!AppendKeyword(list, searched));

        QStringList sorted = SortedKeywords(read.keywords);
        FUZZ_CHECK(sorted.size() == read.keywords.size());
        for (qsizetype i = 1; i < sorted.size(); ++i)
            FUZZ_CHECK(sorted.at(i - 1).toCaseFolded().compare(sorted.at(i).toCaseFolded()) <= 0);
        QStringList original = read.keywords;
        std::sort(original.begin(), original.end());
        std::sort(sorted.begin(), sorted.end());
        FUZZ_CHECK(original == sorted);
    }
}
