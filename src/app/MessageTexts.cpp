#include "app/MessageTexts.h"

#include <QHash>

namespace {
QHash<QString, QString>& texts()
{
    static QHash<QString, QString> table{
        {"COAH", "Open All Home Pages"},
        {"scfmRecover",
         "Orvex Browser did not shutdown properly last time. Do you want to recover all opened pages?"},
        {"sSecureSite40", "You are browsing a 40 bit SSL secured web site."},
        {"sSecureSite56", "You are browsing a 56 bit SSL secured web site."},
        {"sSecureSite128", "You are browsing a 128 bit SSL secured web site."},
        {"sSecureSite", "You are browsing a secure web site."},
        {"sOpenAllRecents", "Open All Recently Opened Pages"},
        {"sClearAllRecents", "Clear Recently Opened Page List"},
        {"scfmClearRecent", "Are you sure you want to clear recently opened page list?"},
        // Internet Options, until the options dialog has the engine's pages.
        {"sEngineOptionsLater",
         "The settings of the web engine (connections, cookies, cache) will be part of Orvex Browser Options. "
         "This version does not have them yet."},
    };
    return table;
}
}  // namespace

QString MessageText(const char* key)
{
    return texts().value(QString::fromLatin1(key));
}

void SetMessageText(const QString& key, const QString& text)
{
    texts().insert(key, text);
}
