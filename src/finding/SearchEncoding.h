// The encoding of search queries at the first start, chosen from the system's default language.
#pragma once

class SystemLocale;

// The index in the search encoding list for a system default language identifier; 6 for
// languages without an encoding of their own. The Chinese indexes (3 simplified, 4 traditional)
// are chosen only when the system can decode their code page (936, 950).
int DefaultSearchEncoding(int languageId, const SystemLocale& locale);
