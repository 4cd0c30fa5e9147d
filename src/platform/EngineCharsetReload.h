// Shows a page's document again decoded in another character set: its own bytes, fetched again
// from the engine's cache by a script in the page, handed back to the engine as content in that
// character set. Documents too large for that are reloaded with the character set as the
// default encoding instead.
#pragma once

#include <QString>
#include <QtGlobal>

class QWebEnginePage;

class EngineCharsetReload {
public:
    // Documents larger than this cannot be handed back to the engine as content.
    static constexpr qsizetype kMaxRedecodeBytes = 1500 * 1024;

    // Starts the reload; it ends on its own, and does nothing once the page went or moved on to
    // another address.
    static void start(QWebEnginePage* page, const QString& charset);
};
