// The fuzz targets: each takes one input as the bytes of a file or message from outside and
// checks what must hold for every input. The same functions run under libFuzzer (fuzz/, built
// with ORVEX_FUZZ) and over the kept inputs in the ordinary test suite.
#pragma once

#include <QByteArrayView>
#include <QString>

void FuzzSettingsFile(QByteArrayView data);
void FuzzRegistryFile(QByteArrayView data);
void FuzzPagesFile(QByteArrayView data);
void FuzzRecentsFile(QByteArrayView data);
void FuzzHomePagesFile(QByteArrayView data);
void FuzzInternetShortcut(QByteArrayView data);
void FuzzHandOver(QByteArrayView data);
void FuzzCommandLine(QByteArrayView data);
// The web search
void FuzzKeywordsFile(QByteArrayView data);
// The bookmark files of other browsers.
void FuzzBookmarkHtml(QByteArrayView data);
void FuzzChromiumBookmarks(QByteArrayView data);
// The browsing-history file.
void FuzzHistoryDatabase(QByteArrayView data);
// Page groups
void FuzzGroupsFile(QByteArrayView data);
void FuzzGroupFile(QByteArrayView data);
// Proxy switching
void FuzzProxiesFile(QByteArrayView data);
// Addresses of page requests through the request filters.
void FuzzRequestFilters(QByteArrayView data);
// The desktop's web browser: the record of earlier handlers, the user's mimeapps.list.
void FuzzEarlierHandlers(QByteArrayView data);
void FuzzMimeAppsList(QByteArrayView data);
// Skin files.
void FuzzSkinFile(QByteArrayView data);
// The desktop's programs (desktop entries, mimeapps.list) and the version page.
void FuzzDesktopEntry(QByteArrayView data);
void FuzzVersionPage(QByteArrayView data);
// Interface language files.
void FuzzLanguageFile(QByteArrayView data);
// The sites named in the engine's storage files (what sites stored there).
void FuzzSiteOrigins(QByteArrayView data);

// The line as the list readers take it once more: they read a BOM at the start of any line as a
// BOM, not as part of the line, so a line that starts with U+FEFF loses it when read again.
inline QString WithoutLeadingBom(QString line)
{
    if (line.startsWith(QChar(0xFEFF)))
        line.remove(0, 1);
    return line;
}

// What a target found wrong: under libFuzzer the run stops with the input kept; in the test
// suite the test fails.
[[noreturn]] void FuzzCheckFailed(const char* condition, const char* file, int line);
#define FUZZ_CHECK(condition) \
    ((condition) ? void(0) : FuzzCheckFailed(#condition, __FILE__, __LINE__))

// Defines libFuzzer's entry for the one target a fuzzer binary is built for.
#ifdef ORVEX_FUZZ_ENTRY
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
[[noreturn]] void FuzzCheckFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ORVEX_FUZZ_ENTRY(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
#endif
