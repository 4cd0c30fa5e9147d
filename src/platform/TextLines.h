// The lines of a text file as the program's readers take them: a line ends at CR LF, LF or a
// lone CR (files from every system), and a last line without its end counts too. One pass over
// the text.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <type_traits>

// Calls `take(line)` for every line, without its end, in order; stops early when `take`
// returns false (a `take` that returns nothing sees every line). An empty text has no lines; a text ending in a line end has no empty last line.
template <typename Take>
void ForEachLine(QByteArrayView text, Take&& take)
{
    const char* data = text.data();
    const qsizetype size = text.size();
    qsizetype start = 0;
    qsizetype at = 0;
    while (at < size) {
        const char c = data[at];
        if (c != '\r' && c != '\n') {
            ++at;
            continue;
        }
        if constexpr (std::is_void_v<std::invoke_result_t<Take&, QByteArrayView>>) {
            take(QByteArrayView(data + start, at - start));
        } else if (!take(QByteArrayView(data + start, at - start))) {
            return;
        }
        at += (c == '\r' && at + 1 < size && data[at + 1] == '\n') ? 2 : 1;
        start = at;
    }
    if (start < size)
        take(QByteArrayView(data + start, size - start));
}

#include <QDir>
#include <QString>

// The first words of the message about a file that could not be read.
inline QString UnreadableFileText(const QString& path, const QString& reason)
{
    return QStringLiteral("\"%1\" could not be read: %2.").arg(QDir::toNativeSeparators(path), reason);
}
