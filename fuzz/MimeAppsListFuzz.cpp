// A "mimeapps.list" of the user's, edited for one type: the type then reads as what was written,
// every other type's default reads as before, and removing the entry again leaves none.
#include "FuzzTargets.h"

#include "platform/XdgRegistration.h"

void FuzzMimeAppsList(QByteArrayView data)
{
    const QString type = QStringLiteral("x-scheme-handler/https");
    const QStringList others{QStringLiteral("text/html"), QStringLiteral("x-scheme-handler/http"),
                             QStringLiteral("image/png")};
    const QStringList ids{QStringLiteral("org.orvex_browser.OrvexBrowser.desktop"), QStringLiteral("other.desktop")};
    for (const QString& id : DefaultApplicationsIn(data, type))
        FUZZ_CHECK(IsDesktopId(id));
    const QByteArray set = WithDefaultApplications(data, type, ids);
    FUZZ_CHECK(DefaultApplicationsIn(set, type) == ids);
    for (const QString& other : others)
        FUZZ_CHECK(DefaultApplicationsIn(set, other) == DefaultApplicationsIn(data, other));
    const QByteArray removed = WithDefaultApplications(set, type, {});
    FUZZ_CHECK(DefaultApplicationsIn(removed, type).isEmpty());
    for (const QString& other : others)
        FUZZ_CHECK(DefaultApplicationsIn(removed, other) == DefaultApplicationsIn(data, other));
}
