#include "finding/KeywordFile.h"

#include "platform/TextLines.h"

#include <QStringDecoder>
#include <QUtf8StringView>
#include <array>

namespace {

bool isDamaged(QByteArrayView raw)
{
    return raw.size() > KeywordLimits::kMaxLineBytes || raw.contains('\0');
}

// A line in an older code page grows up to three times as UTF-8: one longer than a third of
// the bound would come back damaged once written, so it counts as damaged now.
bool isDamagedLegacy(QByteArrayView raw)
{
    return raw.size() > KeywordLimits::kMaxLineBytes / 3;
}

// Decodes lines in one code page; unusable when the system has no converter for it.
class LegacyDecoder {
public:
    explicit LegacyDecoder(const char* name) : m_decoder(name, QStringConverter::Flag::Stateless) {}
    bool valid() const { return m_decoder.isValid(); }
    // False when the bytes are not text in this code page.
    bool decode(QByteArrayView raw, QString& out)
    {
        m_decoder.resetState();
        out = m_decoder.decode(raw);
        return !m_decoder.hasError();
    }

private:
    QStringDecoder m_decoder;
};

}  // namespace

KeywordsRead ParseKeywords(QByteArrayView bytes, const char* legacyCodePage)
{
    KeywordsRead result;
    result.status = FileStatus::Ok;
    LegacyDecoder legacy(legacyCodePage ? legacyCodePage : "windows-1252");
    // Every byte is a character of Windows-1252 as the converters read it: the last resort.
    LegacyDecoder western("windows-1252");
    ForEachLine(bytes, [&](QByteArrayView raw) {
        if (raw.isEmpty())
            return;
        if (isDamaged(raw)) {
            ++result.damaged;
            return;
        }
        QString keyword;
        if (QUtf8StringView(raw.data(), raw.size()).isValidUtf8()) {
            keyword = QString::fromUtf8(raw);
            // A byte order mark (of a file saved by an editor) is no part of the keyword.
            if (keyword.startsWith(QChar(0xFEFF)))
                keyword.remove(0, 1);
        } else if (isDamagedLegacy(raw)) {
            ++result.damaged;
            return;
        } else if (!(legacy.valid() && legacy.decode(raw, keyword))) {
            if (!(western.valid() && western.decode(raw, keyword)))
                keyword = QString::fromLatin1(raw);
        }
        if (!keyword.isEmpty())
            result.keywords.append(std::move(keyword));
    });
    if (result.damaged > 0)
        result.bytes = bytes.toByteArray();
    return result;
}

KeywordsRead ReadKeywords(const QString& path, const char* legacyCodePage)
{
    const FileReadResult file = ReadRegularFile(path, KeywordLimits::kMaxFileBytes);
    if (file.status == FileStatus::Missing)
        return KeywordsRead{};
    if (!file.ok()) {
        KeywordsRead result;
        result.status = file.status;
        result.error = file.error;
        return result;
    }
    return ParseKeywords(file.bytes, legacyCodePage);
}

QByteArray SerializeKeywords(const QStringList& keywords)
{
    QByteArray out;
    for (QString keyword : keywords) {
        for (QChar& c : keyword)
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
                c = QLatin1Char(' ');
        out += keyword.toUtf8();
        out += "\r\n";
    }
    return out;
}

namespace {
QChar folded(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + ('a' - 'A')) : c;
}

bool sameFolded(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (folded(a.at(i)) != folded(b.at(i)))
            return false;
    return true;
}
}  // namespace

QString FoldedKeyword(const QString& keyword)
{
    QString result = keyword;
    for (QChar& c : result)
        c = folded(c);
    return result;
}

bool AppendKeyword(QStringList& keywords, const QString& keyword)
{
    if (keyword.isEmpty())
        return false;
    for (const QString& line : std::as_const(keywords))
        if (sameFolded(line, keyword))
            return false;
    keywords.append(keyword);
    return true;
}

const char* KeywordFileCodePage(int searchEncoding)
{
    static constexpr std::array<const char*, 15> kCodePages{
        "windows-1256", "windows-1257", "windows-1250", "GBK",          "Big5",
        "windows-1251", "windows-1252", "windows-1253", "windows-1255", "Shift_JIS",
        "windows-949",  "windows-874",  "windows-1254", "windows-1258", "windows-1252"};
    if (searchEncoding < 0 || searchEncoding >= int(kCodePages.size()))
        return "windows-1252";
    return kCodePages.at(searchEncoding);
}
