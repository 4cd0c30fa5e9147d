#include "app/TextHelpers.h"

#include "platform/EngineLinkRouting.h"

#include <QUrl>
#include <optional>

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

namespace {
// Characters that the ways to a page drop in front of an address: spaces of every kind (the
// engine's trim takes Unicode spaces too), control characters and quotes.
bool DroppedInFront(QChar c)
{
    return c.unicode() <= 0x20 || c.isSpace() || c == u'"' || c == u'\'';
}

// Whether the engine loads the text as a script: the text trimmed as the engine trims it, then
// read as typed input, exactly as the page's engine is sent it.
bool EngineRunsAsScript(const QString& text)
{
    const std::optional<QUrl> url = EngineLinkRouting::engineUrl(text.trimmed());
    return url && url->scheme().compare(QLatin1String("javascript"), Qt::CaseInsensitive) == 0;
}
}  // namespace

bool IsScriptAddress(const QString& text)
{
    // The texts the engine may be sent for this one: as given, and with the quotes dropped once
    // by the page manager and once more by the page window.
    const QString once = StripQuotes(text);
    if (EngineRunsAsScript(text) || EngineRunsAsScript(once) || EngineRunsAsScript(StripQuotes(once)))
        return true;
    // Read as an address bar reads it, whatever way it goes: tabs and line breaks anywhere and
    // spaces, controls and quotes in front never hide the scheme.
    QString address = text;
    address.removeIf([](QChar c) { return c == u'\t' || c == u'\n' || c == u'\r'; });
    qsizetype from = 0;
    while (from < address.size() && DroppedInFront(address.at(from)))
        ++from;
    return QStringView(address).mid(from).startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive);
}
