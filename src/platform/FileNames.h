// Names of files made from outside text (a page's title, a download's suggested name): the file
// system takes at most 255 bytes of a name, however few characters those are.
#pragma once

#include <QString>

// The longest name a file system of this platform takes, in bytes of its encoding (UTF-8).
inline constexpr int kMaxFileNameBytes = 255;

// `stem` followed by `tail` (an extension, a " (2)" and an extension), with the stem cut at the
// end so that the whole takes at most `maxBytes` bytes. The cut falls between characters as the
// user sees them: a surrogate pair or a letter with its combining marks stays whole or goes
// whole. A tail that does not fit even alone is cut with the stem as one text.
QString FitFileName(const QString& stem, const QString& tail = QString(), int maxBytes = kMaxFileNameBytes);

// The bytes a name takes in the file system.
int FileNameBytes(const QString& name);
