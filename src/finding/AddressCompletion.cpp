#include "finding/AddressCompletion.h"

#include "app/TextHelpers.h"

#include <QSet>

namespace {
bool NeedsScheme(const QString& text)
{
    return !text.contains(QLatin1String("\\\\"))     // a network path
           && !text.contains(QLatin1String(":\\"))  // a drive path
           && !text.contains(QLatin1String("://")) && !IsLocalPath(text);
}

// The candidate without its scheme, and without a "www." after that, for matching a text
// typed without them.
bool Matches(const QString& candidate, const QString& typed)
{
    QString rest = candidate;
    if (rest.startsWith(typed, Qt::CaseInsensitive))
        return true;
    const qsizetype mark = rest.indexOf(QLatin1String("://"));
    if (mark >= 0) {
        rest = rest.mid(mark + 3);
        if (rest.startsWith(typed, Qt::CaseInsensitive))
            return true;
    }
    return rest.startsWith(QLatin1String("www."), Qt::CaseInsensitive) && rest.mid(4).startsWith(typed, Qt::CaseInsensitive);
}
}  // namespace

QString CompleteTypedAddress(const QString& typed, Qt::KeyboardModifiers modifiers,
                             const KeywordCheckFunction& keywordCheck)
{
    QString text = StripQuotes(typed);

    // Ctrl is tested first: Ctrl+Alt gives ".com", while Ctrl+Shift+Alt fails the first test and
    // gives ".net". Ctrl+Shift alone leaves the text unwrapped.
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::ShiftModifier))
        text = QStringLiteral("http://www.") + text + QStringLiteral(".com");
    else if (modifiers & Qt::AltModifier)
        text = QStringLiteral("http://www.") + text + QStringLiteral(".net");

    // The add-in is asked about the wrapped text, not the text as typed.
    const KeywordAddIn::Check check = keywordCheck ? keywordCheck(text) : KeywordAddIn::Check::Absent;
    const bool addInLeavesIt = check == KeywordAddIn::Check::Keyword || check == KeywordAddIn::Check::Unusable;
    if (!addInLeavesIt && NeedsScheme(text))
        text.prepend(QStringLiteral("http://"));
    return text;
}

bool IsLocalPath(const QString& text)
{
    return text.startsWith(u'/') || text == QLatin1String("~") || text.startsWith(QLatin1String("~/"));
}

QString ExpandHomeFolder(const QString& text, const QString& homeFolder)
{
    const QString path = StripQuotes(text);
    QString home = homeFolder;
    // Stops at one character, so the home folder "/" is not chopped to nothing.
    while (home.size() > 1 && home.endsWith(u'/'))
        home.chop(1);
    if (path == QLatin1String("~"))
        return home;
    // With the home folder "/", "~/a" becomes "/a" and not "//a".
    if (path.startsWith(QLatin1String("~/")))
        return (home == QLatin1String("/") ? QString() : home) + path.mid(1);
    return text;
}

bool OpensInNewPage(bool newAddressSetting, bool pageOpen, Qt::KeyboardModifiers held)
{
    return newAddressSetting || !pageOpen || (held & Qt::ShiftModifier);
}

QStringList AddressSuggestions(const QString& typed, const QStringList& candidates, int limit)
{
    QStringList out;
    if (typed.isEmpty() || limit <= 0)
        return out;
    // Repeats are found by exact text, so two candidates that differ in case can both be
    // suggested.
    QSet<QString> seen;
    for (const QString& candidate : candidates) {
        if (out.size() >= limit)
            break;
        if (seen.contains(candidate))
            continue;
        if (Matches(candidate, typed)) {
            out << candidate;
            seen.insert(candidate);
        }
    }
    return out;
}
