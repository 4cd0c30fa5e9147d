// The language file of the first start, chosen from the system's default language.
#pragma once

#include <QString>

class SystemLocale;

// The language file name ("chs.lng", "ger.lng", ...) for a system default language identifier;
// "eng.lng" for languages without a file of their own. The Chinese files are chosen only when the
// system can decode their code page (936 simplified, 950 traditional).
QString DefaultLanguageFile(int languageId, const SystemLocale& locale);
