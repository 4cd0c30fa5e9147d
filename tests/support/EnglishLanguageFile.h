// The English language file as the program's own texts make it: every window of the table of
// translated windows, walked in English, and the message table.
#pragma once

#include "app/FormTexts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TranslationHost;

struct LanguageSection {
    QString name;
    QList<FormText> texts;  // each key once, in walk order
};

// The sections of the English file: the windows in the table's order, then "Messages". A window
// that never translates itself has no section; its name goes to `untranslated`.
QList<LanguageSection> EnglishTexts(TranslationHost& host, QStringList* untranslated = nullptr);

// The text of a language file of these sections (UTF-8, CR LF lines, an empty line after each
// section).
QByteArray LanguageFileText(const QList<LanguageSection>& sections);
