/*
 * Turns a Qt locale into a Windows language identifier and tells whether text in a numbered
 * Windows code page can be decoded by Qt here. Both answers come from constant tables searched
 * from top to bottom, so there is no state to set up and no order of calls to keep. The language
 * lookup goes from the particular to the general: script for Serbian, exact language and
 * territory, script for Chinese, language alone, then English. The code page lookup takes an
 * encoding name from its table and lets Qt decide. QtSystemLocale offers both through the
 * SystemLocale interface, holding only the locale it was made with.
 */
#include "platform/SystemLocale.h"

#include <QStringDecoder>
#include <iterator>

namespace {

// The answer when no rule places a language: sublanguage 1 and primary language 9, so (1 << 10) |
// 9 = 0x0409.
constexpr int kEnglishUnitedStates = 0x0409;

// One row of the language table. A pair of language and territory should appear once, because the
// search returns the first row that matches and a later duplicate would never be reached.
struct LocaleId {
    QLocale::Language language;
    // AnyTerritory: the identifier of the language in territories without an entry of their own.
    QLocale::Territory territory;
    // Austrian German shows the packing: 0x0C07 is (3 << 10) | 7, sublanguage 3 of primary
    // language 7. The low bits alone do not tell Qt's languages apart: Croatian and Bosnian both
    // have 0x1A there, and Bokmal and Nynorsk both have 0x14, so the whole number has to be
    // stored.
    int id;
};

// Windows language identifiers: the primary language in the low 10 bits, the sublanguage above.
constexpr LocaleId kLocaleIds[] = {
    // Arabic
    {QLocale::Arabic, QLocale::SaudiArabia, 0x0401},
    {QLocale::Arabic, QLocale::Iraq, 0x0801},
    {QLocale::Arabic, QLocale::Egypt, 0x0C01},
    {QLocale::Arabic, QLocale::Libya, 0x1001},
    {QLocale::Arabic, QLocale::Algeria, 0x1401},
    {QLocale::Arabic, QLocale::Morocco, 0x1801},
    {QLocale::Arabic, QLocale::Tunisia, 0x1C01},
    {QLocale::Arabic, QLocale::Oman, 0x2001},
    {QLocale::Arabic, QLocale::Yemen, 0x2401},
    {QLocale::Arabic, QLocale::Syria, 0x2801},
    {QLocale::Arabic, QLocale::Jordan, 0x2C01},
    {QLocale::Arabic, QLocale::Lebanon, 0x3001},
    {QLocale::Arabic, QLocale::Kuwait, 0x3401},
    {QLocale::Arabic, QLocale::UnitedArabEmirates, 0x3801},
    {QLocale::Arabic, QLocale::Bahrain, 0x3C01},
    {QLocale::Arabic, QLocale::Qatar, 0x4001},
    {QLocale::Arabic, QLocale::AnyTerritory, 0x0401},
    {QLocale::Bulgarian, QLocale::AnyTerritory, 0x0402},
    {QLocale::Catalan, QLocale::AnyTerritory, 0x0403},
    // Chinese (a locale without a territory of its own is placed by its script, below)
    {QLocale::Chinese, QLocale::Taiwan, 0x0404},
    {QLocale::Chinese, QLocale::China, 0x0804},
    {QLocale::Chinese, QLocale::HongKong, 0x0C04},
    {QLocale::Chinese, QLocale::Singapore, 0x1004},
    {QLocale::Chinese, QLocale::Macao, 0x1404},
    {QLocale::Czech, QLocale::AnyTerritory, 0x0405},
    {QLocale::Danish, QLocale::AnyTerritory, 0x0406},
    // German
    {QLocale::German, QLocale::Germany, 0x0407},
    {QLocale::German, QLocale::Switzerland, 0x0807},
    {QLocale::German, QLocale::Austria, 0x0C07},
    {QLocale::German, QLocale::Luxembourg, 0x1007},
    {QLocale::German, QLocale::Liechtenstein, 0x1407},
    {QLocale::German, QLocale::AnyTerritory, 0x0407},
    {QLocale::Greek, QLocale::AnyTerritory, 0x0408},
    // English
    {QLocale::English, QLocale::UnitedStates, 0x0409},
    {QLocale::English, QLocale::UnitedKingdom, 0x0809},
    {QLocale::English, QLocale::Australia, 0x0C09},
    {QLocale::English, QLocale::Canada, 0x1009},
    {QLocale::English, QLocale::NewZealand, 0x1409},
    {QLocale::English, QLocale::Ireland, 0x1809},
    {QLocale::English, QLocale::SouthAfrica, 0x1C09},
    {QLocale::English, QLocale::Jamaica, 0x2009},
    {QLocale::English, QLocale::Belize, 0x2809},
    {QLocale::English, QLocale::TrinidadAndTobago, 0x2C09},
    {QLocale::English, QLocale::Zimbabwe, 0x3009},
    {QLocale::English, QLocale::Philippines, 0x3409},
    {QLocale::English, QLocale::India, 0x4009},
    {QLocale::English, QLocale::Malaysia, 0x4409},
    {QLocale::English, QLocale::Singapore, 0x4809},
    {QLocale::English, QLocale::AnyTerritory, 0x0409},
    // Spanish (Spain: the modern sort, the one Windows reports)
    {QLocale::Spanish, QLocale::Spain, 0x0C0A},
    {QLocale::Spanish, QLocale::Mexico, 0x080A},
    {QLocale::Spanish, QLocale::Guatemala, 0x100A},
    {QLocale::Spanish, QLocale::CostaRica, 0x140A},
    {QLocale::Spanish, QLocale::Panama, 0x180A},
    {QLocale::Spanish, QLocale::DominicanRepublic, 0x1C0A},
    {QLocale::Spanish, QLocale::Venezuela, 0x200A},
    {QLocale::Spanish, QLocale::Colombia, 0x240A},
    {QLocale::Spanish, QLocale::Peru, 0x280A},
    {QLocale::Spanish, QLocale::Argentina, 0x2C0A},
    {QLocale::Spanish, QLocale::Ecuador, 0x300A},
    {QLocale::Spanish, QLocale::Chile, 0x340A},
    {QLocale::Spanish, QLocale::Uruguay, 0x380A},
    {QLocale::Spanish, QLocale::Paraguay, 0x3C0A},
    {QLocale::Spanish, QLocale::Bolivia, 0x400A},
    {QLocale::Spanish, QLocale::ElSalvador, 0x440A},
    {QLocale::Spanish, QLocale::Honduras, 0x480A},
    {QLocale::Spanish, QLocale::Nicaragua, 0x4C0A},
    {QLocale::Spanish, QLocale::PuertoRico, 0x500A},
    {QLocale::Spanish, QLocale::UnitedStates, 0x540A},
    {QLocale::Spanish, QLocale::AnyTerritory, 0x0C0A},
    {QLocale::Finnish, QLocale::AnyTerritory, 0x040B},
    // French
    {QLocale::French, QLocale::France, 0x040C},
    {QLocale::French, QLocale::Belgium, 0x080C},
    {QLocale::French, QLocale::Canada, 0x0C0C},
    {QLocale::French, QLocale::Switzerland, 0x100C},
    {QLocale::French, QLocale::Luxembourg, 0x140C},
    {QLocale::French, QLocale::Monaco, 0x180C},
    {QLocale::French, QLocale::AnyTerritory, 0x040C},
    {QLocale::Hebrew, QLocale::AnyTerritory, 0x040D},
    {QLocale::Hungarian, QLocale::AnyTerritory, 0x040E},
    {QLocale::Icelandic, QLocale::AnyTerritory, 0x040F},
    {QLocale::Italian, QLocale::Switzerland, 0x0810},
    {QLocale::Italian, QLocale::AnyTerritory, 0x0410},
    {QLocale::Japanese, QLocale::AnyTerritory, 0x0411},
    {QLocale::Korean, QLocale::AnyTerritory, 0x0412},
    {QLocale::Dutch, QLocale::Belgium, 0x0813},
    {QLocale::Dutch, QLocale::AnyTerritory, 0x0413},
    {QLocale::NorwegianBokmal, QLocale::AnyTerritory, 0x0414},
    {QLocale::NorwegianNynorsk, QLocale::AnyTerritory, 0x0814},
    {QLocale::Polish, QLocale::AnyTerritory, 0x0415},
    {QLocale::Portuguese, QLocale::Brazil, 0x0416},
    {QLocale::Portuguese, QLocale::AnyTerritory, 0x0816},
    {QLocale::Romanian, QLocale::Moldova, 0x0818},
    {QLocale::Romanian, QLocale::AnyTerritory, 0x0418},
    {QLocale::Russian, QLocale::Moldova, 0x0819},
    {QLocale::Russian, QLocale::AnyTerritory, 0x0419},
    {QLocale::Croatian, QLocale::BosniaAndHerzegovina, 0x101A},
    {QLocale::Croatian, QLocale::AnyTerritory, 0x041A},
    // Serbian is placed by its script, below.
    {QLocale::Bosnian, QLocale::AnyTerritory, 0x141A},
    {QLocale::Slovak, QLocale::AnyTerritory, 0x041B},
    {QLocale::Albanian, QLocale::AnyTerritory, 0x041C},
    {QLocale::Swedish, QLocale::Finland, 0x081D},
    {QLocale::Swedish, QLocale::AnyTerritory, 0x041D},
    {QLocale::Thai, QLocale::AnyTerritory, 0x041E},
    {QLocale::Turkish, QLocale::AnyTerritory, 0x041F},
    {QLocale::Urdu, QLocale::AnyTerritory, 0x0420},
    {QLocale::Indonesian, QLocale::AnyTerritory, 0x0421},
    {QLocale::Ukrainian, QLocale::AnyTerritory, 0x0422},
    {QLocale::Belarusian, QLocale::AnyTerritory, 0x0423},
    {QLocale::Slovenian, QLocale::AnyTerritory, 0x0424},
    {QLocale::Estonian, QLocale::AnyTerritory, 0x0425},
    {QLocale::Latvian, QLocale::AnyTerritory, 0x0426},
    {QLocale::Lithuanian, QLocale::AnyTerritory, 0x0427},
    {QLocale::Persian, QLocale::AnyTerritory, 0x0429},
    {QLocale::Vietnamese, QLocale::AnyTerritory, 0x042A},
    {QLocale::Armenian, QLocale::AnyTerritory, 0x042B},
    {QLocale::Basque, QLocale::AnyTerritory, 0x042D},
    {QLocale::Macedonian, QLocale::AnyTerritory, 0x042F},
    {QLocale::Afrikaans, QLocale::AnyTerritory, 0x0436},
    {QLocale::Georgian, QLocale::AnyTerritory, 0x0437},
    {QLocale::Faroese, QLocale::AnyTerritory, 0x0438},
    {QLocale::Hindi, QLocale::AnyTerritory, 0x0439},
    {QLocale::Malay, QLocale::AnyTerritory, 0x043E},
    {QLocale::Kazakh, QLocale::AnyTerritory, 0x043F},
    {QLocale::Swahili, QLocale::AnyTerritory, 0x0441},
    {QLocale::Galician, QLocale::AnyTerritory, 0x0456},
};

// Pairs a code page number with the encoding name that QStringDecoder is asked for. Two numbers
// may share a name, as 20932 and 51932 do with EUC-JP, but a number belongs in one row only, since
// the first match settles the answer.
struct CodePage {
    int number;
    const char* codec;
};

// A row here is necessary but not sufficient: the name still has to be known to the Qt in use. The
// rows are in ascending order for the reader; the search does not depend on it.
constexpr CodePage kCodePages[] = {
    {437, "IBM437"},          {737, "IBM737"},         {775, "IBM775"},
    {850, "IBM850"},          {852, "IBM852"},         {855, "IBM855"},
    {857, "IBM857"},          {860, "IBM860"},         {861, "IBM861"},
    {862, "IBM862"},          {863, "IBM863"},         {864, "IBM864"},
    {865, "IBM865"},          {866, "IBM866"},         {869, "IBM869"},
    {874, "windows-874"},     {932, "Shift_JIS"},      {936, "GBK"},
    {949, "windows-949"},     {950, "Big5"},           {1200, "UTF-16LE"},
    {1201, "UTF-16BE"},       {1250, "windows-1250"},  {1251, "windows-1251"},
    {1252, "windows-1252"},   {1253, "windows-1253"},  {1254, "windows-1254"},
    {1255, "windows-1255"},   {1256, "windows-1256"},  {1257, "windows-1257"},
    {1258, "windows-1258"},   {10000, "macintosh"},    {12000, "UTF-32LE"},
    {12001, "UTF-32BE"},      {20127, "US-ASCII"},     {20866, "KOI8-R"},
    {20932, "EUC-JP"},        {21866, "KOI8-U"},       {28591, "ISO-8859-1"},
    {28592, "ISO-8859-2"},    {28593, "ISO-8859-3"},   {28594, "ISO-8859-4"},
    {28595, "ISO-8859-5"},    {28596, "ISO-8859-6"},   {28597, "ISO-8859-7"},
    {28598, "ISO-8859-8"},    {28599, "ISO-8859-9"},   {28603, "ISO-8859-13"},
    {28605, "ISO-8859-15"},   {50220, "ISO-2022-JP"},  {51932, "EUC-JP"},
    {51936, "GB2312"},        {51949, "EUC-KR"},       {52936, "HZ-GB-2312"},
    {54936, "GB18030"},       {65000, "UTF-7"},        {65001, "UTF-8"},
};

}  // namespace

// Each step below returns at once when it applies, so their order is the precedence. A new
// language needs at least an AnyTerritory row, or its locales in unlisted territories end up as
// English.
int LanguageIdOf(const QLocale& locale)
{
    const QLocale::Language language = locale.language();
    // Qt fills in a likely territory when a locale is made from a language alone (German gives
    // Germany), so such a locale usually matches an exact row.
    const QLocale::Territory territory = locale.territory();

    // Serbian has no rows in the table, so without this step it would come out as English. The
    // territory plays no part: Latin script gives 0x081A, and any other script 0x0C1A.
    if (language == QLocale::Serbian)
        return locale.script() == QLocale::LatinScript ? 0x081A : 0x0C1A;

    // Exact pairs first: German in Switzerland gives 0x0807, not the general 0x0407.
    for (const LocaleId& entry : kLocaleIds)
        if (entry.language == language && entry.territory == territory)
            return entry.id;

    // Reached only by Chinese outside the five listed territories, so a listed territory outweighs
    // the script: Hong Kong gives 0x0C04 even for simplified characters. Chinese has no
    // AnyTerritory row, so this step must answer for every remaining case.
    if (language == QLocale::Chinese)
        return locale.script() == QLocale::TraditionalChineseScript ? 0x0404 : 0x0804;

    // A second pass, so that a general row cannot hide an exact one wherever the two stand in the
    // table. Portuguese in Angola fails the first pass and gets 0x0816 here, not Brazil's 0x0416.
    for (const LocaleId& entry : kLocaleIds)
        if (entry.language == language && entry.territory == QLocale::AnyTerritory)
            return entry.id;

    // Welsh, for example, has no row at all and ends here; callers get a usable identifier and no
    // sign that the language was unknown.
    return kEnglishUnitedStates;
}

int QtSystemLocale::defaultLanguageId() const
{
    return LanguageIdOf(m_locale);
}

// False has two meanings that the caller cannot tell apart: the number is not in the table, or Qt
// has no decoder for its encoding.
bool QtSystemLocale::isValidCodePage(int codePage) const
{
    // The first matching number decides, even when the answer is false. Making a decoder is the
    // test itself, as support depends on the Qt build: the Unicode encodings and ISO-8859-1 are
    // built in, while names such as KOI8-R generally need ICU.
    for (const CodePage& entry : kCodePages)
        if (entry.number == codePage)
            return QStringDecoder(entry.codec).isValid();
    // Numbers without a row, such as 0, are refused without asking Qt.
    return false;
}
