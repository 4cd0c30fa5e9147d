#include "finding/GroupsFile.h"

#include "pages/SessionFiles.h"
#include "platform/TextLines.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace {
QString folded(const QString& name) { return name.toCaseFolded(); }

// Files written here are UTF-8; a line that is not is taken to be from an older system in the
// Western Windows code page.
QString decodeLine(QByteArrayView raw)
{
    if (raw.isValidUtf8())
        return QString::fromUtf8(raw);
    QStringDecoder cp1252("windows-1252", QStringConverter::Flag::Stateless);
    return cp1252.isValid() ? cp1252.decode(raw) : QString::fromLatin1(raw);
}

// Longer than any address the engine takes, or holding NUL bytes: not a line the program wrote.
bool isDamaged(QByteArrayView raw)
{
    return raw.size() > SessionLimits::kMaxLineBytes || raw.contains('\0');
}

QByteArrayView withoutBom(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

// The name inside a section header ("[name]", the last "]" closing it), or a null string.
QString headerName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return {};
    const qsizetype close = trimmed.lastIndexOf(QLatin1Char(']'));
    if (close <= 0)
        return {};
    QString name = trimmed.mid(1, close - 1);
    return name.isNull() ? QString(QLatin1String("")) : name;
}

QString oneLine(QString value)
{
    for (QChar& c : value)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            c = QLatin1Char(' ');
    return value;
}

QString nameKey(int n) { return QStringLiteral("NAME%1").arg(n); }
QString linkKey(int n) { return QStringLiteral("LINK%1").arg(n); }
}  // namespace

// ---------------------------------------------------------------------------------------------

namespace {
constexpr size_t kSmallSection = 24;
}  // namespace

qsizetype GroupsDocument::Section::indexOf(const QString& key) const
{
    if (entries.size() <= kSmallSection) {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].key.compare(key, Qt::CaseInsensitive) == 0)
                return qsizetype(i);
        return -1;
    }
    if (index.isEmpty()) {
        index.reserve(qsizetype(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i)
            index.insert(folded(entries[i].key), qsizetype(i));
    }
    return index.value(folded(key), -1);
}

const GroupsDocument::Entry* GroupsDocument::Section::find(const QString& key) const
{
    const qsizetype at = indexOf(key);
    return at < 0 ? nullptr : &entries[size_t(at)];
}

void GroupsDocument::Section::append(Entry entry)
{
    entries.push_back(std::move(entry));
    if (!index.isEmpty())
        index.insert(folded(entries.back().key), qsizetype(entries.size()) - 1);
}

void GroupsDocument::Section::erase(qsizetype at)
{
    entries.erase(entries.begin() + at);
    index.clear();
}

GroupsDocument::Section* GroupsDocument::find(const QString& name)
{
    const auto it = m_index.constFind(folded(name));
    return it == m_index.constEnd() ? nullptr : &m_sections[size_t(*it)];
}

const GroupsDocument::Section* GroupsDocument::find(const QString& name) const
{
    const auto it = m_index.constFind(folded(name));
    return it == m_index.constEnd() ? nullptr : &m_sections[size_t(*it)];
}

GroupsDocument::Section& GroupsDocument::add(const QString& name)
{
    m_index.insert(folded(name), qsizetype(m_sections.size()));
    m_sections.push_back(Section{name, {}, {}});
    return m_sections.back();
}

void GroupsDocument::reindex()
{
    m_index.clear();
    m_index.reserve(qsizetype(m_sections.size()));
    for (size_t i = 0; i < m_sections.size(); ++i)
        m_index.insert(folded(m_sections[i].name), qsizetype(i));
}

GroupsDocument GroupsDocument::parse(QByteArrayView bytes, int* damaged)
{
    GroupsDocument doc;
    int bad = 0;
    Section* current = nullptr;
    ForEachLine(withoutBom(bytes), [&](QByteArrayView raw) {
        if (isDamaged(raw)) {
            ++bad;
            return;
        }
        const QString decoded = decodeLine(raw);
        const QStringView line(decoded);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty())
            return;
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype close = trimmed.lastIndexOf(QLatin1Char(']'));
            if (close > 0) {
                // A section seen twice is one group: its keys join the first one's.
                const QString header = trimmed.mid(1, close - 1).toString();
                current = doc.find(header);
                if (!current)
                    current = &doc.add(header.isNull() ? QString(QLatin1String("")) : header);
                return;
            }
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QStringView keyView = equals < 0 ? QStringView() : line.left(equals).trimmed();
        if (!current || keyView.isEmpty()) {
            ++bad;
            return;
        }
        QString key = keyView.toString();
        // The first of a key seen twice is the one the group has.
        if (current->indexOf(key) >= 0) {
            ++bad;
            return;
        }
        QString value = line.mid(equals + 1).toString();
        current->append(Entry{std::move(key), value.isNull() ? QString(QLatin1String("")) : std::move(value)});
    });
    if (damaged)
        *damaged = bad;
    return doc;
}

QByteArray GroupsDocument::serialize() const
{
    QString text;
    for (const Section& section : m_sections) {
        text += QLatin1Char('[') + section.name + QLatin1String("]\r\n");
        for (const Entry& entry : section.entries)
            text += entry.key + QLatin1Char('=') + entry.value + QLatin1String("\r\n");
        text += QLatin1String("\r\n");
    }
    return text.toUtf8();
}

QStringList GroupsDocument::groups() const
{
    QStringList names;
    names.reserve(qsizetype(m_sections.size()));
    for (const Section& section : m_sections)
        names << section.name;
    return names;
}

QString GroupsDocument::spelling(const QString& name) const
{
    const Section* section = find(name);
    return section ? section->name : QString();
}

QString GroupsDocument::value(const QString& group, const QString& key) const
{
    const Section* section = find(group);
    if (!section)
        return {};
    const Entry* entry = section->find(key);
    return entry ? entry->value : QString();
}

void GroupsDocument::setValue(const QString& group, const QString& key, const QString& value)
{
    // A group read from a file keeps its name as it is; a new one gets a name the file can hold.
    Section* section = find(group);
    if (!section) {
        const QString name = CleanGroupName(group);
        section = find(name);
        if (!section)
            section = &add(name);
    }
    const QString text = oneLine(value);
    if (const qsizetype at = section->indexOf(key); at >= 0) {
        section->entries[size_t(at)].value = text;
        return;
    }
    section->append(Entry{key, text});
}

void GroupsDocument::removeKey(const QString& group, const QString& key)
{
    Section* section = find(group);
    if (!section)
        return;
    if (const qsizetype at = section->indexOf(key); at >= 0)
        section->erase(at);
}

void GroupsDocument::removeGroup(const QString& name)
{
    const auto it = m_index.constFind(folded(name));
    if (it == m_index.constEnd())
        return;
    m_sections.erase(m_sections.begin() + *it);
    reindex();
}

QList<std::pair<QString, QString>> GroupsDocument::entries(const QString& group) const
{
    QList<std::pair<QString, QString>> out;
    if (const Section* section = find(group))
        for (const Entry& entry : section->entries)
            out.append({entry.key, entry.value});
    return out;
}

QList<GroupLink> GroupsDocument::links(const QString& group) const
{
    QList<GroupLink> out;
    const Section* section = find(group);
    if (!section)
        return out;
    for (int n = 1;; ++n) {
        const Entry* link = section->find(linkKey(n));
        if (!link)
            break;
        const Entry* name = section->find(nameKey(n));
        out.append({name ? name->value : QString(), link->value});
    }
    return out;
}

QList<GroupLink> GroupsDocument::listedLinks(const QString& group) const
{
    QList<GroupLink> out;
    const Section* section = find(group);
    if (!section)
        return out;
    for (int n = 1;; ++n) {
        const Entry* name = section->find(nameKey(n));
        if (!name)
            break;
        const Entry* link = section->find(linkKey(n));
        out.append({name->value, link ? link->value : QString()});
    }
    return out;
}

int GroupsDocument::addLink(const QString& group, const QString& name, const QString& link)
{
    const Section* section = find(group);
    if (!section)
        return 0;
    int n = 1;
    while (section->find(linkKey(n)))
        ++n;
    const QString spelled = section->name;
    setValue(spelled, nameKey(n), name.isEmpty() ? link : name);
    setValue(spelled, linkKey(n), link);
    return n;
}

void GroupsDocument::writeGroup(const QString& group, const QList<GroupLink>& links)
{
    removeGroup(group);
    Section& section = add(CleanGroupName(group));
    for (qsizetype i = 0; i < links.size(); ++i) {
        const int n = int(i) + 1;
        section.append(Entry{nameKey(n), oneLine(links.at(i).name)});
        section.append(Entry{linkKey(n), oneLine(links.at(i).link)});
    }
}

bool GroupsDocument::renameGroup(const QString& from, const QString& to)
{
    const QString target = CleanGroupName(to);
    const Section* source = find(from);
    if (!source || target.isEmpty())
        return false;
    // Another group of that name would get this one's keys mixed into its own.
    const Section* other = find(target);
    if (other && other != source)
        return false;
    if (source->name == target)
        return true;
    // Copied then dropped, as one change in memory: the file is written once, whole, so it
    // never holds both or neither. A change of case alone is the same move to the end.
    Section moved = *source;
    moved.name = target;
    removeGroup(from);
    m_index.insert(folded(target), qsizetype(m_sections.size()));
    m_sections.push_back(std::move(moved));
    return true;
}

void GroupsDocument::removeListedLink(const QString& group, int number)
{
    const Section* section = find(group);
    if (!section || number < 1)
        return;
    const int count = int(listedLinks(group).size());
    if (number > count)
        return;
    const QString spelled = section->name;
    for (int j = number; j < count; ++j) {
        for (const QString& base : {QStringLiteral("NAME"), QStringLiteral("LINK")}) {
            const QString next = value(spelled, base + QString::number(j + 1));
            if (next.isNull())
                removeKey(spelled, base + QString::number(j));
            else
                setValue(spelled, base + QString::number(j), next);
        }
    }
    removeKey(spelled, nameKey(count));
    removeKey(spelled, linkKey(count));
}

bool GroupsDocument::moveGroup(const QString& name, int step)
{
    const auto it = m_index.constFind(folded(name));
    if (it == m_index.constEnd())
        return false;
    const qsizetype from = *it;
    const qsizetype to = from + step;
    if (step == 0 || to < 0 || to >= qsizetype(m_sections.size()))
        return false;
    Section moved = std::move(m_sections[size_t(from)]);
    m_sections.erase(m_sections.begin() + from);
    m_sections.insert(m_sections.begin() + to, std::move(moved));
    reindex();
    return true;
}

bool GroupsDocument::swapLinks(const QString& group, int a, int b)
{
    const QList<GroupLink> listed = listedLinks(group);
    if (a < 1 || b < 1 || a > listed.size() || b > listed.size() || a == b)
        return false;
    setLink(group, a, listed.at(b - 1));
    setLink(group, b, listed.at(a - 1));
    return true;
}

bool GroupsDocument::setLink(const QString& group, int number, const GroupLink& link)
{
    const Section* section = find(group);
    if (!section || number < 1)
        return false;
    const QString spelled = section->name;
    setValue(spelled, nameKey(number), link.name.isEmpty() ? link.link : link.name);
    setValue(spelled, linkKey(number), link.link);
    return true;
}

QString GroupsDocument::freeNumberedName(const QString& base) const
{
    for (int n = 1;; ++n) {
        const QString name = base + QLatin1Char(' ') + QString::number(n);
        if (!hasGroup(name))
            return name;
    }
}

QString GroupsDocument::freeName(const QString& name) const
{
    if (!hasGroup(name))
        return name;
    for (int n = 1;; ++n) {
        const QString numbered = QStringLiteral("%1 (%2)").arg(name).arg(n);
        if (!hasGroup(numbered))
            return numbered;
    }
}

QString CleanGroupName(const QString& name)
{
    QString clean = name;
    for (QChar& c : clean)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return clean.trimmed();
}

// ---------------------------------------------------------------------------------------------

GroupFileRead ParseGroupFile(QByteArrayView bytes)
{
    GroupFileRead read;
    bool done = false;
    ForEachLine(withoutBom(bytes), [&](QByteArrayView raw) {
        if (done)
            return false;
        if (isDamaged(raw)) {
            ++read.damaged;
            return true;
        }
        const QString line = decodeLine(raw);
        if (line.trimmed().isEmpty())
            return true;
        if (!headerName(line).isNull()) {
            // Only the first section is a group; its name is not used.
            if (read.hasSection)
                done = true;
            read.hasSection = true;
            return !done;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!read.hasSection || equals < 0) {
            ++read.damaged;
            return true;
        }
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1);
        const QString blank = QStringLiteral("blank%1").arg(read.links.size() + 1);
        QString lowered = key;
        for (QChar& c : lowered)
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(c.unicode() + 32);
        const bool untitled = key.isEmpty() || lowered == blank;
        read.links.append({untitled ? value : key, value});
        return true;
    });
    return read;
}

QString GroupNameOfFile(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    if (name.right(4).toLower() == QLatin1String(".zgp"))
        name.chop(4);
    return CleanGroupName(name);
}
