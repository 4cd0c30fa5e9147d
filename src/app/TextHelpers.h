// Small text rules shared by menus, tabs and the status text.
#pragma once

#include <QString>

// The first n characters of text plus "..." when it is longer (n = 0: never cut), with every "&"
// doubled so that no character of it is taken as an accelerator.
QString ShortenForMenu(const QString& text, int n);
// Leading spaces and enclosing double quotes removed, as texts arrive from command lines.
QString StripQuotes(const QString& text);

// The text without the characters that override, embed or isolate the writing direction
// (U+202A to U+202E, U+2066 to U+2069): a page's title cannot make the text around it, or
// itself, read as something else.
QString WithoutDirectionControls(const QString& text);

// Whether the text is a script address ("javascript:..."), read as an address bar reads it:
// surrounding spaces, control characters and quotes and the tabs and line breaks inside do not
// hide the scheme.
bool IsScriptAddress(const QString& text);
