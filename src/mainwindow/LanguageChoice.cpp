/*
 * Turns a Windows language identifier into a file name, first by the special cases and then by a
 * table. Chinese stands outside the table because it also depends on a code page, Arabic because a
 * bit test covers its whole range. Whatever matches nothing gets English.
 */
#include "mainwindow/LanguageChoice.h"

#include "platform/SystemLocale.h"

#include <initializer_list>

namespace {

// A file and the exact identifiers that choose it; a variant not listed gets English, whatever its
// primary language.
struct LanguageFile {
    const char* file;
    std::initializer_list<int> ids;
};

// Languages with a file of their own (the Chinese and Arabic ones are decided before these).
const LanguageFile kLanguageFiles[] = {
    {"cze.lng", {1029}},
    {"gre.lng", {1032}},
    {"heb.lng", {1037}},
    {"ita.lng", {1040, 2064}},
    {"kor.lng", {1042, 2066}},
    {"dut.lng", {1043, 2067}},
    {"nor.lng", {1044, 2068}},
    {"pol.lng", {1045}},
    {"rus.lng", {1049}},
    {"swe.lng", {1053, 2077}},
    {"vna.lng", {1066}},
    {"bul.lng", {1026}},
    {"cat.lng", {1027}},
    {"dan.lng", {1030}},
    {"ger.lng", {1031, 2055, 3079, 4103, 5127}},
    // Every Spanish variant but Uruguay (14346), which has its own file.
    {"spa.lng", {1034, 2058, 3082, 4106, 5130, 6154, 7178, 8202, 9226, 10250, 11274, 12298, 13322,
                 15370, 16394, 17418, 18442, 19466, 20490}},
    {"fin.lng", {1035}},
    {"fre.lng", {1036, 2060, 3084, 4108, 5132, 6156}},
    {"hun.lng", {1038}},
    {"jpn.lng", {1041}},
    {"por.lng", {1046, 2070}},
    {"rom.lng", {1048}},
    {"cro.lng", {1050, 2074}},
    {"slk.lng", {1051}},
    {"tha.lng", {1054}},
    {"tur.lng", {1055}},
    {"ukr.lng", {1058}},
    {"slo.lng", {1060}},
    {"uru.lng", {14346}},
};

// The low ten bits are the primary language and the rest the sublanguage. 2049 is 2 * 1024 + 1 and
// passes; 1 has sublanguage 0 and 17409 has 17, so both fail.
bool IsArabic(int languageId)
{
    // 1025, 2049, ... 16385: primary language 0x01 with sublanguages 1 to 16.
    return (languageId & 0x3FF) == 0x01 && (languageId >> 10) >= 1 && (languageId >> 10) <= 16;
}

}  // namespace

QString DefaultLanguageFile(int languageId, const SystemLocale& locale)
{
    // Without code page 936 these two fall through every later test and end at English.
    if ((languageId == 2052 || languageId == 4100) && locale.isValidCodePage(936))
        return QStringLiteral("chs.lng");
    if (IsArabic(languageId))
        return QStringLiteral("ara.lng");
    if (languageId == 1028 || languageId == 3076)
        return locale.isValidCodePage(950) ? QStringLiteral("cht.lng") : QStringLiteral("eng.lng");
    for (const LanguageFile& entry : kLanguageFiles)
        for (int id : entry.ids)
            if (id == languageId)
                return QString::fromLatin1(entry.file);
    return QStringLiteral("eng.lng");
}
