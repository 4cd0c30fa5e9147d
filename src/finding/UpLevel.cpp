#include "finding/UpLevel.h"

namespace {
const QString kSchemeMark = QStringLiteral("://");

struct Parts {
    QString scheme;  // up to and including the first "://"; empty when there is none
    QString rest;
    bool file = false;
};

// The address split after its first "://". A local file's path starts with "/" on this
// platform; that "/" stays with the scheme, so the path climbs as a drive path would and a
// folder name is never taken for a host.
Parts SplitScheme(const QString& address)
{
    const qsizetype mark = address.indexOf(kSchemeMark);
    if (mark < 0)
        return {QString(), address, false};
    Parts parts{address.left(mark + kSchemeMark.size()), address.mid(mark + kSchemeMark.size()), false};
    parts.file = parts.scheme.compare(QLatin1String("file://"), Qt::CaseInsensitive) == 0;
    if (parts.file && parts.rest.startsWith(u'/')) {
        parts.scheme += u'/';
        parts.rest.remove(0, 1);
    }
    return parts;
}

QString HostOfRest(const QString& remainder)
{
    QString rest = remainder;
    if (rest.indexOf(u'/', 1) >= 0)
        rest = rest.left(rest.indexOf(u'/'));
    return rest.indexOf(u'.', 1) >= 0 ? rest : QString();
}

// A host whose first label can give way to "www": not already "www", and at least two labels
// left after the first one ("a.b.c" yes, "b.c" no).
bool HasReplaceableLabel(const QString& host)
{
    if (host.isEmpty())
        return false;
    const qsizetype dot = host.indexOf(u'.');
    const QString first = dot < 0 ? host : host.left(dot);
    if (first.compare(QLatin1String("www"), Qt::CaseInsensitive) == 0)
        return false;
    const QString after = dot < 0 ? QString() : host.mid(dot + 1);
    return after.indexOf(u'.', 1) >= 0;
}

// Guards the menu against a rule change that would stop shortening the address.
constexpr int kMaxLevels = 256;
}  // namespace

QString HostOfURL(const QString& address)
{
    const Parts parts = SplitScheme(address);
    return parts.file ? QString() : HostOfRest(parts.rest);
}

bool CanGoUp(const QString& address)
{
    const Parts parts = SplitScheme(address);
    const qsizetype slash = parts.rest.indexOf(u'/');
    if (slash >= 1 && slash != parts.rest.size() - 1)
        return true;
    return !parts.file && HasReplaceableLabel(HostOfRest(parts.rest));
}

QString UpOneLevel(const QString& address)
{
    const Parts parts = SplitScheme(address);
    const QString& rest = parts.rest;
    // The last "/" before the final character: a trailing "/" names the folder itself.
    const qsizetype slash = rest.size() >= 2 ? rest.lastIndexOf(u'/', rest.size() - 2) : -1;
    if (slash >= 1)
        return parts.scheme + rest.left(slash + 1);
    const QString host = parts.file ? QString() : HostOfRest(rest);
    if (!HasReplaceableLabel(host))
        return QString();
    return parts.scheme + QStringLiteral("www") + host.mid(host.indexOf(u'.'));
}

QStringList UpLevels(const QString& address)
{
    QStringList levels;
    QString current = address;
    while (levels.size() < kMaxLevels && CanGoUp(current)) {
        current = UpOneLevel(current);
        if (current.isEmpty())
            break;
        levels << current;
    }
    return levels;
}
