#include "app/SettingsStore.h"

#include "app/SettingsKeys.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QStringDecoder>

#include <limits>
#include <utility>

namespace {

QString settingsSection() { return QString::fromLatin1(SettingsStore::kSection); }

// Names are looked up by their case-folded form, computed once per name.
QString folded(const QString& name) { return name.toCaseFolded(); }

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// A key that would read back as something else (another key, a section header, a skipped line)
// is refused rather than written.
bool validKey(const QString& key)
{
    return !key.isEmpty() && !key.contains(QLatin1Char('=')) && !hasLineBreak(key)
        && !key.startsWith(QLatin1Char('['));
}

bool validSectionName(const QString& name) { return !name.isEmpty() && !hasLineBreak(name); }

// Values are one line each in the file; a line break inside one would start a new key on the
// next load, so it is flattened to a space.
QString oneLine(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

// Files written on this platform are UTF-8; a file that is not is taken to be an older one in
// the Western Windows code page. Decoding never fails: unknown bytes become characters anyway.
QString decodeSettingsText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252", QStringConverter::Flag::Stateless);
    if (cp1252.isValid())
        return cp1252.decode(bytes);
    return QString::fromLatin1(bytes);
}

std::unique_ptr<SettingsStore> g_store;

}  // namespace

SettingsStore::SettingsStore(QString filePath) : m_path(std::move(filePath)) {}

void SettingsStore::load()
{
    m_sections.clear();
    m_sectionIndex.clear();
    m_writable = true;
    const FileReadResult read = ReadRegularFile(m_path, kMaxDataFileBytes);
    if (read.status == FileStatus::Ok) {
        parse(read.bytes);
        return;
    }
    if (read.status == FileStatus::Missing)
        return;
    // Whatever this store would write back would lose what it could not read.
    m_writable = false;
    if (read.status == FileStatus::TooLarge) {
        // The first part is used for this run, up to its last whole line.
        const qsizetype end = std::max(read.bytes.lastIndexOf('\n'), read.bytes.lastIndexOf('\r'));
        parse(read.bytes.left(end + 1));
    }
    ReportFileProblem(m_path, QStringLiteral("The settings file \"%1\" could not be read: %2. It is left as it "
                                             "is, and changes to the settings are not saved in this run.")
                                  .arg(QDir::toNativeSeparators(m_path), read.error));
}

bool SettingsStore::flush() const
{
    if (!m_writable)
        return false;
    // The helper replaces the file only when every byte reached the disk and reports a failure.
    return WriteFileAtomically(m_path, serialize()).ok();
}

const SettingsStore::Entry* SettingsStore::Section::find(const QString& key) const
{
    const auto it = index.constFind(folded(key));
    return it == index.constEnd() ? nullptr : &entries[size_t(*it)];
}

SettingsStore::Entry* SettingsStore::Section::find(const QString& key)
{
    const auto it = index.constFind(folded(key));
    return it == index.constEnd() ? nullptr : &entries[size_t(*it)];
}

void SettingsStore::Section::reindex()
{
    index.clear();
    index.reserve(qsizetype(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
        index.insert(folded(entries[i].key), qsizetype(i));
}

SettingsStore::Section* SettingsStore::findSection(const QString& name)
{
    const auto it = m_sectionIndex.constFind(folded(name));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[size_t(*it)];
}

const SettingsStore::Section* SettingsStore::findSection(const QString& name) const
{
    const auto it = m_sectionIndex.constFind(folded(name));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[size_t(*it)];
}

SettingsStore::Section& SettingsStore::addSection(const QString& name)
{
    m_sectionIndex.insert(folded(name), qsizetype(m_sections.size()));
    m_sections.push_back(Section{name, {}, {}});
    return m_sections.back();
}

void SettingsStore::reindexSections()
{
    m_sectionIndex.clear();
    for (size_t i = 0; i < m_sections.size(); ++i)
        m_sectionIndex.insert(folded(m_sections[i].name), qsizetype(i));
}

bool SettingsStore::exists(const QString& section, const QString& key) const
{
    return !value(section, key).isNull();
}

QString SettingsStore::value(const QString& section, const QString& key) const
{
    const Section* found = findSection(section.trimmed());
    if (!found)
        return {};
    const Entry* entry = found->find(key.trimmed());
    if (!entry)
        return {};
    return entry->value.isNull() ? QString(QLatin1String("")) : entry->value;
}

void SettingsStore::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString sectionName = section.trimmed();
    const QString name = key.trimmed();
    if (!validSectionName(sectionName) || !validKey(name))
        return;
    Section* found = findSection(sectionName);
    if (!found)
        found = &addSection(sectionName);
    const QString text = oneLine(value);
    if (Entry* entry = found->find(name)) {
        entry->value = text;
        return;
    }
    found->index.insert(folded(name), qsizetype(found->entries.size()));
    found->entries.push_back(Entry{name, text});
}

void SettingsStore::remove(const QString& section, const QString& key)
{
    Section* found = findSection(section.trimmed());
    if (!found)
        return;
    const auto it = found->index.constFind(folded(key.trimmed()));
    if (it == found->index.constEnd())
        return;
    found->entries.erase(found->entries.begin() + *it);
    found->reindex();
}

void SettingsStore::removeSection(const QString& section)
{
    const QString name = section.trimmed();
    const auto it = m_sectionIndex.constFind(folded(name));
    if (it == m_sectionIndex.constEnd())
        return;
    m_sections.erase(m_sections.begin() + *it);
    reindexSections();
}

QStringList SettingsStore::keys(const QString& section) const
{
    QStringList result;
    if (const Section* found = findSection(section.trimmed()))
        for (const Entry& entry : found->entries)
            result.append(entry.key);
    return result;
}

QStringList SettingsStore::sections() const
{
    QStringList result;
    for (const Section& section : m_sections)
        result.append(section.name);
    return result;
}

QByteArray SettingsStore::serialize() const
{
    QString text;
    auto writeSection = [&text](const Section& section) {
        text += QLatin1Char('[') + section.name + QLatin1String("]\r\n");
        for (const Entry& entry : section.entries)
            text += entry.key + QLatin1Char('=') + entry.value + QLatin1String("\r\n");
        text += QLatin1String("\r\n");
    };
    // The settings section leads the file; the other sections follow in the order they were read.
    const QString main = settingsSection();
    const Section* settings = findSection(main);
    if (settings)
        writeSection(*settings);
    for (const Section& section : m_sections)
        if (&section != settings)
            writeSection(section);
    return text.toUtf8();
}

void SettingsStore::parse(const QByteArray& bytes)
{
    m_sections.clear();
    m_sectionIndex.clear();
    const QString text = decodeSettingsText(bytes);
    // Sections live in a vector that grows: the current one is held by its place.
    qsizetype current = -1;

    auto parseLine = [&](QStringView line) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype close = trimmed.lastIndexOf(QLatin1Char(']'));
            if (close > 0) {
                // A section seen twice is one section; its spelling is the first one.
                const QString name = trimmed.mid(1, close - 1).trimmed().toString();
                const auto it = m_sectionIndex.constFind(folded(name));
                if (it != m_sectionIndex.constEnd()) {
                    current = *it;
                } else {
                    current = qsizetype(m_sections.size());
                    addSection(name);
                }
                return;
            }
        }
        if (current < 0)
            return;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            return;
        const QString key = line.left(equals).trimmed().toString();
        if (key.isEmpty())
            return;
        Section& into = m_sections[size_t(current)];
        // The first occurrence of a key wins.
        QString name = folded(key);
        if (into.index.contains(name))
            return;
        into.index.insert(std::move(name), qsizetype(into.entries.size()));
        QString value = line.mid(equals + 1).toString();
        if (value.isNull())
            value = QLatin1String("");
        into.entries.push_back(Entry{key, value});
    };

    // Lines end at CR LF, LF or a lone CR, so that files edited elsewhere still read.
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        parseLine(all.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < all.size() && all[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < all.size())
        parseLine(all.mid(start));
}

// ---- The process-wide store ------------------------------------------------------------------

void OpenSettings(const QString& filePath)
{
    try {
        auto store = std::make_unique<SettingsStore>(filePath);
        store->load();
        g_store = std::move(store);
    } catch (...) {
        // A store that could not be read must not be flushed over the file later.
        g_store.reset();
    }
}

bool SettingsOpen() { return g_store != nullptr; }

QString ReadSetting(const QString& key, const QString& defaultValue)
{
    if (!g_store)
        return defaultValue;
    try {
        const QString section = settingsSection();
        QString value = g_store->value(section, key);
        if (!value.isNull())
            return value;
        // Storing the default makes the file list every key the program has asked for.
        g_store->setValue(section, key, defaultValue);
    } catch (...) {
    }
    return defaultValue;
}

QString ReadSetting(const QString& key)
{
    try {
        return ReadSetting(key, SettingDefault(key));
    } catch (...) {
        return {};
    }
}

void WriteSetting(const QString& key, const QString& value)
{
    if (!g_store)
        return;
    try {
        g_store->setValue(settingsSection(), key, value);
    } catch (...) {
    }
}

QString YesNo(bool on) { return on ? QStringLiteral("yes") : QStringLiteral("no"); }

bool SettingExists(const QString& key)
{
    if (!g_store)
        return false;
    try {
        return g_store->exists(settingsSection(), key);
    } catch (...) {
        return false;
    }
}

void DeleteSetting(const QString& key)
{
    if (!g_store)
        return;
    try {
        g_store->remove(settingsSection(), key);
    } catch (...) {
    }
}

void FlushSettings()
{
    if (!g_store)
        return;
    try {
        g_store->flush();
    } catch (...) {
    }
}

void CloseSettings()
{
    FlushSettings();
    g_store.reset();
}

bool ReadBool(const QString& key)
{
    try {
        const SettingKey* entry = FindSettingKey(key);
        const bool inverted = entry && entry->form == SettingForm::InvertedBool;
        QString fallback = entry ? SettingDefault(key) : QString();
        if (fallback.isEmpty())
            fallback = QStringLiteral("no");
        const QString value = ReadSetting(key, fallback);
        return inverted ? value != QLatin1String("no") : value == QLatin1String("yes");
    } catch (...) {
        return false;
    }
}

void WriteBool(const QString& key, bool on) { WriteSetting(key, YesNo(on)); }

int ReadInt(const QString& key)
{
    try {
        int fallback = 0;
        ParseDecimal(SettingDefault(key), &fallback);
        return ReadInt(key, fallback);
    } catch (...) {
        return 0;
    }
}

int ReadInt(const QString& key, int defaultValue)
{
    try {
        const QString fallback = QString::number(defaultValue);
        int value = 0;
        if (ParseDecimal(ReadSetting(key, fallback), &value))
            return value;
        WriteSetting(key, fallback);
    } catch (...) {
    }
    return defaultValue;
}

QString ReadSectionValue(const QString& section, const QString& key, const QString& defaultValue)
{
    if (!g_store)
        return defaultValue;
    try {
        const QString value = g_store->value(section, key);
        return value.isNull() ? defaultValue : value;
    } catch (...) {
        return defaultValue;
    }
}

void WriteSectionValue(const QString& section, const QString& key, const QString& value)
{
    if (!g_store)
        return;
    try {
        g_store->setValue(section, key, value);
    } catch (...) {
    }
}

QStringList SettingsSectionNames()
{
    if (!g_store)
        return {};
    try {
        return g_store->sections();
    } catch (...) {
        return {};
    }
}

void EraseSettingsSection(const QString& section)
{
    if (!g_store)
        return;
    try {
        g_store->removeSection(section);
    } catch (...) {
    }
}

bool ParseDecimal(const QString& text, int* out)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == text.size())
        return false;
    // Accumulated as a negative number, so that the lowest int fits without overflow.
    const long long limit = negative ? static_cast<long long>(std::numeric_limits<int>::min())
                                     : -static_cast<long long>(std::numeric_limits<int>::max());
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 - (c - u'0');
        if (value < limit)
            return false;
    }
    if (out)
        *out = static_cast<int>(negative ? value : -value);
    return true;
}
