// "groups.dat": what is read is written back and read again the same, every group and key kept,
// and the changes the program makes keep the links numbered without gaps.
#include "FuzzTargets.h"

#include "finding/GroupsFile.h"

void FuzzGroupsFile(QByteArrayView data)
{
    int damaged = 0;
    GroupsDocument document = GroupsDocument::parse(data, &damaged);
    FUZZ_CHECK(damaged >= 0);
    const QByteArray written = document.serialize();
    int again = -1;
    const GroupsDocument reread = GroupsDocument::parse(written, &again);
    FUZZ_CHECK(again == 0);
    FUZZ_CHECK(reread.groups() == document.groups());
    FUZZ_CHECK(reread.serialize() == written);
    const QStringList groups = document.groups();
    for (const QString& group : groups) {
        FUZZ_CHECK(document.hasGroup(group));
        FUZZ_CHECK(reread.entries(group) == document.entries(group));
    }
    if (groups.isEmpty())
        return;

    // A link added goes right after the links the menus show (links beyond a gap may follow
    // it, the gap being filled); a rename keeps them all.
    const QString first = groups.first();
    const QList<GroupLink> links = document.links(first);
    FUZZ_CHECK(document.addLink(first, QStringLiteral("t"), QStringLiteral("http://a/")) == links.size() + 1);
    QList<GroupLink> expected = links;
    expected.append({QStringLiteral("t"), QStringLiteral("http://a/")});
    const QList<GroupLink> after = document.links(first);
    FUZZ_CHECK(after.size() >= expected.size() && after.first(expected.size()) == expected);
    const QString renamed = document.freeName(CleanGroupName(first + QStringLiteral(" renamed")));
    FUZZ_CHECK(document.renameGroup(first, renamed));
    FUZZ_CHECK(document.groups().last() == renamed);
    FUZZ_CHECK(document.links(renamed) == after);
    FUZZ_CHECK(document.groupCount() == groups.size());
}
