// The message texts of the program by key, starting as the English defaults; the interface
// language file may replace them.
#pragma once

#include <QString>
#include <QStringList>

QString MessageText(const char* key);
void SetMessageText(const QString& key, const QString& text);
// The keys of every message, in a fixed order (the language files list them so).
QStringList MessageKeys();
// The built-in English text of a message.
QString DefaultMessageText(const QString& key);
// Every message back to its English text (a new run starts so).
void RestoreDefaultMessageTexts();
