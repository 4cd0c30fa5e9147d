#include "mainwindow/LanguageChoice.h"

#include "support/FakeSystemLocale.h"

#include <gtest/gtest.h>

namespace {

struct LanguageCase {
    int id;
    std::set<int> codePages;
    const char* file;
};

void PrintTo(const LanguageCase& c, std::ostream* os)
{
    *os << c.id << " -> " << c.file;
}

class DefaultLanguageFileTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(DefaultLanguageFileTest, ChoosesTheFileOfTheSystemLanguage)
{
    const LanguageCase& c = GetParam();
    const FakeSystemLocale locale(c.id, c.codePages);
    EXPECT_EQ(DefaultLanguageFile(c.id, locale), QString::fromLatin1(c.file));
}

const std::set<int> kNone;
const std::set<int> kBoth = {936, 950};

INSTANTIATE_TEST_SUITE_P(
    Chinese, DefaultLanguageFileTest,
    ::testing::Values(LanguageCase{2052, {936}, "chs.lng"}, LanguageCase{4100, {936}, "chs.lng"},
                      LanguageCase{2052, kNone, "eng.lng"}, LanguageCase{4100, {950}, "eng.lng"},
                      LanguageCase{1028, {950}, "cht.lng"}, LanguageCase{3076, kBoth, "cht.lng"},
                      LanguageCase{1028, kNone, "eng.lng"}, LanguageCase{3076, {936}, "eng.lng"},
                      LanguageCase{5124, kBoth, "eng.lng"}));  // Macao has no file

INSTANTIATE_TEST_SUITE_P(
    Arabic, DefaultLanguageFileTest,
    ::testing::Values(LanguageCase{1025, kNone, "ara.lng"}, LanguageCase{9217, kNone, "ara.lng"},
                      LanguageCase{16385, kNone, "ara.lng"},
                      LanguageCase{17409, kNone, "eng.lng"}));  // past the 16 Arabic sublanguages

INSTANTIATE_TEST_SUITE_P(
    Variants, DefaultLanguageFileTest,
    ::testing::Values(LanguageCase{1034, kNone, "spa.lng"}, LanguageCase{3082, kNone, "spa.lng"},
                      LanguageCase{13322, kNone, "spa.lng"}, LanguageCase{15370, kNone, "spa.lng"},
                      LanguageCase{20490, kNone, "spa.lng"}, LanguageCase{14346, kNone, "uru.lng"},
                      LanguageCase{21514, kNone, "eng.lng"},  // Spanish (United States)
                      LanguageCase{1031, kNone, "ger.lng"}, LanguageCase{5127, kNone, "ger.lng"},
                      LanguageCase{1036, kNone, "fre.lng"}, LanguageCase{6156, kNone, "fre.lng"},
                      LanguageCase{7180, kNone, "eng.lng"},  // French beyond Monaco
                      LanguageCase{1046, kNone, "por.lng"}, LanguageCase{2070, kNone, "por.lng"},
                      LanguageCase{1040, kNone, "ita.lng"}, LanguageCase{2064, kNone, "ita.lng"},
                      LanguageCase{1042, kNone, "kor.lng"}, LanguageCase{2066, kNone, "kor.lng"},
                      LanguageCase{1043, kNone, "dut.lng"}, LanguageCase{2067, kNone, "dut.lng"},
                      LanguageCase{1044, kNone, "nor.lng"}, LanguageCase{2068, kNone, "nor.lng"},
                      LanguageCase{1053, kNone, "swe.lng"}, LanguageCase{2077, kNone, "swe.lng"},
                      LanguageCase{1050, kNone, "cro.lng"}, LanguageCase{2074, kNone, "cro.lng"}));

INSTANTIATE_TEST_SUITE_P(
    SingleIdentifier, DefaultLanguageFileTest,
    ::testing::Values(LanguageCase{1029, kNone, "cze.lng"}, LanguageCase{1032, kNone, "gre.lng"},
                      LanguageCase{1037, kNone, "heb.lng"}, LanguageCase{1045, kNone, "pol.lng"},
                      LanguageCase{1049, kNone, "rus.lng"}, LanguageCase{1066, kNone, "vna.lng"},
                      LanguageCase{1026, kNone, "bul.lng"}, LanguageCase{1027, kNone, "cat.lng"},
                      LanguageCase{1030, kNone, "dan.lng"}, LanguageCase{1035, kNone, "fin.lng"},
                      LanguageCase{1038, kNone, "hun.lng"}, LanguageCase{1041, kNone, "jpn.lng"},
                      LanguageCase{1048, kNone, "rom.lng"}, LanguageCase{1051, kNone, "slk.lng"},
                      LanguageCase{1054, kNone, "tha.lng"}, LanguageCase{1055, kNone, "tur.lng"},
                      LanguageCase{1058, kNone, "ukr.lng"}, LanguageCase{1060, kNone, "slo.lng"}));

INSTANTIATE_TEST_SUITE_P(
    Others, DefaultLanguageFileTest,
    ::testing::Values(LanguageCase{1033, kBoth, "eng.lng"}, LanguageCase{2057, kNone, "eng.lng"},
                      LanguageCase{2049 + 1, kNone, "eng.lng"},  // 2050: not Arabic
                      LanguageCase{1061, kNone, "eng.lng"},      // Estonian: no file
                      LanguageCase{0, kNone, "eng.lng"}));

// The system locale's identifier and the file rules agree on the locales people run.
TEST(DefaultLanguageFileFromLocaleTest, LocalesReachTheirFiles)
{
    const std::pair<const char*, const char*> cases[] = {
        {"es_UY", "uru.lng"}, {"es_AR", "spa.lng"}, {"de_AT", "ger.lng"}, {"fr_CA", "fre.lng"},
        {"zh_HK", "cht.lng"}, {"zh_SG", "chs.lng"}, {"ar_MA", "ara.lng"}, {"pt_PT", "por.lng"},
        {"sr_Latn_RS", "cro.lng"}, {"nn_NO", "nor.lng"}, {"sv_FI", "swe.lng"}, {"en_GB", "eng.lng"},
    };
    for (const auto& [name, file] : cases) {
        const QtSystemLocale system{QLocale(QString::fromLatin1(name))};
        const FakeSystemLocale codePages(0, kBoth);
        EXPECT_EQ(DefaultLanguageFile(system.defaultLanguageId(), codePages), QString::fromLatin1(file))
            << name;
    }
}

}  // namespace
