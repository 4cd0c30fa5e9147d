// The message texts of the program by key, starting as the English defaults; the interface
// language file may replace them.
#pragma once

#include <QString>

QString MessageText(const char* key);
void SetMessageText(const QString& key, const QString& text);
