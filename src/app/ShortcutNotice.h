// What the user is told about an Internet-shortcut file that cannot be opened: the same words
// whether it came from the command line, a later start, the open dialog or the favorites.
#pragma once

#include <QString>

struct ShortcutRead;

// "The favorite "name" could not be opened: reason." for the file at the path.
QString ShortcutNotOpenedText(const QString& path, const ShortcutRead& read);
