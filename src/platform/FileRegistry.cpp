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
// Every operation reads the file afresh, so a change made by another process is seen at once;
// every change is written through QSaveFile (a complete file or none) under a short lock file,
// so two processes changing the file at the same time do not lose each other's change.
#include "platform/FileRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <vector>

namespace {

struct Value {
    QString name;
    QString data;
};

struct Key {
    QString path;
    std::vector<Value> values;
};

using Keys = std::vector<Key>;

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

Keys Parse(const QByteArray& bytes)
{
    Keys keys;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            const QString path = CleanPath(Decode(line.mid(1, line.size() - 2)));
            if (!path.isEmpty())
                keys.push_back({path, {}});
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq < 0 || keys.empty())
            continue;
        keys.back().values.push_back({DecodeName(line.left(eq)), Decode(line.mid(eq + 1))});
    }
    // A key written twice (by hand) counts once, with the values of both; a later value wins.
    Keys merged;
    for (Key& key : keys) {
        auto same = std::find_if(merged.begin(), merged.end(),
                                 [&](const Key& k) { return SameName(k.path, key.path); });
        if (same == merged.end()) {
            merged.push_back({key.path, {}});
            same = merged.end() - 1;
        }
        for (Value& value : key.values) {
            auto v = std::find_if(same->values.begin(), same->values.end(),
                                  [&](const Value& x) { return SameName(x.name, value.name); });
            if (v == same->values.end())
                same->values.push_back(std::move(value));
            else
                v->data = std::move(value.data);
        }
    }
    return merged;
}

QByteArray Serialize(const Keys& keys)
{
    QByteArray out;
    for (const Key& key : keys) {
        out += '[' + Encode(key.path, "") + "]\n";
        for (const Value& value : key.values)
            out += EncodeName(value.name) + '=' + Encode(value.data, "") + '\n';
        out += '\n';
    }
    return out;
}

// The keys of the file; a missing file has none. Nullopt when the file exists but cannot be read,
// so that a change never replaces a file it could not see.
std::optional<Keys> Load(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return Keys{};
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Parse(file.readAll());
}

bool Store(const QString& path, const Keys& keys)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Serialize(keys);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

Key* FindKey(Keys& keys, const QString& path)
{
    for (Key& key : keys)
        if (SameName(key.path, path))
            return &key;
    return nullptr;
}

const Key* FindKey(const Keys& keys, const QString& path)
{
    return FindKey(const_cast<Keys&>(keys), path);
}

// Runs a change on the file's keys and writes them back when the change reports one.
template <typename Change>
bool Modify(const QString& filePath, Change change)
{
    const QFileInfo info(filePath);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QLockFile lock(filePath + ".lock");
    if (!lock.tryLock(5000))
        return false;
    std::optional<Keys> keys = Load(filePath);
    if (!keys)
        return false;
    if (!change(*keys))
        return false;
    return Store(filePath, *keys);
}

}  // namespace

QString FileRegistry::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + "/Orvex Browser/registry.ini";
}

FileRegistry::FileRegistry(QString filePath) : m_path(std::move(filePath)) {}

std::optional<QString> FileRegistry::readString(const QString& keyPath, const QString& valueName) const
{
    const std::optional<Keys> keys = Load(m_path);
    if (!keys)
        return std::nullopt;
    const Key* key = FindKey(*keys, CleanPath(keyPath));
    if (!key)
        return std::nullopt;
    for (const Value& value : key->values)
        if (SameName(value.name, valueName))
            return value.data;
    return std::nullopt;
}

bool FileRegistry::writeString(const QString& keyPath, const QString& valueName, const QString& value)
{
    const QString path = CleanPath(keyPath);
    if (path.isEmpty())
        return false;
    return Modify(m_path, [&](Keys& keys) {
        Key* key = FindKey(keys, path);
        if (!key) {
            keys.push_back({path, {}});
            key = &keys.back();
        }
        for (Value& existing : key->values) {
            if (SameName(existing.name, valueName)) {
                existing.data = value;
                return true;
            }
        }
        key->values.push_back({valueName, value});
        return true;
    });
}

bool FileRegistry::keyExists(const QString& keyPath) const
{
    const QString path = CleanPath(keyPath);
    if (path.isEmpty())
        return false;
    const std::optional<Keys> keys = Load(m_path);
    if (!keys)
        return false;
    // A key exists when written itself or as the parent of a written key.
    for (const Key& key : *keys)
        if (SameName(key.path, path) || IsSubkeyOf(key.path, path))
            return true;
    return false;
}

QStringList FileRegistry::valueNames(const QString& keyPath) const
{
    QStringList names;
    const std::optional<Keys> keys = Load(m_path);
    if (!keys)
        return names;
    if (const Key* key = FindKey(*keys, CleanPath(keyPath)))
        for (const Value& value : key->values)
            names << value.name;
    return names;
}

bool FileRegistry::deleteValue(const QString& keyPath, const QString& valueName)
{
    const QString path = CleanPath(keyPath);
    return Modify(m_path, [&](Keys& keys) {
        Key* key = FindKey(keys, path);
        if (!key)
            return false;
        const auto before = key->values.size();
        std::erase_if(key->values, [&](const Value& v) { return SameName(v.name, valueName); });
        // The key stays, now perhaps without values.
        return key->values.size() != before;
    });
}

bool FileRegistry::deleteKey(const QString& keyPath)
{
    const QString path = CleanPath(keyPath);
    if (path.isEmpty())
        return false;
    return Modify(m_path, [&](Keys& keys) {
        const auto before = keys.size();
        std::erase_if(keys, [&](const Key& k) { return SameName(k.path, path) || IsSubkeyOf(k.path, path); });
        return keys.size() != before;
    });
}
