// The version page: only a text of digits and nothing else, trimmed, that fits a 64-bit number
// is a number; a newer version is only ever a number greater than this version's.
#include "FuzzTargets.h"

#include "app/Version.h"
#include "options/TfrmCheckNew.h"

#include <QByteArray>

void FuzzVersionPage(QByteArrayView data)
{
    const VersionPageRead read = ReadVersionPage(data, kVersionNumber);
    QByteArrayView text = data.startsWith("\xEF\xBB\xBF") ? data.sliced(3) : data;
    text = text.trimmed();
    bool digits = !text.isEmpty();
    for (const char c : text)
        digits = digits && c >= '0' && c <= '9';
    switch (read.verdict) {
    case VersionPageRead::Verdict::Newer:
    case VersionPageRead::Verdict::Latest: {
        FUZZ_CHECK(digits);
        FUZZ_CHECK(read.number >= 0);
        FUZZ_CHECK((read.verdict == VersionPageRead::Verdict::Newer) == (read.number > kVersionNumber));
        // The number is the text without its leading zeros.
        QByteArrayView significant = text;
        while (significant.size() > 1 && significant.front() == '0')
            significant = significant.sliced(1);
        FUZZ_CHECK(QByteArray::number(qint64(read.number)) == significant);
        break;
    }
    case VersionPageRead::Verdict::TooLarge:
        FUZZ_CHECK(digits && text.size() >= 19);
        break;
    case VersionPageRead::Verdict::NoNumber:
        FUZZ_CHECK(!digits);
        break;
    }
}
