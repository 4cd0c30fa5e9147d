/*
 * Finds the desktop entries for a MIME type and builds the arguments that open a file with one of
 * them. ApplicationsForMimeType gathers the entries of the applications folders by id, merges the
 * mimeapps.list files into defaults, additions and removals, and ranks the entries by them. Both
 * parsers rest on forEachEntryOfGroup, which hands out values with their escapes, because a list
 * must be split before these are undone. For a launch, exec goes through SplitExecLine first and
 * ExecArguments second, so that spaces in a file path cannot split an argument.
 */
#include "platform/DesktopEntries.h"

#include "platform/SafeFile.h"
#include "platform/TextLines.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUrl>

namespace {

// The escapes of a string value: \s \n \t \r \\; any other backslash stays as it is.
QString unescapeValue(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(i + 1);
        switch (next.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case '\\': out += QLatin1Char('\\'); break;
        default:
            out += c;
            out += next;
            break;
        }
        // A pair is used up whole: two backslashes and an n give a backslash and an n, not a line
        // break.
        ++i;
    }
    return out;
}

// A list value: entries end at ";" (an escaped "\;" belongs to the entry); an entry is
// trimmed once unescaped (an escaped space or tab at its edge is no part of a type or an id),
// and empty entries go.
QStringList listValue(QStringView value)
{
    QStringList out;
    QString current;
    const auto end = [&] {
        const QString item = unescapeValue(current).trimmed();
        if (!item.isEmpty())
            out << item;
        current.clear();
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // Taking both characters at once keeps a doubled backslash from escaping the ";" behind
        // it: a\;b;c gives "a;b" and "c", while a\\;b gives "a\" and "b".
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            // "\;" is a ";" of the entry; any other escape pair is the string escapes' to read.
            if (value.at(i + 1) != QLatin1Char(';'))
                current += c;
            current += value.at(++i);
        } else if (c == QLatin1Char(';')) {
            end();
        } else {
            current += c;
        }
    }
    // The last entry may lack its ";". If it had one, current is empty and nothing is added.
    end();
    return out;
}

// Calls take(key, value) for each entry of the group named `group`, in order.
template <typename Take>
void forEachEntryOfGroup(QByteArrayView text, QByteArrayView group, Take&& take)
{
    // With the byte order mark in place the first line would not start with "[", and its group
    // would be missed.
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    bool inGroup = false;
    ForEachLine(text, [&](QByteArrayView raw) {
        const QByteArrayView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            return;
        if (line.startsWith('[')) {
            // The size is compared first, so sliced stays inside the line. Each header sets the
            // flag anew, so a group that appears twice is read both times.
            inGroup = line.size() == group.size() + 2 && line.endsWith(']') && line.sliced(1, group.size()) == group;
            return;
        }
        if (!inGroup)
            return;
        // The first "=" divides, so Exec=env A=1 app keeps A=1 in its value. A line without "=" or
        // with nothing before it is skipped.
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            return;
        // Trimmed while still escaped, so a leading \s survives as a space in a plain string
        // value.
        take(QString::fromUtf8(line.first(eq).trimmed()), QString::fromUtf8(line.sliced(eq + 1).trimmed()));
    });
}

// An exact match: "True", "1" and the empty string of a missing key count as false.
bool isTrue(const QString& value)
{
    return value == QLatin1String("true");
}

FileReadResult readBounded(const QString& path)
{
    return ReadRegularFile(path, DesktopLimits::kMaxFileBytes);
}

}  // namespace

// Looks for the group first, so that a text without it gives nothing, while an empty group gives
// an entry with empty fields. id and path are left for collectEntries to fill in.
std::optional<DesktopEntry> ParseDesktopEntry(QByteArrayView text, const QStringList& localeNames)
{
    bool found = false;
    QHash<QString, QString> values;
    QByteArrayView body = text.startsWith("\xEF\xBB\xBF") ? text.sliced(3) : text;
    ForEachLine(body, [&](QByteArrayView raw) {
        const QByteArrayView line = raw.trimmed();
        if (line == "[Desktop Entry]") {
            found = true;
            return false;
        }
        return true;
    });
    if (!found)
        return std::nullopt;
    forEachEntryOfGroup(text, "Desktop Entry", [&](const QString& key, const QString& value) {
        // The first of a repeated key counts.
        if (!values.contains(key))
            values.insert(key, value);
    });
    DesktopEntry entry;
    entry.type = unescapeValue(values.value(QStringLiteral("Type")));
    entry.name = unescapeValue(values.value(QStringLiteral("Name")));
    // With the names de_DE and de, Name[de] is used when Name[de_DE] is missing or empty. If none
    // fits, the plain Name set above stays.
    for (const QString& locale : localeNames) {
        const auto it = values.constFind(QStringLiteral("Name[%1]").arg(locale));
        if (it != values.constEnd() && !it->isEmpty()) {
            entry.name = unescapeValue(*it);
            break;
        }
    }
    entry.icon = unescapeValue(values.value(QStringLiteral("Icon")));
    entry.exec = unescapeValue(values.value(QStringLiteral("Exec")));
    entry.tryExec = unescapeValue(values.value(QStringLiteral("TryExec")));
    entry.mimeTypes = listValue(values.value(QStringLiteral("MimeType")));
    entry.categories = listValue(values.value(QStringLiteral("Categories")));
    entry.hidden = isTrue(values.value(QStringLiteral("Hidden")));
    entry.noDisplay = isTrue(values.value(QStringLiteral("NoDisplay")));
    return entry;
}

// Expects exec with its string escapes undone, as ParseDesktopEntry leaves it. inArgument tells
// that an argument has begun even if it has no characters yet, so "" gives an empty argument.
// Quotes do not divide: a"b c"d is the one argument "ab cd". Outside quotes a backslash is an
// ordinary character.
std::optional<QStringList> SplitExecLine(const QString& exec)
{
    QStringList args;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size()
                       && QStringLiteral("\"`$\\").contains(exec.at(i + 1))) {
                current += exec.at(++i);
            } else {
                current += c;
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inArgument) {
                args << current;
                current.clear();
                inArgument = false;
                // Gives up early on a long line; the check after the loop also counts the last
                // argument. The limit includes the program.
                if (args.size() > DesktopLimits::kMaxArguments)
                    return std::nullopt;
            }
            continue;
        }
        inArgument = true;
        if (c == QLatin1Char('"'))
            quoted = true;
        else
            current += c;
    }
    if (quoted)
        return std::nullopt;
    if (inArgument)
        args << current;
    if (args.isEmpty() || args.first().isEmpty() || args.size() > DesktopLimits::kMaxArguments)
        return std::nullopt;
    return args;
}

QStringList ExecArguments(const QStringList& split, const DesktopEntry& entry, const QString& filePath)
{
    if (split.isEmpty())
        return {};
    // The path is absolute: it can never be taken for an option.
    const QString path = filePath.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + filePath : filePath;
    const QString url = QString::fromLatin1(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded());
    bool fileGiven = false;
    // The program is passed on as it stands, with no codes expanded.
    QStringList out{split.first()};
    for (qsizetype n = 1; n < split.size(); ++n) {
        const QString& arg = split.at(n);
        // Codes that stand alone as an argument.
        if (arg == QLatin1String("%f") || arg == QLatin1String("%F")) {
            out << path;
            fileGiven = true;
            continue;
        }
        if (arg == QLatin1String("%u") || arg == QLatin1String("%U")) {
            out << url;
            fileGiven = true;
            continue;
        }
        // Alone, %i becomes two arguments, or none without an icon. Inside a longer argument only
        // the icon itself is put in.
        if (arg == QLatin1String("%i")) {
            if (!entry.icon.isEmpty())
                out << QStringLiteral("--icon") << entry.icon;
            continue;
        }
        // Only arg is scanned, not the text put in, so a "%" in the path or the name stays as it
        // is.
        QString expanded;
        bool dropped = false;
        for (qsizetype i = 0; i < arg.size(); ++i) {
            const QChar c = arg.at(i);
            if (c != QLatin1Char('%') || i + 1 == arg.size()) {
                expanded += c;
                continue;
            }
            const QChar code = arg.at(++i);
            switch (code.unicode()) {
            case '%': expanded += QLatin1Char('%'); break;
            case 'f': case 'F': expanded += path; fileGiven = true; break;
            case 'u': case 'U': expanded += url; fileGiven = true; break;
            case 'c': expanded += entry.name; break;
            case 'k': expanded += entry.path; break;
            case 'i': expanded += entry.icon; break;
            default:
                // The deprecated codes (%d %D %n %N %v %m) and unknown ones expand to nothing.
                dropped = true;
                break;
            }
        }
        // An argument made only of dropped codes goes, but one that was written as "" stays, since
        // nothing was dropped from it. --x=%m leaves --x=.
        if (expanded.isEmpty() && dropped)
            continue;
        out << expanded;
    }
    if (!fileGiven)
        out << path;
    return out;
}

MimeAssociations ParseMimeAppsList(QByteArrayView text, const QString& mimeType)
{
    MimeAssociations result;
    const auto collect = [&](QByteArrayView group, QStringList& into) {
        forEachEntryOfGroup(text, group, [&](const QString& key, const QString& value) {
            if (key != mimeType)
                return;
            // Repeated lines for the type add up here, unlike repeated keys in a desktop entry. An
            // id listed twice keeps its first place.
            for (const QString& id : listValue(value))
                if (!into.contains(id))
                    into << id;
        });
    };
    collect("Default Applications", result.defaults);
    collect("Added Associations", result.added);
    collect("Removed Associations", result.removed);
    return result;
}

namespace {

// The applications folders in their order of precedence.
QStringList applicationFolders(const XdgFolders& folders)
{
    QStringList out{folders.dataHome + QStringLiteral("/applications")};
    for (const QString& dir : folders.dataDirs)
        out << dir + QStringLiteral("/applications");
    return out;
}

// Every desktop entry of the folders by id; an id found in an earlier folder hides the later
// ones. `order` keeps the ids in the order they were found.
void collectEntries(const XdgFolders& folders, const QStringList& localeNames, QHash<QString, DesktopEntry>& byId,
                    QStringList& order)
{
    for (const QString& root : applicationFolders(folders)) {
        const QString prefix = QDir::cleanPath(root) + QLatin1Char('/');
        QStringList found;
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
        while (it.hasNext() && found.size() < DesktopLimits::kMaxEntriesPerFolder)
            found << it.next();
        // The iterator promises no order, so sorting makes the result repeatable. It also settles
        // ties: a-b.desktop and a/b.desktop share an id, and the first sorts ahead and keeps it.
        found.sort();
        for (const QString& path : found) {
            // Below /usr/share/applications, kde/foo.desktop gets the id kde-foo.desktop.
            QString id = QDir::cleanPath(path).mid(prefix.size());
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (byId.contains(id))
                continue;
            const FileReadResult file = readBounded(path);
            // A file that cannot be read or parsed does not claim its id, so a later folder can
            // still supply it.
            if (!file.ok())
                continue;
            std::optional<DesktopEntry> entry = ParseDesktopEntry(file.bytes, localeNames);
            if (!entry)
                continue;
            entry->id = id;
            entry->path = path;
            // Hidden entries are stored too: they must hold the id so that a later folder's entry
            // does not come back in their place.
            byId.insert(id, *entry);
            order << id;
        }
    }
}

}  // namespace

QList<DesktopEntry> ApplicationsForMimeType(const XdgFolders& folders, const QString& mimeType,
                                            const QStringList& localeNames)
{
    QHash<QString, DesktopEntry> byId;
    QStringList order;
    collectEntries(folders, localeNames, byId, order);

    QStringList defaults;
    QStringList added;
    QSet<QString> removed;
    // The merging counts on the files coming from the most important to the least.
    for (const QString& path : folders.mimeAppsFiles()) {
        const FileReadResult file = readBounded(path);
        if (!file.ok())
            continue;
        const MimeAssociations list = ParseMimeAppsList(file.bytes, mimeType);
        for (const QString& id : list.defaults)
            if (!defaults.contains(id))
                defaults << id;
        // A removal hides what files of lower precedence and the entries themselves say, not
        // what a more important file added.
        for (const QString& id : list.added)
            if (!removed.contains(id) && !added.contains(id))
                added << id;
        // Entered after this file's additions, so it acts on the files that follow. If the first
        // file removes x, an addition of x in the second is ignored; the other way round, x stays
        // added.
        for (const QString& id : list.removed)
            removed.insert(id);
    }

    QList<DesktopEntry> out;
    QSet<QString> taken;
    // Passes over ids that no folder holds, hidden entries and ids already placed, so an entry
    // that is both a default and added comes once, at the earlier place.
    const auto take = [&](const QString& id) {
        const auto it = byId.constFind(id);
        if (it == byId.constEnd() || it->hidden || taken.contains(id))
            return;
        taken.insert(id);
        out << *it;
    };
    // Defaults are not checked against removed, so a default stays even where a list removes it.
    for (const QString& id : defaults)
        take(id);
    for (const QString& id : added)
        take(id);
    for (const QString& id : order)
        if (!removed.contains(id) && byId.value(id).mimeTypes.contains(mimeType))
            take(id);
    return out;
}
