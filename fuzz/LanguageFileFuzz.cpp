// Interface language files: whatever the bytes, every section and key read is one that a file
// can hold, each is found again by its name in any letter case, and the file written back from
// what was read reads the same with nothing skipped.
#include "FuzzTargets.h"

#include "platform/LanguageFile.h"

namespace {
// The letters a to z in the other case, everything else as it is: names match in any such case.
QString otherAsciiCase(QString text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z')
            c = QChar(u - 'a' + 'A');
        else if (u >= 'A' && u <= 'Z')
            c = QChar(u - 'A' + 'a');
    }
    return text;
}

bool oneLine(const QString& text)
{
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

void check(const LanguageFile& file)
{
    QString written;
    for (const QString& section : file.sections()) {
        FUZZ_CHECK(!section.isEmpty() && oneLine(section) && !section.contains(QLatin1Char(']')));
        written += QLatin1Char('[') + section + QLatin1String("]\r\n");
        for (const QString& key : file.keys(section)) {
            FUZZ_CHECK(!key.isEmpty() && oneLine(key) && !key.contains(QLatin1Char('=')));
            FUZZ_CHECK(key.trimmed() == key && !key.startsWith(QLatin1Char(';')) && !key.startsWith(QLatin1Char('[')));
            const QString value = file.value(section, key);
            FUZZ_CHECK(!value.isNull() && oneLine(value) && !value.contains(QChar(0)));
            FUZZ_CHECK(value.size() <= LanguageFile::kMaxValueChars);
            FUZZ_CHECK(file.value(otherAsciiCase(section), otherAsciiCase(key)) == value);
            written += key + QLatin1Char('=') + value + QLatin1String("\r\n");
        }
    }
    LanguageFile::ParseResult result;
    const LanguageFile again = LanguageFile::parse(written.toUtf8(), QStringLiteral("ger.lng"), &result);
    FUZZ_CHECK(result.skippedLines == 0 && !result.legacyText);
    FUZZ_CHECK(again.sections() == file.sections());
    for (const QString& section : file.sections()) {
        FUZZ_CHECK(again.keys(section) == file.keys(section));
        for (const QString& key : file.keys(section))
            FUZZ_CHECK(again.value(section, key) == file.value(section, key));
    }
}
}  // namespace

void FuzzLanguageFile(QByteArrayView data)
{
    // A name whose old code page is a multi-byte one, and a Western one.
    check(LanguageFile::parse(data, QStringLiteral("chs.lng")));
    check(LanguageFile::parse(data, QStringLiteral("ger.lng")));
}
