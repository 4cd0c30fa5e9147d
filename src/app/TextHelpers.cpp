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
