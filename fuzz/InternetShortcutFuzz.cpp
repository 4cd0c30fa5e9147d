// ".url" files: a file with NUL bytes is no shortcut, the address read is one line, trimmed, and
// a shortcut written with it (CR LF or CR lines) reads back the same address.
#include "FuzzTargets.h"

#include "platform/Shell.h"

void FuzzInternetShortcut(QByteArrayView data)
{
    // The file's bytes as the one reader takes them: text only, UTF-16 by its byte-order mark.
    const ShortcutRead read = ShortcutFromBytes(data);
    FUZZ_CHECK(read.ok() == ShortcutProblem(read).isEmpty());
    FUZZ_CHECK(read.url.trimmed() == read.url);
    const bool wide = data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF");
    if (!wide) {
        FUZZ_CHECK((read.status == FileStatus::Ok) == !data.contains('\0'));
        if (read.status == FileStatus::Ok)
            FUZZ_CHECK(read.url == ParseInternetShortcut(data));
    }
    const QString url = ParseInternetShortcut(data);
    FUZZ_CHECK(url.trimmed() == url);
    FUZZ_CHECK(!url.contains(QLatin1Char('\n')) && !url.contains(QLatin1Char('\r')));
    // A value that starts with U+FEFF (a BOM) reads as a BOM when it follows the "=" directly.
    if (url.isEmpty() || url.startsWith(QChar(0xFEFF)))
        return;
    FUZZ_CHECK(ParseInternetShortcut("[InternetShortcut]\r\nURL=" + url.toUtf8() + "\r\n") == url);
    FUZZ_CHECK(ParseInternetShortcut("\xEF\xBB\xBF[internetshortcut]\rurl = " + url.toUtf8()) == url);
}
