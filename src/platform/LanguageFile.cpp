#include "platform/LanguageFile.h"

#include "platform/SafeFile.h"
#include "platform/TextLines.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace {

struct LegacyCodec {
    const char* file;
    const char* codec;
};

// The code page each language's files were written in on the older system.
constexpr LegacyCodec kLegacyCodecs[] = {
    {"ara", "windows-1256"}, {"bul", "windows-1251"}, {"chs", "GBK"},          {"cht", "Big5"},
    {"cze", "windows-1250"}, {"gre", "windows-1253"}, {"heb", "windows-1255"}, {"hun", "windows-1250"},
    {"jpn", "Shift_JIS"},    {"kor", "windows-949"},  {"pol", "windows-1250"}, {"rom", "windows-1250"},
    {"rus", "windows-1251"}, {"cro", "windows-1250"}, {"slk", "windows-1250"}, {"slo", "windows-1250"},
    {"tha", "windows-874"},  {"tur", "windows-1254"}, {"ukr", "windows-1251"}, {"vna", "windows-1258"},
};

QString folded(const QString& name) { return name.toCaseFolded(); }

// Decodes every line with one decoder; false at the first byte sequence it cannot decode.
bool decodeLines(QByteArrayView bytes, QStringDecoder& decoder, std::vector<QString>& lines)
{
    lines.clear();
    bool ok = true;
    ForEachLine(bytes, [&](QByteArrayView raw) {
        lines.push_back(decoder.decode(raw));
        if (decoder.hasError()) {
            ok = false;
            return false;
        }
        return true;
    });
    return ok;
}

}  // namespace

const char* LegacyCodecOfLanguageFile(const QString& fileName)
{
    const QString base = QFileInfo(fileName).completeBaseName().toLower();
    for (const LegacyCodec& entry : kLegacyCodecs)
        if (base == QLatin1String(entry.file))
            return entry.codec;
    return "windows-1252";
}

LanguageFile LanguageFile::read(const QString& path)
{
    const FileReadResult file = ReadRegularFile(path, kMaxBytes);
    LanguageFile result;
    if (file.status == FileStatus::Missing)
        return result;
    if (file.status != FileStatus::Ok && file.status != FileStatus::TooLarge) {
        ReportFileProblem(path, UnreadableFileText(path, file.error)
                                    + QStringLiteral(" The interface keeps the texts it shows."));
        return result;
    }
    QByteArrayView bytes(file.bytes);
    if (file.status == FileStatus::TooLarge) {
        // What was read ends inside a line: that line is dropped with the rest of the file.
        const qsizetype lastEnd = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
        bytes = bytes.first(lastEnd < 0 ? 0 : lastEnd + 1);
    }
    ParseResult parsed;
    result = parse(bytes, QFileInfo(path).fileName(), &parsed);
    const QString shown = QDir::toNativeSeparators(path);
    if (file.status == FileStatus::TooLarge)
        ReportFileProblem(path, QStringLiteral("The language file \"%1\" is larger than %2 MB: only its first %2 MB "
                                               "are used.")
                                    .arg(shown)
                                    .arg(kMaxBytes / (1024 * 1024)));
    else if (parsed.skippedLines > 0)
        ReportFileProblem(path, QStringLiteral("%1 lines of the language file \"%2\" could not be read and were "
                                               "skipped; their texts stay as they are.")
                                    .arg(parsed.skippedLines)
                                    .arg(shown));
    return result;
}

LanguageFile LanguageFile::parse(QByteArrayView bytes, const QString& fileName, ParseResult* result)
{
    ParseResult counts;
    // A byte-order mark of a UTF-8 file is not part of its first line.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);

    std::vector<QString> lines;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    if (!decodeLines(bytes, utf8, lines)) {
        counts.legacyText = true;
        QStringDecoder legacy(LegacyCodecOfLanguageFile(fileName), QStringConverter::Flag::Stateless);
        if (!legacy.isValid())
            legacy = QStringDecoder(QStringConverter::Latin1, QStringConverter::Flag::Stateless);
        // Bytes the code page does not know become replacement characters: the line is kept.
        lines.clear();
        ForEachLine(bytes, [&](QByteArrayView raw) { lines.push_back(legacy.decode(raw)); });
    }

    LanguageFile file;
    file.m_exists = true;
    Section* current = nullptr;
    for (const QString& line : lines) {
        const QStringView trimmed = QStringView(line).trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')))
            continue;
        // Text files hold no NUL: a line with one is a piece of something else.
        if (line.contains(QChar(0))) {
            ++counts.skippedLines;
            continue;
        }
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            const QString name = close > 0 ? trimmed.mid(1, close - 1).trimmed().toString() : QString();
            if (name.isEmpty()) {
                ++counts.skippedLines;
                current = nullptr;  // its keys would land in the wrong window
                continue;
            }
            // A section seen twice is one section.
            const QString key = folded(name);
            auto it = file.m_sectionIndex.constFind(key);
            if (it == file.m_sectionIndex.constEnd()) {
                it = file.m_sectionIndex.insert(key, qsizetype(file.m_sections.size()));
                file.m_sections.push_back(Section{name, {}, {}});
            }
            current = &file.m_sections[size_t(*it)];
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = equals > 0 ? QStringView(line).left(equals).trimmed().toString() : QString();
        if (!current || key.isEmpty() || line.size() - equals - 1 > kMaxValueChars) {
            ++counts.skippedLines;
            continue;
        }
        // The first occurrence of a key wins, as in the settings file.
        QString name = folded(key);
        if (current->values.contains(name))
            continue;
        QString value = line.mid(equals + 1);
        if (value.isNull())
            value = QLatin1String("");
        current->values.insert(std::move(name), std::move(value));
        current->keys.append(key);
    }
    if (result)
        *result = counts;
    return file;
}

const LanguageFile::Section* LanguageFile::findSection(const QString& name) const
{
    const auto it = m_sectionIndex.constFind(folded(name));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[size_t(*it)];
}

bool LanguageFile::contains(const QString& section, const QString& key) const
{
    return !value(section, key).isNull();
}

QString LanguageFile::value(const QString& section, const QString& key) const
{
    const Section* found = findSection(section);
    if (!found)
        return QString();
    return found->values.value(folded(key));
}

QStringList LanguageFile::sections() const
{
    QStringList names;
    for (const Section& section : m_sections)
        names.append(section.name);
    return names;
}

QStringList LanguageFile::keys(const QString& section) const
{
    const Section* found = findSection(section);
    return found ? found->keys : QStringList();
}
