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

// Whether the text is a script address ("javascript:..."): decided on the address the engine
// loads for it (after the quotes the pages drop, the engine's trim of Unicode spaces and its
// reading of typed input), and also as an address bar reads it: spaces of any kind, control
// characters and quotes in front and tabs and line breaks inside do not hide the scheme.
bool IsScriptAddress(const QString& text);
