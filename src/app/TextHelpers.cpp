#include "app/TextHelpers.h"

QString ShortenForMenu(const QString& text, int n)
{
    QString result = text;
    if (n > 0 && result.size() > n) {
        int cut = n;
        // Never keep half of a surrogate pair.
        if (result.at(cut - 1).isHighSurrogate())
            --cut;
        result.truncate(cut);
        result += QLatin1String("...");
    }
    result.replace(QLatin1Char('&'), QLatin1String("&&"));
    return result;
}

QString StripQuotes(const QString& text)
{
    // Narrowed as a view: a hand-over of a million quotes is one pass, not a copy per quote.
    QStringView s(text);
    qsizetype start = 0;
    while (start < s.size() && s.at(start) == QLatin1Char(' '))
        ++start;
    s = s.mid(start);
    while (s.startsWith(QLatin1Char('"'))) {
        if (s.size() >= 2 && s.endsWith(QLatin1Char('"')))
            s = s.mid(1, s.size() - 2);
        else
            s = s.mid(1);
    }
    return s.size() == text.size() ? text : s.toString();
}

namespace {
bool IsDirectionControl(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}
}  // namespace

QString WithoutDirectionControls(const QString& text)
{
    QString result = text;
    result.removeIf([](QChar c) { return IsDirectionControl(c.unicode()); });
    return result;
}

bool IsScriptAddress(const QString& text)
{
    QString address = text;
    // Address parsers drop tabs and line breaks anywhere, and controls and spaces at the ends.
    address.removeIf([](QChar c) { return c == u'\t' || c == u'\n' || c == u'\r'; });
    qsizetype from = 0;
    while (from < address.size()
           && (address.at(from).unicode() <= 0x20 || address.at(from) == u'"' || address.at(from) == u'\''))
        ++from;
    return QStringView(address).mid(from).startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive);
}
