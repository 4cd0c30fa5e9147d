// The scripts that find and paint text in a page's document for the search bar's Find and
// Highlight. They run in the shell's own script world: with the page's scripts switched off as
// well, and out of their reach. Each script starts with a comment naming what it does
// ("/*findStart*/") and takes its arguments as one JSON object, so that no text given to it
// can change what it runs.
#pragma once

#include <QString>
#include <QStringList>

namespace PageTextScripts {

// Where the next find starts: at the current selection (a new search), or behind it (going on
// after the occurrence found last). Remembers that point. Returns {start: bool}, whether there
// is a selection to start from.
QString findStart(bool fromSelection);
// After the engine's find selected an occurrence: {selection: bool, before: bool}, whether
// something is selected and whether it lies before the remembered start (the search wrapped).
QString findCheck();
// Removes the selection.
QString unselect();
// Removes every paint of an earlier highlight, then paints every occurrence of each keyword
// (case-insensitive, across the elements of a paragraph, blanks matching any run of white
// space) with the background colour of its position. Returns {painted: n, counts: [n per keyword]}.
QString highlight(const QStringList& keywords, const QStringList& colours);

// The element that carries the paint.
inline constexpr const char* kPaintTag = "orvex-mark";

}  // namespace PageTextScripts
