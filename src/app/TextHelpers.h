// Small text rules shared by menus, tabs and the status text.
#pragma once

#include <QString>

// The first n characters of text plus "..." when it is longer (n = 0: never cut), with every "&"
// doubled so that no character of it is taken as an accelerator.
QString ShortenForMenu(const QString& text, int n);
// Leading spaces and enclosing double quotes removed, as texts arrive from command lines.
QString StripQuotes(const QString& text);
