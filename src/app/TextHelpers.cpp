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
    QString s = text;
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
    return s;
}
