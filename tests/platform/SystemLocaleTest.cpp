#include "platform/SystemLocale.h"

#include <gtest/gtest.h>

namespace {

struct LocaleCase {
    const char* locale;
    int id;
};

class LanguageIdOfTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LanguageIdOfTest, MapsLanguageAndTerritory)
{
    const QtSystemLocale system{QLocale(QString::fromLatin1(GetParam().locale))};
    EXPECT_EQ(system.defaultLanguageId(), GetParam().id) << GetParam().locale;
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LanguageIdOfTest,
    ::testing::Values(
        LocaleCase{"en_US", 0x0409}, LocaleCase{"en_GB", 0x0809}, LocaleCase{"en_AU", 0x0C09},
        LocaleCase{"en_CA", 0x1009}, LocaleCase{"en_IE", 0x1809}, LocaleCase{"en_IN", 0x4009},
        LocaleCase{"en_NG", 0x0409},  // a territory without its own identifier
        LocaleCase{"zh_CN", 2052}, LocaleCase{"zh_SG", 4100}, LocaleCase{"zh_TW", 1028},
        LocaleCase{"zh_HK", 3076}, LocaleCase{"zh_MO", 0x1404}, LocaleCase{"zh_Hant_US", 1028},
        LocaleCase{"zh_Hans_US", 2052},
        LocaleCase{"ar_SA", 1025}, LocaleCase{"ar_EG", 3073}, LocaleCase{"ar_MA", 6145},
        LocaleCase{"ar_QA", 16385}, LocaleCase{"ar_SD", 1025},
        LocaleCase{"de_DE", 1031}, LocaleCase{"de_CH", 2055}, LocaleCase{"de_AT", 3079},
        LocaleCase{"de_LI", 5127}, LocaleCase{"de_BE", 1031},
        LocaleCase{"fr_FR", 1036}, LocaleCase{"fr_BE", 2060}, LocaleCase{"fr_CA", 3084},
        LocaleCase{"fr_MC", 6156}, LocaleCase{"fr_SN", 1036},
        LocaleCase{"es_ES", 3082}, LocaleCase{"es_MX", 2058}, LocaleCase{"es_AR", 11274},
        LocaleCase{"es_UY", 14346}, LocaleCase{"es_PR", 20490}, LocaleCase{"es_US", 0x540A},
        LocaleCase{"es_GQ", 3082},
        LocaleCase{"pt_BR", 1046}, LocaleCase{"pt_PT", 2070}, LocaleCase{"pt_AO", 2070},
        LocaleCase{"it_IT", 1040}, LocaleCase{"it_CH", 2064}, LocaleCase{"nl_NL", 1043},
        LocaleCase{"nl_BE", 2067}, LocaleCase{"sv_SE", 1053}, LocaleCase{"sv_FI", 2077},
        LocaleCase{"nb_NO", 1044}, LocaleCase{"nn_NO", 2068}, LocaleCase{"ko_KR", 1042},
        LocaleCase{"sr_RS", 0x0C1A}, LocaleCase{"sr_Latn_RS", 0x081A}, LocaleCase{"hr_HR", 1050},
        LocaleCase{"ja_JP", 1041}, LocaleCase{"ru_RU", 1049}, LocaleCase{"uk_UA", 1058},
        LocaleCase{"cs_CZ", 1029}, LocaleCase{"el_GR", 1032}, LocaleCase{"he_IL", 1037},
        LocaleCase{"pl_PL", 1045}, LocaleCase{"vi_VN", 1066}, LocaleCase{"bg_BG", 1026},
        LocaleCase{"ca_ES", 1027}, LocaleCase{"da_DK", 1030}, LocaleCase{"fi_FI", 1035},
        LocaleCase{"hu_HU", 1038}, LocaleCase{"ro_RO", 1048}, LocaleCase{"sk_SK", 1051},
        LocaleCase{"th_TH", 1054}, LocaleCase{"tr_TR", 1055}, LocaleCase{"sl_SI", 1060},
        LocaleCase{"et_EE", 0x0425}, LocaleCase{"lv_LV", 0x0426}, LocaleCase{"lt_LT", 0x0427},
        LocaleCase{"sq_AL", 0x041C}, LocaleCase{"af_ZA", 0x0436}, LocaleCase{"is_IS", 0x040F},
        LocaleCase{"id_ID", 0x0421}, LocaleCase{"fo_FO", 0x0438},
        LocaleCase{"km_KH", 0x0409},  // no identifier known: English (United States)
        LocaleCase{"C", 0x0409}));

TEST(QtSystemLocaleTest, CodePagesAreValidOnlyWhenTheyCanBeDecoded)
{
    const QtSystemLocale system;
    EXPECT_TRUE(system.isValidCodePage(65001));
    EXPECT_TRUE(system.isValidCodePage(28591));
    EXPECT_TRUE(system.isValidCodePage(1200));
    for (int unknown : {0, -1, 12345, 936000})
        EXPECT_FALSE(system.isValidCodePage(unknown)) << unknown;
}

}  // namespace
