/*
 * Reads and edits the [Default Applications] entries of "mimeapps.list" files, and keeps a record
 * of the handlers that types had earlier. The free functions work on text alone: they check IDs
 * and types, look entries up and rewrite them. The class adds the folders, the file access and the
 * xdg-mime tool. A change goes through one path: setDefault and restoreDefault hand a list edit to
 * editUserEntries, which rewrites the user's files, and then defaultsFor reads everything again to
 * confirm the outcome. Since defaultsFor passes over IDs that are not installed, a desktop entry
 * has to be installed before setDefault can succeed with it.
 */
#include "platform/XdgRegistration.h"

#include "platform/SafeFile.h"
#include "platform/Shell.h"
#include "platform/TextLines.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <optional>

namespace {
// A "mimeapps.list" or the record is a few kilobytes; a larger file is no such file.
constexpr qint64 kMaxListBytes = 4 * 1024 * 1024;

const QByteArray kDefaultSection = "[Default Applications]";
const QByteArray kRecordSection = "[Earlier Handlers]";

// Expects a line already trimmed; the callers do that, so indented headers and trailing spaces are
// accepted.
bool IsSectionLine(QByteArrayView line)
{
    return line.startsWith('[') && line.endsWith(']');
}

// The key of a "key=value" line, without the spaces around it; empty for any other line.
QByteArrayView KeyOf(QByteArrayView line, QByteArrayView* value)
{
    const qsizetype eq = line.indexOf('=');
    // Also turns away a line that starts with "=", whose key would be empty. In these cases value
    // is left untouched.
    if (eq <= 0)
        return {};
    *value = line.sliced(eq + 1).trimmed();
    return line.first(eq).trimmed();
}

// Keeps the order, which is the order of preference, and drops empty parts, malformed IDs and
// repeats: "a.desktop; b.desktop;;a.desktop" gives a.desktop, b.desktop.
QStringList SplitIds(QByteArrayView value)
{
    QStringList ids;
    for (const QByteArray& part : value.toByteArray().split(';')) {
        const QString id = QString::fromUtf8(part.trimmed());
        if (IsDesktopId(id) && !ids.contains(id))
            ids << id;
    }
    return ids;
}

// A missing file counts as readable and empty, so that an edit may create it. Any other failure
// clears readable, which tells the caller that the empty result says nothing about the file's
// contents.
QByteArray ReadList(const QString& path, bool* readable)
{
    const FileReadResult read = ReadRegularFile(path, kMaxListBytes);
    *readable = read.ok() || read.status == FileStatus::Missing;
    return read.ok() ? read.bytes : QByteArray();
}
}  // namespace

bool IsDesktopId(const QString& text)
{
    // ".desktop" alone is 8 characters, so at least one character must come before the suffix.
    if (text.size() <= 8 || text.size() > 255 || !text.endsWith(QLatin1String(".desktop")))
        return false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('.')))
        return false;
    // With no slash the ID stays a single file name when it is joined to a folder, and with no
    // ";", "=" or white space it cannot break the list syntax it is written into.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
                        u == '-' || u == '.';
        if (!ok)
            return false;
    }
    return true;
}

bool IsMimeType(const QString& text)
{
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    // Exactly one slash, with text on both sides: "text/html" passes, "text/", "/html" and "a/b/c"
    // do not.
    if (slash <= 0 || slash == text.size() - 1 || text.size() > 255 || text.indexOf(QLatin1Char('/'), slash + 1) >= 0)
        return false;
    // The type is passed to xdg-mime as an argument, where a leading hyphen could be taken for an
    // option.
    if (text.startsWith(QLatin1Char('-')))
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '/' ||
                        u == '-' || u == '+' || u == '.' || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

QStringList DefaultApplicationsIn(QByteArrayView mimeApps, const QString& type)
{
    const QByteArray wanted = type.toUtf8();
    bool inDefaults = false;
    // Set as soon as the type's entry is met, even when that entry holds no valid ID; the caller
    // gets an empty list both then and when there is no entry.
    std::optional<QStringList> found;
    ForEachLine(mimeApps, [&](QByteArrayView raw) {
        const QByteArrayView line = raw.trimmed();
        if (IsSectionLine(line)) {
            inDefaults = line == kDefaultSection;
            return true;
        }
        QByteArrayView value;
        if (inDefaults && KeyOf(line, &value) == wanted) {
            found = SplitIds(value);
            return false;
        }
        return true;
    });
    return found.value_or(QStringList());
}

// Every type's entry under [Default Applications] in one pass (the first entry of a type counts).
QHash<QByteArray, QByteArray> DefaultEntries(QByteArrayView mimeApps)
{
    QHash<QByteArray, QByteArray> entries;
    bool inDefaults = false;
    ForEachLine(mimeApps, [&](QByteArrayView raw) {
        const QByteArrayView line = raw.trimmed();
        if (IsSectionLine(line)) {
            inDefaults = line == kDefaultSection;
            return;
        }
        QByteArrayView value;
        const QByteArrayView key = inDefaults ? KeyOf(line, &value) : QByteArrayView();
        if (!key.isEmpty() && !entries.contains(key.toByteArray()))
            entries.insert(key.toByteArray(), value.toByteArray());
    });
    return entries;
}

// Returns the whole text with the type's entry replaced, added or, when no valid ID is given,
// removed. Other lines, comments and sections keep their content and order.
QByteArray WithDefaultApplications(QByteArrayView mimeApps, const QString& type, const QStringList& desktopIds)
{
    const QByteArray wanted = type.toUtf8();
    QByteArray entry;
    for (const QString& id : desktopIds)
        if (IsDesktopId(id))
            entry += id.toUtf8() + ';';
    const QByteArray entryLine = entry.isEmpty() ? QByteArray() : wanted + '=' + entry;

    QList<QByteArray> lines;
    ForEachLine(mimeApps, [&](QByteArrayView raw) { lines << raw.toByteArray(); });
    QList<QByteArray> out;
    out.reserve(lines.size() + 3);
    bool inDefaults = false;
    // With nothing to write, the entry counts as written from the start: matching lines are then
    // dropped and none is added at the end.
    bool written = entryLine.isEmpty();
    qsizetype firstSectionEnd = -1;  // where the first [Default Applications] section's entries end in `out`
    bool inFirstSection = false;
    for (const QByteArray& raw : lines) {
        const QByteArrayView line = QByteArrayView(raw).trimmed();
        if (IsSectionLine(line)) {
            if (inFirstSection)
                inFirstSection = false;
            inDefaults = line == kDefaultSection;
            if (inDefaults && firstSectionEnd < 0) {
                inFirstSection = true;
                out << raw;
                firstSectionEnd = out.size();
                continue;
            }
            out << raw;
            continue;
        }
        QByteArrayView value;
        // The first match is replaced where it stands and later ones are dropped, also those in a
        // repeated [Default Applications] section, so one entry for the type remains.
        if (inDefaults && KeyOf(line, &value) == wanted) {
            if (!written) {
                out << entryLine;
                written = true;
            }
            if (inFirstSection)
                firstSectionEnd = out.size();
            continue;
        }
        out << raw;
        // Blank lines do not move the end. With the header, one entry, a blank line and then
        // another section, the end stays at 2, so a new entry goes straight below the existing one
        // and not after the blank line.
        if (inFirstSection && !line.isEmpty())
            firstSectionEnd = out.size();
    }
    if (!written) {
        if (firstSectionEnd >= 0) {
            out.insert(firstSectionEnd, entryLine);
        } else {
            // No section to add to: a new one goes at the end, set off by a blank line unless the
            // text is empty or already ends with one.
            if (!out.isEmpty() && !out.last().trimmed().isEmpty())
                out << QByteArray();
            out << kDefaultSection << entryLine;
        }
    }
    QByteArray text;
    for (const QByteArray& line : out)
        text += line + '\n';
    return text;
}

// Lenient reading: a line that does not fit is counted and skipped, and the rest is kept. Lines
// ahead of the section header or under a foreign header count as damaged too. An empty handler, as
// in "text/html=", is valid and records that the type had none.
EarlierHandlers ParseEarlierHandlers(QByteArrayView text, int* damaged)
{
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    EarlierHandlers handlers;
    int bad = 0;
    bool inSection = false;
    ForEachLine(text, [&](QByteArrayView raw) {
        const QByteArrayView line = raw.trimmed();
        if (line.isEmpty())
            return;
        if (IsSectionLine(line)) {
            inSection = line == kRecordSection;
            // A foreign header counts once itself, and each non-empty line below it counts again.
            if (!inSection)
                ++bad;
            return;
        }
        QByteArrayView value;
        const QString type = QString::fromUtf8(KeyOf(line, &value));
        const QString handler = QString::fromUtf8(value);
        // The first line of a type counts: it was written when the type was first taken.
        if (!inSection || !IsMimeType(type) || (!handler.isEmpty() && !IsDesktopId(handler)) ||
            handlers.contains(type)) {
            ++bad;
            return;
        }
        handlers.insert(type, handler);
    });
    if (damaged)
        *damaged = bad;
    return handlers;
}

// Applies the same checks as ParseEarlierHandlers, so what is written here reads back without
// damaged lines; entries that fail them are left out.
QByteArray FormatEarlierHandlers(const EarlierHandlers& handlers)
{
    QByteArray text = kRecordSection + '\n';
    for (auto it = handlers.cbegin(); it != handlers.cend(); ++it)
        if (IsMimeType(it.key()) && (it.value().isEmpty() || IsDesktopId(it.value())))
            text += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
    return text;
}

XdgRegistration::XdgRegistration(XdgFolders folders, QString recordFile)
    : m_folders(std::move(folders)), m_recordFile(std::move(recordFile))
{
    // Done in the body because the default path needs m_folders, which has taken over the folders
    // by now.
    if (m_recordFile.isEmpty())
        m_recordFile = m_folders.configHome + QStringLiteral("/Orvex Browser/handlers.dat");
}

QString XdgRegistration::tool(const QString& name) const
{
    const QStringList path =
        m_folders.environment.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // findExecutable searches the process's own PATH when given an empty list, so an environment
    // without a PATH must be answered here.
    return path.isEmpty() ? QString() : QStandardPaths::findExecutable(name, path);
}

bool XdgRegistration::toolsAvailable() const
{
    return !tool(QStringLiteral("xdg-mime")).isEmpty();
}

// Files are taken in order of precedence, and a type is settled by the first file that names an
// installed handler for it. If the first file lists only x.desktop, which is not installed, the
// type stays open for the next file. Types left open at the end map to an empty string, so every
// requested type has a key.
QMap<QString, QString> XdgRegistration::defaultsFor(const QStringList& types) const
{
    // Each file is read once for all the types.
    QMap<QString, QString> found;
    QStringList open = types;
    // Remembers the lookup for each ID, since the same handler often serves many types and files.
    QHash<QString, bool> installed;
    for (const QString& file : m_folders.mimeAppsFiles()) {
        if (open.isEmpty())
            break;
        bool readable = true;
        const QByteArray text = ReadList(file, &readable);
        if (text.isEmpty())
            continue;
        const QHash<QByteArray, QByteArray> entries = DefaultEntries(text);
        // No increment in the header: removing a settled type moves the next one into position i.
        for (qsizetype i = 0; i < open.size();) {
            QString handler;
            const auto entry = entries.constFind(open.at(i).toUtf8());
            for (const QString& id : entry == entries.constEnd() ? QStringList() : SplitIds(*entry)) {
                auto it = installed.find(id);
                if (it == installed.end())
                    it = installed.insert(id, !m_folders.installedEntry(id).isEmpty());
                if (*it) {
                    handler = id;
                    break;
                }
            }
            if (handler.isEmpty()) {
                ++i;
                continue;
            }
            found.insert(open.at(i), handler);
            open.removeAt(i);
        }
    }
    for (const QString& type : open)
        found.insert(type, QString());
    return found;
}

QString XdgRegistration::toolDefaultFor(const QString& type) const
{
    const QString program = tool(QStringLiteral("xdg-mime"));
    if (program.isEmpty() || !IsMimeType(type))
        return QString();
    const ToolResult result = RunTool(program, {QStringLiteral("query"), QStringLiteral("default"), type}, m_folders.environment);
    const QString answer = QString::fromUtf8(result.output).trimmed();
    // The answer is checked as an ID because the tool may print nothing or some other text even
    // when it exits with 0.
    return result.ran && result.exitCode == 0 && IsDesktopId(answer) ? answer : QString();
}

// Applies edit to the type's list in each of the user's files. A failure does not stop the loop,
// so false can mean that some files were changed and others not.
bool XdgRegistration::editUserEntries(const QString& type, const std::function<QStringList(const QStringList&)>& edit)
{
    bool ok = true;
    QStringList files;
    for (const QString& desktop : m_folders.desktops)
        files << m_folders.configHome + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list");
    const QString plain = m_folders.configHome + QStringLiteral("/mimeapps.list");
    files << plain;
    for (const QString& file : files) {
        bool readable = true;
        const QByteArray text = ReadList(file, &readable);
        if (!readable) {
            // A file that cannot be read is not written over: what the user set there stays.
            ok = false;
            continue;
        }
        const QStringList before = DefaultApplicationsIn(text, type);
        // A desktop-specific file is edited only if it already names a handler for the type, which
        // would otherwise win over the plain file. The plain file is edited even without an entry.
        if (file != plain && before.isEmpty())
            continue;
        const QStringList after = edit(before);
        // Both lists are free of malformed and repeated IDs, so an entry that differs only in
        // those is not rewritten.
        if (after == before)
            continue;
        if (!WriteFileAtomically(file, WithDefaultApplications(text, type, after)).ok())
            ok = false;
    }
    return ok;
}

bool XdgRegistration::setDefault(const QString& type, const QString& desktopId)
{
    if (!IsMimeType(type) || !IsDesktopId(desktopId))
        return false;
    // Nothing is written when the handler is already the effective one, even if that comes from a
    // file outside the user's folder.
    if (defaultsFor({type}).value(type) == desktopId)
        return true;
    const bool written = editUserEntries(type, [&](const QStringList& before) {
        // Moves the ID to the front and keeps the others as fallbacks: a, b, c with b chosen
        // becomes b, a, c.
        QStringList after{desktopId};
        for (const QString& id : before)
            if (id != desktopId)
                after << id;
        return after;
    });
    // Writing alone does not prove success: the ID may not be installed, and then a later choice
    // still wins.
    return written && defaultsFor({type}).value(type) == desktopId;
}

// Takes desktopId out of the user's lists and puts earlier, if there is one, in front. With
// "own.desktop;x.desktop;" and earlier y.desktop the list becomes y, x; with no earlier handler
// and nothing else listed, the entry disappears.
bool XdgRegistration::restoreDefault(const QString& type, const QString& desktopId, const QString& earlier)
{
    if (!IsMimeType(type) || !IsDesktopId(desktopId) || (!earlier.isEmpty() && !IsDesktopId(earlier)))
        return false;
    const bool written = editUserEntries(type, [&](const QStringList& before) {
        QStringList after;
        if (!earlier.isEmpty())
            after << earlier;
        for (const QString& id : before)
            if (id != desktopId && id != earlier)
                after << id;
        return after;
    });
    // Success means only that desktopId is no longer the default; earlier may have been
    // uninstalled meanwhile, and another handler then takes over.
    return written && defaultsFor({type}).value(type) != desktopId;
}

QString XdgRegistration::userEntryPath(const QString& desktopId) const
{
    return m_folders.dataHome + QStringLiteral("/applications/") + desktopId;
}

bool XdgRegistration::installUserEntry(const QString& desktopId, const QByteArray& contents)
{
    if (!IsDesktopId(desktopId))
        return false;
    const QString path = userEntryPath(desktopId);
    const FileReadResult now = ReadRegularFile(path, kMaxListBytes);
    // An identical file is left alone, so repeated calls do not touch it.
    if (now.ok() && now.bytes == contents)
        return true;
    return WriteFileAtomically(path, contents).ok();
}

// The result is empty both for a missing record and for one that cannot be read; readable tells
// them apart, which matters before writing a new record over the old. It may be null.
EarlierHandlers XdgRegistration::readEarlierHandlers(bool* readable) const
{
    const FileReadResult read = ReadRegularFile(m_recordFile, kMaxListBytes);
    if (readable)
        *readable = read.ok() || read.status == FileStatus::Missing;
    if (!read.ok()) {
        // A missing record is the normal state before anything was recorded, so it is not
        // reported.
        if (read.status != FileStatus::Missing)
            ReportFileProblem(m_recordFile, UnreadableFileText(m_recordFile, read.error));
        return {};
    }
    int damaged = 0;
    EarlierHandlers handlers = ParseEarlierHandlers(read.bytes, &damaged);
    if (damaged > 0)
        ReportFileProblem(m_recordFile, QStringLiteral("\"%1\": %2 damaged lines were skipped; the rest was kept.")
                                            .arg(QDir::toNativeSeparators(m_recordFile))
                                            .arg(damaged));
    return handlers;
}

bool XdgRegistration::writeEarlierHandlers(const EarlierHandlers& handlers)
{
    return WriteFileAtomically(m_recordFile, FormatEarlierHandlers(handlers)).ok();
}
