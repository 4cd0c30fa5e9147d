// ".zgp" group files: only the first section's lines become links, none holds a line break, and
// an imported group reads back from "groups.dat" as it was imported.
#include "FuzzTargets.h"

#include "finding/GroupsFile.h"

void FuzzGroupFile(QByteArrayView data)
{
    const GroupFileRead read = ParseGroupFile(data);
    FUZZ_CHECK(read.damaged >= 0);
    FUZZ_CHECK(read.hasSection || read.links.isEmpty());
    for (const GroupLink& link : read.links)
        for (const QString& text : {link.name, link.link})
            FUZZ_CHECK(!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')) && !text.contains(QChar(0)));

    GroupsDocument document;
    const QString name = document.freeName(GroupNameOfFile(QStringLiteral("/tmp/Imported.zgp")));
    document.writeGroup(name, read.links);
    const GroupsDocument reread = GroupsDocument::parse(document.serialize());
    FUZZ_CHECK(reread.links(name) == read.links);
}
