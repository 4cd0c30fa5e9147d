#include "platform/FileNames.h"

#include <QFile>
#include <QTextBoundaryFinder>

int FileNameBytes(const QString& name)
{
    return int(QFile::encodeName(name).size());
}

QString FitFileName(const QString& stem, const QString& tail, int maxBytes)
{
    const int tailBytes = FileNameBytes(tail);
    if (tailBytes > maxBytes)
        return FitFileName(stem + tail, QString(), maxBytes);
    const int room = maxBytes - tailBytes;
    if (FileNameBytes(stem) <= room)
        return stem + tail;
    // One pass over the user-perceived characters, adding up their bytes until the room is full.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, stem);
    qsizetype kept = 0;
    int used = 0;
    for (qsizetype next = characters.toNextBoundary(); next > 0; next = characters.toNextBoundary()) {
        const int bytes = FileNameBytes(stem.mid(kept, next - kept));
        if (used + bytes > room)
            break;
        used += bytes;
        kept = next;
    }
    return stem.left(kept) + tail;
}
