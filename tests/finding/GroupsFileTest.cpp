// The group files as text: "groups.dat" read and written back, its changes, and the group files
// that are imported.
#include "finding/GroupsFile.h"

#include <gtest/gtest.h>

#include "support/QtPrinters.h"

namespace {
QList<GroupLink> L(std::initializer_list<GroupLink> links) { return QList<GroupLink>(links); }
}  // namespace

TEST(GroupsFile, GroupsReadBackAsTheyWereWritten)
{
    struct Case {
        QString group;
        QList<GroupLink> links;
    };
    const Case cases[] = {
        {"Plain", L({{"Home", "http://a.example/"}, {"Second", "http://b.example/x?y=1&z=2"}})},
        {"a=b", L({{"x=y", "http://c.example/?q=a=b"}})},
        {"[open", L({{"[title]", "http://d.example/"}})},
        {"close]", L({{"]", "http://e.example/"}})},
        {"[both]", L({{"[x]", "http://f.example/[1]"}})},
        {";not a comment", L({{";semi", "http://g.example/;p"}})},
        {"Grüße 日本 \u00e9", L({{"Ünïcødé ‑ タイトル", "http://h.example/ü"}})},
        {"Empty titles", L({{"", "http://i.example/"}, {"", ""}})},
        {"Spaces inside", L({{"  lead and trail  ", " http://j.example/ "}})},
    };
    GroupsDocument written;
    for (const Case& c : cases)
        written.writeGroup(c.group, c.links);
    const QByteArray bytes = written.serialize();

    int damaged = -1;
    const GroupsDocument read = GroupsDocument::parse(bytes, &damaged);
    EXPECT_EQ(damaged, 0);
    QStringList names;
    for (const Case& c : cases)
        names << c.group;
    EXPECT_EQ(read.groups(), names);
    for (const Case& c : cases)
        EXPECT_EQ(read.links(c.group), c.links) << c.group.toStdString();
    EXPECT_EQ(read.serialize(), bytes);
}

TEST(GroupsFile, NamesAndKeysMatchWithoutRegardToCaseAndNewOnesGoAtTheEnd)
{
    const QByteArray text = "\xEF\xBB\xBF[Work]\r\nname1=One\r\nLink1=http://one/\rNAME2=Two\nlink2=http://two/\r\n"
                            "[Play]\r\nNAME1=P\r\nLINK1=http://p/\r\n";
    GroupsDocument doc = GroupsDocument::parse(text);
    EXPECT_EQ(doc.groups(), (QStringList{"Work", "Play"}));
    EXPECT_TRUE(doc.hasGroup("WORK"));
    EXPECT_EQ(doc.spelling("work"), "Work");
    EXPECT_EQ(doc.links("wOrK"), L({{"One", "http://one/"}, {"Two", "http://two/"}}));

    // The key keeps its place and spelling; new keys and groups are appended.
    doc.setValue("WORK", "LINK1", "http://changed/");
    doc.setValue("work", "Extra", "kept");
    doc.setValue("New", "LINK1", "line\r\nbreak");
    EXPECT_EQ(doc.serialize(), QByteArray("[Work]\r\nname1=One\r\nLink1=http://changed/\r\nNAME2=Two\r\nlink2=http://two/\r\n"
                                          "Extra=kept\r\n\r\n[Play]\r\nNAME1=P\r\nLINK1=http://p/\r\n\r\n"
                                          "[New]\r\nLINK1=line  break\r\n\r\n"));
}

TEST(GroupsFile, DamagedLinesAreCountedAndTheRestIsKept)
{
    const QByteArray text = QByteArray("stray=before any section\r\n"
                                       "[G]\r\n"
                                       "NAME1=A\r\n"
                                       "LINK1=http://a/\r\n"
                                       "no equals sign here\r\n"
                                       "=empty key\r\n"
                                       "link1=http://duplicate/\r\n")
                            + QByteArray("NAME2=B") + '\0' + QByteArray("hidden\r\n")
                            + "LINK2=http://b/\r\n"
                            + "NAME3=C\r\n[g]\r\nLINK3=http://c/\r\n";
    int damaged = 0;
    const GroupsDocument doc = GroupsDocument::parse(text, &damaged);
    EXPECT_EQ(damaged, 5);
    EXPECT_EQ(doc.groups(), QStringList{"G"});
    // A section seen twice is one group; the NUL line lost NAME2, so the menus name it by nothing.
    EXPECT_EQ(doc.links("G"), L({{"A", "http://a/"}, {"", "http://b/"}, {"C", "http://c/"}}));
}

TEST(GroupsFile, MenusReadLinksUpToTheFirstMissingLinkAndTheOrganizerUpToTheFirstMissingName)
{
    const GroupsDocument doc = GroupsDocument::parse("[G]\nNAME1=A\nLINK1=a\nNAME2=B\nLINK3=c\nNAME3=C\nLINK2=b\n"
                                                     "NAME5=E\nLINK5=e\n");
    EXPECT_EQ(doc.links("G"), L({{"A", "a"}, {"B", "b"}, {"C", "c"}}));
    const GroupsDocument gap = GroupsDocument::parse("[G]\nNAME1=A\nLINK1=a\nLINK2=b\nNAME3=C\nLINK3=c\n");
    EXPECT_EQ(gap.links("G").size(), 3);
    EXPECT_EQ(gap.listedLinks("G"), L({{"A", "a"}}));
}

TEST(GroupsFile, RenamesKeepEveryLink)
{
    struct Case {
        const char* what;
        QString from;
        QString to;
        bool renamed;
        QStringList groups;
    };
    const Case cases[] = {
        {"to a new name, moved to the end", "Work", "Job", true, {"Play", "Other", "Job"}},
        {"to the same name in other letter case", "Work", "WORK", true, {"Play", "Other", "WORK"}},
        {"to another group's name", "Work", "play", false, {"Work", "Play", "Other"}},
        {"to an empty name", "Work", "  ", false, {"Work", "Play", "Other"}},
        {"to the same name", "Work", "Work", true, {"Work", "Play", "Other"}},
        {"of a group that is not there", "Gone", "New", false, {"Work", "Play", "Other"}},
    };
    const QByteArray text = "[Work]\r\nNAME1=W1\r\nLINK1=http://w1/\r\nNAME2=W2\r\nLINK2=http://w2/\r\nOwn=kept\r\n\r\n"
                            "[Play]\r\nNAME1=P1\r\nLINK1=http://p1/\r\n\r\n[Other]\r\nNAME1=O\r\nLINK1=http://o/\r\n\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GroupsDocument doc = GroupsDocument::parse(text);
        EXPECT_EQ(doc.renameGroup(c.from, c.to), c.renamed);
        EXPECT_EQ(doc.groups(), c.groups);
        const QString work = c.renamed && c.from == "Work" ? c.to.trimmed() : QStringLiteral("Work");
        EXPECT_EQ(doc.links(work), L({{"W1", "http://w1/"}, {"W2", "http://w2/"}}));
        EXPECT_EQ(doc.value(work, "own"), "kept");
        EXPECT_EQ(doc.links("Play"), L({{"P1", "http://p1/"}}));
    }
}

TEST(GroupsFile, LinksAreAddedRemovedAndMovedWithoutGaps)
{
    GroupsDocument doc = GroupsDocument::parse("[G]\nNAME1=A\nLINK1=a\nNAME2=B\nLINK2=b\nNAME3=C\nLINK3=c\n");
    EXPECT_EQ(doc.addLink("g", "", "d"), 4);
    EXPECT_EQ(doc.addLink("g", "D", "d"), 5);
    EXPECT_EQ(doc.addLink("missing", "X", "x"), 0);
    EXPECT_FALSE(doc.hasGroup("missing"));
    doc.removeListedLink("G", 2);
    EXPECT_EQ(doc.links("G"), L({{"A", "a"}, {"C", "c"}, {"d", "d"}, {"D", "d"}}));
    doc.removeListedLink("G", 4);
    EXPECT_EQ(doc.links("G"), L({{"A", "a"}, {"C", "c"}, {"d", "d"}}));
    EXPECT_FALSE(doc.hasKey("G", "NAME4"));
    EXPECT_FALSE(doc.hasKey("G", "LINK5"));
    EXPECT_TRUE(doc.swapLinks("G", 1, 3));
    EXPECT_FALSE(doc.swapLinks("G", 3, 4));
    EXPECT_EQ(doc.links("G"), L({{"d", "d"}, {"C", "c"}, {"A", "a"}}));
    doc.writeGroup("H", {});
    EXPECT_TRUE(doc.moveGroup("H", -1));
    EXPECT_FALSE(doc.moveGroup("H", -1));
    EXPECT_EQ(doc.groups(), (QStringList{"H", "G"}));
}

TEST(GroupsFile, FreeNamesCountUpFromOne)
{
    const GroupsDocument doc = GroupsDocument::parse("[Group 1]\n[group 2]\n[Work]\n[work (1)]\n");
    EXPECT_EQ(doc.freeNumberedName("Group"), "Group 3");
    EXPECT_EQ(doc.freeName("Work"), "Work (2)");
    EXPECT_EQ(doc.freeName("Play"), "Play");
}

TEST(GroupFile, LinksOfTheFirstSectionInFileOrder)
{
    struct Case {
        const char* what;
        QByteArray text;
        bool hasSection;
        QList<GroupLink> links;
        int damaged;
    };
    const Case cases[] = {
        {"titles and untitled links",
         "[Any name]\r\nHome=http://a/\r\nblank2=http://b/\r\nBLANK3=http://c/\r\n[Second]\r\nOther=http://x/\r\n", true,
         L({{"Home", "http://a/"}, {"http://b/", "http://b/"}, {"http://c/", "http://c/"}}), 0},
        {"blank2 in first place keeps itself as the name", "[G]\nblank2=http://b/\nblank1=http://a/\n", true,
         L({{"blank2", "http://b/"}, {"blank1", "http://a/"}}), 0},
        {"a key seen twice is two links", "[G]\nSame=http://1/\nsame=http://2/\n", true,
         L({{"Same", "http://1/"}, {"same", "http://2/"}}), 0},
        {"no section", "Home=http://a/\njust text\n", false, {}, 2},
        {"a section without keys", "[G]\r\n\r\n", true, {}, 0},
        {"binary garbage around a link",
         QByteArray("[G]\n\x01\x02\xff\xfe\n") + QByteArray(2, '\0') + "=" + '\0' + "\nOk=http://ok/\n\x80=\x9f\n", true,
         L({{"Ok", "http://ok/"}, {"\u20ac", "\u0178"}}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GroupFileRead read = ParseGroupFile(c.text);
        EXPECT_EQ(read.hasSection, c.hasSection);
        EXPECT_EQ(read.links, c.links);
        EXPECT_EQ(read.damaged, c.damaged);
    }
}

TEST(GroupFile, AnOverlongValueIsLeftOutAndTheOtherLinksKept)
{
    const QByteArray text = "[G]\r\nFirst=http://a/\r\nHuge=http://" + QByteArray(10 * 1024 * 1024, 'x')
                            + "\r\nLast=http://z/\r\n";
    const GroupFileRead read = ParseGroupFile(text);
    EXPECT_EQ(read.links, L({{"First", "http://a/"}, {"Last", "http://z/"}}));
    EXPECT_EQ(read.damaged, 1);
}

TEST(GroupFile, TheGroupIsNamedAfterTheFile)
{
    const std::pair<QString, QString> cases[] = {
        {"/home/u/Work.zgp", "Work"},     {"/home/u/Work.ZGP", "Work"},   {"x.zgp.zgp", "x.zgp"},
        {"/tmp/News", "News"},            {"/tmp/a\nb.zgp", "a b"},      {"/tmp/.zgp", ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(GroupNameOfFile(path), name) << path.toStdString();
}
