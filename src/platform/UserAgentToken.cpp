#include "platform/UserAgentToken.h"

namespace {
QString commentText(const QString& token)
{
    QString clean;
    clean.reserve(token.size());
    for (const QChar c : token)
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f && c != '(' && c != ')' && c != '\\')
            clean += c;
    return clean.simplified();
}
}  // namespace

QString WithUserAgentToken(const QString& userAgent, const QString& token)
{
    const QString clean = commentText(token);
    if (clean.isEmpty() || userAgent.contains(clean))
        return userAgent;
    const qsizetype open = userAgent.indexOf('(');
    const qsizetype close = open < 0 ? -1 : userAgent.indexOf(')', open);
    if (close < 0)
        return userAgent.isEmpty() ? QStringLiteral("(%1)").arg(clean)
                                   : QStringLiteral("%1 (%2)").arg(userAgent, clean);
    // An empty comment "()" takes the token alone.
    const bool empty = userAgent.mid(open + 1, close - open - 1).trimmed().isEmpty();
    QString out = userAgent;
    out.insert(close, empty ? clean : QStringLiteral("; ") + clean);
    return out;
}
