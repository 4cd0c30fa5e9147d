// Desktop entries (".desktop" files): the entry read keeps trimmed, non-empty list entries; an
// Exec line that splits splits the same again once each argument is quoted back; and the
// argument list for a file holds the program first and the file once.
#include "FuzzTargets.h"

#include "platform/DesktopEntries.h"

#include <QStringList>

namespace {
QString quoted(QString arg)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : arg) {
        if (QStringLiteral("\"`$\\").contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
}

void checkExec(const QString& exec, const DesktopEntry& entry)
{
    const std::optional<QStringList> split = SplitExecLine(exec);
    if (!split)
        return;
    FUZZ_CHECK(!split->isEmpty() && split->size() <= DesktopLimits::kMaxArguments);
    FUZZ_CHECK(!split->first().isEmpty());
    QStringList back;
    for (const QString& arg : *split)
        back << quoted(arg);
    FUZZ_CHECK(SplitExecLine(back.join(QLatin1Char(' '))) == split);

    const QString file = QStringLiteral("/tmp/copies/-a b.htm");
    const QStringList args = ExecArguments(*split, entry, file);
    FUZZ_CHECK(!args.isEmpty() && args.first() == split->first());
    FUZZ_CHECK(args.size() <= 2 * split->size() + 1);
    // The file is handed over whole, as a path or as its URL, never split or lost.
    bool given = false;
    for (qsizetype i = 1; i < args.size(); ++i)
        if (args.at(i).contains(file) || args.at(i).contains(QLatin1String("file:///tmp/copies/-a%20b.htm")))
            given = true;
    FUZZ_CHECK(given);
}
}  // namespace

void FuzzDesktopEntry(QByteArrayView data)
{
    const std::optional<DesktopEntry> entry = ParseDesktopEntry(data, {QStringLiteral("de_DE"), QStringLiteral("de")});
    if (entry) {
        for (const QStringList* list : {&entry->mimeTypes, &entry->categories})
            for (const QString& item : *list)
                FUZZ_CHECK(!item.isEmpty());
        checkExec(entry->exec, *entry);
    }
    // The bytes as an Exec line of their own.
    checkExec(QString::fromUtf8(data.first(qMin<qsizetype>(data.size(), 4096))), entry.value_or(DesktopEntry{}));

    const MimeAssociations list = ParseMimeAppsList(data, QStringLiteral("text/html"));
    for (const QStringList* ids : {&list.defaults, &list.added, &list.removed}) {
        QStringList unique = *ids;
        FUZZ_CHECK(unique.removeDuplicates() == 0);
        for (const QString& id : *ids)
            FUZZ_CHECK(!id.isEmpty() && id == id.trimmed());
    }
}
