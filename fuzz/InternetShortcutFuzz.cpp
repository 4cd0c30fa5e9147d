// ".url" files: the address read is one line, trimmed, and a shortcut written with it (CR LF or
// CR lines) reads back the same address.
#include "FuzzTargets.h"

#include "platform/Shell.h"

void FuzzInternetShortcut(QByteArrayView data)
{
    const QString url = ParseInternetShortcut(data);
    FUZZ_CHECK(url.trimmed() == url);
    FUZZ_CHECK(!url.contains(QLatin1Char('\n')) && !url.contains(QLatin1Char('\r')));
    // A value that starts with U+FEFF (a BOM) reads as a BOM when it follows the "=" directly.
    if (url.isEmpty() || url.startsWith(QChar(0xFEFF)))
        return;
    FUZZ_CHECK(ParseInternetShortcut("[InternetShortcut]\r\nURL=" + url.toUtf8() + "\r\n") == url);
    FUZZ_CHECK(ParseInternetShortcut("\xEF\xBB\xBF[internetshortcut]\rurl = " + url.toUtf8()) == url);
}
