// The page groups as files hold them. "groups.dat" has one INI section per group, named by the
// group, with link n (n = 1, 2, 3 ... without gaps) as the keys "NAME"n (its display name) and
// "LINK"n (its address). Section and key names compare without regard to case; new sections and
// keys go at the end. A group file (".zgp", import only) lists the links of one group in its
// first section, each key a title and its value the address.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

struct GroupLink {
    QString name;
    QString link;
    bool operator==(const GroupLink&) const = default;
};

// The text of "groups.dat" in memory, section by section and key by key in file order. Every
// key is kept, the program's own and any other, so that writing the file back loses nothing.
class GroupsDocument {
public:
    // Lines that could not be taken when parsing: a line outside any section, a line in a
    // section that is no key, a key seen twice in a section, NUL bytes, a line longer than any
    // address. They are left out; the rest is read.
    static GroupsDocument parse(QByteArrayView bytes, int* damaged = nullptr);
    // CR LF lines, UTF-8, an empty line after each section.
    QByteArray serialize() const;

    // The groups in file order.
    QStringList groups() const;
    int groupCount() const { return int(m_sections.size()); }
    bool hasGroup(const QString& name) const { return find(name) != nullptr; }
    // The spelling the file has for the group, or a null string.
    QString spelling(const QString& name) const;

    // A null string when the key is missing.
    QString value(const QString& group, const QString& key) const;
    bool hasKey(const QString& group, const QString& key) const { return !value(group, key).isNull(); }
    // Creates the group at the end when missing and the key at its end when missing. Line
    // breaks in the value become spaces: one key is one line.
    void setValue(const QString& group, const QString& key, const QString& value);
    void removeKey(const QString& group, const QString& key);
    void removeGroup(const QString& name);
    // Every key of the group with its value, in file order.
    QList<std::pair<QString, QString>> entries(const QString& group) const;

    // The links the menus show: "LINK"n from 1 until the first missing one, named by "NAME"n.
    QList<GroupLink> links(const QString& group) const;
    // The links the organizer lists: "NAME"n from 1 until the first missing one.
    QList<GroupLink> listedLinks(const QString& group) const;
    // Appends a link as number n, the smallest without a "LINK"n; the name is the address when
    // empty. Nothing when the group does not exist. Returns n, or 0.
    int addLink(const QString& group, const QString& name, const QString& link);
    // Replaces the group (made at the end when new) by these links, numbered from 1.
    void writeGroup(const QString& group, const QList<GroupLink>& links);
    // Moves every key of `from`, in order, into a new section `to` at the end of the file, and
    // drops `from`; a change of letter case alone is the same plain rename. False, with nothing
    // changed, when `to` is another group's name, is empty, or `from` does not exist.
    bool renameGroup(const QString& from, const QString& to);
    // Moves the group `step` places towards the end (negative: the start); false when it cannot.
    bool moveGroup(const QString& name, int step);
    // Swaps listed links a and b (1-based), names and addresses; false when one is not listed.
    bool swapLinks(const QString& group, int a, int b);
    // Sets listed link `number` (1-based): its name (the address when empty) and its address.
    bool setLink(const QString& group, int number, const GroupLink& link);
    // Removes link `number` of the listed links (1-based) and moves the later ones down one.
    void removeListedLink(const QString& group, int number);
    // The smallest "<base> n" (n >= 1) that is no group.
    QString freeNumberedName(const QString& base) const;
    // `name` when it is no group; else the first free "name (1)", "name (2)" ...
    QString freeName(const QString& name) const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    // A section finds its keys by a look through them while it is small (most groups hold a
    // few links), and by a hash of the case-folded keys once it is large.
    struct Section {
        QString name;
        std::vector<Entry> entries;
        mutable QHash<QString, qsizetype> index;
        qsizetype indexOf(const QString& key) const;
        const Entry* find(const QString& key) const;
        void append(Entry entry);
        void erase(qsizetype at);
    };
    Section* find(const QString& name);
    const Section* find(const QString& name) const;
    Section& add(const QString& name);
    void reindex();

    std::vector<Section> m_sections;
    QHash<QString, qsizetype> m_index;  // case-folded name -> place in m_sections
};

// A group name as the file can hold it: control characters become spaces, spaces around it go.
QString CleanGroupName(const QString& name);

// What a group file held.
struct GroupFileRead {
    bool hasSection = false;
    QList<GroupLink> links;
    // Lines of the first section, or before it, that could not be taken.
    int damaged = 0;
};
// The links of a group file's first section in file order. A key equal to "blank" + its
// position (1-based, the key compared lower-cased) is a link without a title: its name is the
// address. A key seen twice is two links: titles may repeat.
GroupFileRead ParseGroupFile(QByteArrayView bytes);
// The group name for an imported file: its name without the folder and without a ".zgp" ending
// (compared lower-cased), made fit for the file.
QString GroupNameOfFile(const QString& path);
