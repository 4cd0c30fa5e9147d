// "keywords.dat": the searched keywords, one a line, in the order they were first searched.
// Lines end in CR LF when written; CR LF, LF and a lone CR are read. A file from an older system
// in its code page is read in that code page, and a damaged line is skipped, never the file.
#pragma once

#include "platform/SafeFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace KeywordLimits {
// Longer than any keyword the program ever recorded, in any encoding: a longer line is damage.
inline constexpr qsizetype kMaxLineBytes = 256 * 1024;
// The largest "keywords.dat" read; a larger one is left as it is.
inline constexpr qint64 kMaxFileBytes = kMaxDataFileBytes;
}  // namespace KeywordLimits

struct KeywordsRead {
    FileStatus status = FileStatus::Missing;
    QString error;         // the reason, when it could not be read
    QStringList keywords;  // in the file's order
    int damaged = 0;       // lines with NUL bytes or too long, left out
    QByteArray bytes;      // the file as read, when it had damaged lines
    // A file that could not be read is kept as it is: writing the list over it would lose it.
    bool readable() const { return status == FileStatus::Ok || status == FileStatus::Missing; }
};

// The keywords of a file's text. Each line is UTF-8, or in `legacyCodePage` (an encoding name)
// when it is not valid UTF-8, or Windows-1252 when it is not valid there either; empty lines
// hold no keyword. A line is damaged when it holds a NUL byte or is over kMaxLineBytes, or a
// third of that in the older code page (as UTF-8 it would be over the bound).
KeywordsRead ParseKeywords(QByteArrayView bytes, const char* legacyCodePage);
KeywordsRead ReadKeywords(const QString& path, const char* legacyCodePage);
// The file's text: each keyword in UTF-8 ended by CR LF; a line break or NUL inside a keyword
// becomes a space, so that one keyword stays one line.
QByteArray SerializeKeywords(const QStringList& keywords);

// The keyword as keywords are compared: only the letters A to Z lower-cased.
QString FoldedKeyword(const QString& keyword);
// Appends the keyword unless the list holds it already (compared folded) or it is empty; true
// when it was appended. One pass over the list.
bool AppendKeyword(QStringList& keywords, const QString& keyword);

// The ANSI code page a file of keywords was written in on the older system, by the index of the
// search encoding in use (the Japanese and Korean rows read their Windows code pages).
const char* KeywordFileCodePage(int searchEncoding);
