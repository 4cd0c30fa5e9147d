#include "platform/OfflineFilter.h"

#include <QSet>

bool IsNetworkScheme(const QString& scheme)
{
    // QUrl keeps schemes in lower case.
    static const QSet<QString> network{"http", "https", "ws", "wss", "ftp"};
    return network.contains(scheme);
}
