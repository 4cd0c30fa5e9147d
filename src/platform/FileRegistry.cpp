// The registry file is a plain INI text in UTF-8:
//
//   [HKEY_CURRENT_USER\Software\Orvex\Main]
//   @=the default value
//   Start Page=about:blank
//
// A section is a key, named by its full path exactly as first written; an empty section is a key
// without values. "@" stands for the default value (the empty name). Key paths and value names
// match without regard to case, as in the Windows registry, and keep their first spelling.
// Characters that would break the line structure are written as %XX (UTF-8 bytes); in value
// names also '=', '@', '[', ';' and '#', so every name round-trips exactly.
//
// The file is read once and kept in memory with hash indexes; every operation first compares the
// file on disk (device, inode, size, modification and change times to the nanosecond) with the
// one last read and reads it again when it differs, so a change made by another process is seen
// at once. Lines may end in CR LF, LF or CR. Every change is made under a short lock file, on the
// file as it is on disk at that moment, so two processes changing the file at the same time do
// not lose each other's change; it is written through the atomic-write helper, and only when it
// changed something. A file that could not be read whole (not a regular file, too large,
// unreadable) is reported once and never replaced.
#include "platform/FileRegistry.h"

#include "platform/SafeFile.h"
#include "platform/TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <vector>

namespace {

struct Value {
    QString name;
    QString data;
};

QString Folded(const QString& name) { return name.toCaseFolded(); }

// A key with its values in file order; `index` maps each case-folded value name to its place.
struct Key {
    QString path;
    std::vector<Value> values;
    QHash<QString, qsizetype> index;

    Value* find(const QString& name)
    {
        const auto it = index.constFind(Folded(name));
        return it == index.constEnd() ? nullptr : &values[size_t(*it)];
    }
    void add(Value value)
    {
        index.insert(Folded(value.name), qsizetype(values.size()));
        values.push_back(std::move(value));
    }
    void reindex()
    {
        index.clear();
        for (size_t i = 0; i < values.size(); ++i)
            index.insert(Folded(values[i].name), qsizetype(i));
    }
};

// What identifies one version of the file on disk.
struct Stamp {
    int error = ENOENT;  // 0 when the path could be examined
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    long long changedSeconds = 0;
    long changedNanoseconds = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const QString& path)
{
    Stamp stamp;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        stamp.error = errno;
        return stamp;
    }
    stamp.error = 0;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedSeconds = info.st_mtim.tv_sec;
    stamp.modifiedNanoseconds = info.st_mtim.tv_nsec;
    stamp.changedSeconds = info.st_ctim.tv_sec;
    stamp.changedNanoseconds = info.st_ctim.tv_nsec;
    return stamp;
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A key path as stored: no leading or trailing separators. Empty when there is no key.
QString CleanPath(const QString& keyPath)
{
    QString path = keyPath;
    while (path.startsWith(u'\\'))
        path.remove(0, 1);
    while (path.endsWith(u'\\'))
        path.chop(1);
    return path;
}

bool IsSubkeyOf(const QString& path, const QString& parent)
{
    return path.size() > parent.size() && path.at(parent.size()) == u'\\'
        && SameName(path.left(parent.size()), parent);
}

QByteArray Encode(const QString& text, const QByteArray& special)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '%' || special.contains(c)) {
            out += '%';
            out += QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

QString Decode(const QByteArray& bytes)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

QByteArray EncodeName(const QString& name)
{
    return name.isEmpty() ? QByteArray("@") : Encode(name, "=@[;#");
}

QString DecodeName(const QByteArray& bytes)
{
    return bytes == "@" ? QString() : Decode(bytes);
}

// The keys of a file in file order, with their indexes.
struct Keys {
    std::vector<Key> list;
    QHash<QString, qsizetype> index;  // case-folded path → place in `list`
    QSet<QString> parents;            // case-folded paths of every key's parent keys

    Key* find(const QString& path)
    {
        const auto it = index.constFind(Folded(path));
        return it == index.constEnd() ? nullptr : &list[size_t(*it)];
    }
    Key& add(const QString& path)
    {
        index.insert(Folded(path), qsizetype(list.size()));
        addParents(path);
        list.push_back({path, {}, {}});
        return list.back();
    }
    void addParents(const QString& path)
    {
        const QString name = Folded(path);
        for (qsizetype i = name.indexOf(u'\\'); i > 0; i = name.indexOf(u'\\', i + 1))
            parents.insert(name.left(i));
    }
    void reindex()
    {
        index.clear();
        parents.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            index.insert(Folded(list[i].path), qsizetype(i));
            addParents(list[i].path);
        }
    }
};

// A key written twice (by hand) counts once, with the values of both; a later value wins.
Keys Parse(const QByteArray& bytes)
{
    Keys keys;
    Key* current = nullptr;
    qsizetype currentPlace = -1;
    ForEachLine(bytes, [&](QByteArrayView line) {
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            return;
        if (line.startsWith('[') && line.endsWith(']')) {
            const QString path = CleanPath(Decode(line.sliced(1, line.size() - 2).toByteArray()));
            if (path.isEmpty())
                return;
            const auto it = keys.index.constFind(Folded(path));
            if (it != keys.index.constEnd()) {
                currentPlace = *it;
            } else {
                currentPlace = qsizetype(keys.list.size());
                keys.add(path);
            }
            current = &keys.list[size_t(currentPlace)];
            return;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq < 0 || !current)
            return;
        Value value{DecodeName(line.first(eq).toByteArray()), Decode(line.sliced(eq + 1).toByteArray())};
        if (Value* existing = current->find(value.name))
            existing->data = std::move(value.data);
        else
            current->add(std::move(value));
    });
    return keys;
}

QByteArray Serialize(const Keys& keys)
{
    QByteArray out;
    for (const Key& key : keys.list) {
        out += '[' + Encode(key.path, "") + "]\n";
        for (const Value& value : key.values)
            out += EncodeName(value.name) + '=' + Encode(value.data, "") + '\n';
        out += '\n';
    }
    return out;
}

enum class Outcome { Unchanged, Changed, Refused };

}  // namespace

QByteArray RegistryTextAsWritten(const QByteArray& bytes)
{
    return Serialize(Parse(bytes));
}

struct FileRegistry::Contents {
    bool loaded = false;
    Stamp stamp;
    // False when the file exists but could not be read whole: it is never replaced then.
    bool whole = true;
    Keys keys;
};

namespace {

void Refresh(const QString& path, FileRegistry::Contents& contents)
{
    const Stamp stamp = StampOf(path);
    if (contents.loaded && stamp == contents.stamp)
        return;
    // The stamp is taken before the read: a change in between is read again next time.
    contents.loaded = true;
    contents.stamp = stamp;
    contents.whole = true;
    contents.keys = Keys();
    const FileReadResult read = ReadRegularFile(path, kMaxDataFileBytes);
    switch (read.status) {
    case FileStatus::Ok:
        contents.keys = Parse(read.bytes);
        return;
    case FileStatus::Missing:
        return;
    case FileStatus::TooLarge: {
        // The first part serves reads, up to its last whole line.
        const qsizetype end = std::max(read.bytes.lastIndexOf('\n'), read.bytes.lastIndexOf('\r'));
        contents.keys = Parse(read.bytes.left(end + 1));
        break;
    }
    case FileStatus::NotRegular:
    case FileStatus::Failed:
        break;
    }
    contents.whole = false;
    ReportFileProblem(path, QStringLiteral("The registry file \"%1\" could not be read: %2. It is left as it is, "
                                           "and changes to it are not saved while it cannot be read.")
                                .arg(QDir::toNativeSeparators(path), read.error));
}

// Runs a change on the file's keys as they are on disk and writes them back when the change
// changed something. True when the file holds the change afterwards.
template <typename Change>
bool Modify(const QString& filePath, FileRegistry::Contents& contents, Change change)
{
    auto failed = [&](const QString& reason) {
        ReportFileProblem(filePath, QStringLiteral("\"%1\" could not be saved: %2. The previous copy is kept.")
                                        .arg(QDir::toNativeSeparators(filePath), reason));
        return false;
    };
    const QFileInfo info(filePath);
    if (!QDir().mkpath(info.absolutePath()))
        return failed(QStringLiteral("its folder cannot be made"));
    QLockFile lock(filePath + ".lock");
    if (!lock.tryLock(5000)) {
        return failed(lock.error() == QLockFile::LockFailedError
                          ? QStringLiteral("another program keeps it locked")
                          : QStringLiteral("its lock file \"%1\" cannot be made")
                                .arg(QDir::toNativeSeparators(lock.fileName())));
    }
    Refresh(filePath, contents);
    if (!contents.whole)
        return false;
    switch (change(contents.keys)) {
    case Outcome::Refused:
        return false;
    case Outcome::Unchanged:
        return true;
    case Outcome::Changed:
        break;
    }
    if (!WriteFileAtomically(filePath, Serialize(contents.keys)).ok()) {
        // The memory copy follows the file again at the next read.
        contents.loaded = false;
        return false;
    }
    contents.stamp = StampOf(filePath);
    return true;
}

}  // namespace

QString FileRegistry::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + "/Orvex Browser/registry.ini";
}

FileRegistry::FileRegistry(QString filePath) : m_path(std::move(filePath)), m_contents(std::make_unique<Contents>()) {}
FileRegistry::~FileRegistry() = default;
FileRegistry::FileRegistry(FileRegistry&&) noexcept = default;
FileRegistry& FileRegistry::operator=(FileRegistry&&) noexcept = default;

FileRegistry::Contents& FileRegistry::contents() const
{
    if (!m_contents)
        m_contents = std::make_unique<Contents>();
    return *m_contents;
}

FileRegistry::Contents& FileRegistry::current() const
{
    Refresh(m_path, contents());
    return *m_contents;
}

std::optional<QString> FileRegistry::readString(const QString& keyPath, const QString& valueName) const
{
    Keys& keys = current().keys;
    Key* key = keys.find(CleanPath(keyPath));
    if (!key)
        return std::nullopt;
    if (const Value* value = key->find(valueName))
        return value->data;
    return std::nullopt;
}

bool FileRegistry::writeString(const QString& keyPath, const QString& valueName, const QString& value)
{
    const QString path = CleanPath(keyPath);
    if (path.isEmpty())
        return false;
    // A value that is already so needs neither the lock nor a write.
    if (readString(path, valueName) == value && contents().whole)
        return true;
    return Modify(m_path, contents(), [&](Keys& keys) {
        Key* key = keys.find(path);
        if (!key)
            key = &keys.add(path);
        if (Value* existing = key->find(valueName)) {
            if (existing->data == value)
                return Outcome::Unchanged;
            existing->data = value;
            return Outcome::Changed;
        }
        key->add({valueName, value});
        return Outcome::Changed;
    });
}

bool FileRegistry::keyExists(const QString& keyPath) const
{
    const QString path = CleanPath(keyPath);
    if (path.isEmpty())
        return false;
    // A key exists when written itself or as the parent of a written key.
    const Keys& keys = current().keys;
    const QString name = Folded(path);
    return keys.index.contains(name) || keys.parents.contains(name);
}

QStringList FileRegistry::valueNames(const QString& keyPath) const
{
    QStringList names;
    Keys& keys = current().keys;
    if (const Key* key = keys.find(CleanPath(keyPath)))
        for (const Value& value : key->values)
            names << value.name;
    return names;
}

bool FileRegistry::deleteValue(const QString& keyPath, const QString& valueName)
{
    const QString path = CleanPath(keyPath);
    // Nothing to delete needs neither the lock nor a write.
    const Key* present = current().keys.find(path);
    if (!present || !present->index.contains(Folded(valueName)))
        return false;
    return Modify(m_path, contents(), [&](Keys& keys) {
        Key* key = keys.find(path);
        if (!key)
            return Outcome::Refused;
        const auto it = key->index.constFind(Folded(valueName));
        if (it == key->index.constEnd())
            return Outcome::Refused;
        // The key stays, now perhaps without values.
        key->values.erase(key->values.begin() + *it);
        key->reindex();
        return Outcome::Changed;
    });
}

bool FileRegistry::deleteKey(const QString& keyPath)
{
    const QString path = CleanPath(keyPath);
    if (path.isEmpty() || !keyExists(path))
        return false;
    return Modify(m_path, contents(), [&](Keys& keys) {
        const auto before = keys.list.size();
        std::erase_if(keys.list, [&](const Key& k) { return SameName(k.path, path) || IsSubkeyOf(k.path, path); });
        if (keys.list.size() == before)
            return Outcome::Refused;
        keys.reindex();
        return Outcome::Changed;
    });
}
