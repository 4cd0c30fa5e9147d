#include "app/HomePages.h"

#include "platform/TextLines.h"

QStringList ParseHomePages(QByteArrayView bytes)
{
    QStringList lines;
    ForEachLine(bytes, [&lines](QByteArrayView raw) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.isEmpty())
            lines << line;
        return true;
    });
    return lines;
}
