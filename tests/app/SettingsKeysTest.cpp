// The key table: lookups, families and the defaults computed from the start-up context.
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "mainwindow/MainWindowOptions.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

struct LookupCase {
    const char* name;
    const char* entry;  // the table entry it resolves to; nullptr: unknown
    SettingForm form;
    const char* defaultValue;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class SettingsKeyLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(SettingsKeyLookup, ResolvesToEntryFormAndDefault)
{
    const LookupCase& c = GetParam();
    const QString name = QString::fromLatin1(c.name);
    const SettingKey* key = FindSettingKey(name);
    if (!c.entry) {
        EXPECT_EQ(key, nullptr) << (key ? key->name : "");
        EXPECT_EQ(SettingDefault(name), QString());
        return;
    }
    ASSERT_NE(key, nullptr);
    EXPECT_STREQ(key->name, c.entry);
    EXPECT_EQ(key->form, c.form);
    EXPECT_EQ(SettingDefault(name), QString::fromLatin1(c.defaultValue));
}

using F = SettingForm;
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsKeyLookup,
    ::testing::Values(
        // Families: the prefix followed by digits only.
        LookupCase{"Button0", "Button", F::Int, "-1"},
        LookupCase{"button12", "Button", F::Int, "-1"},
        LookupCase{"ButtonV3", "ButtonV", F::Bool, "yes"},
        LookupCase{"BUTTONV0", "ButtonV", F::Bool, "yes"},
        LookupCase{"OButton1", "OButton", F::Bool, "yes"},
        LookupCase{"TTBTAG0", "TTBTAG", F::Int, "-1"},
        LookupCase{"TTBROW8", "TTBROW", F::Int, "0"},
        LookupCase{"TTBPOS4", "TTBPOS", F::Int, "0"},
        LookupCase{"BTBTAG1", "BTBTAG", F::Int, "-1"},
        LookupCase{"BTBROW2", "BTBROW", F::Int, "0"},
        LookupCase{"BTBPOS3", "BTBPOS", F::Int, "0"},
        LookupCase{"Button", nullptr, F::Text, ""},
        LookupCase{"ButtonV", nullptr, F::Text, ""},
        LookupCase{"Button3x", nullptr, F::Text, ""},
        LookupCase{"Button-1", nullptr, F::Text, ""},
        LookupCase{"Button 1", nullptr, F::Text, ""},
        LookupCase{"Buttons", nullptr, F::Text, ""},
        LookupCase{"XButton1", nullptr, F::Text, ""},
        LookupCase{"TTBTAGV1", nullptr, F::Text, ""},
        // Plain keys, including look-alikes of family prefixes.
        LookupCase{"ButtonsBar", "ButtonsBar", F::Bool, "yes"},
        LookupCase{"OBtnText", "OBtnText", F::Int, "0"},
        LookupCase{"BtnsVersion", "BtnsVersion", F::Text, ""},
        LookupCase{"ProperlyClosed", "ProperlyClosed", F::InvertedBool, "yes"},
        LookupCase{"properlyclosed", "ProperlyClosed", F::InvertedBool, "yes"},
        LookupCase{"ShowInTaskBar", "ShowInTaskBar", F::Bool, "yes"},
        LookupCase{"SideBar", "SideBar", F::Bool, "no"},
        LookupCase{"SideWidth", "SideWidth", F::Int, "200"},
        LookupCase{"SearchLang", "SearchLang", F::Int, "18"},
        LookupCase{"LastTip", "LastTip", F::Int, "-1"},
        LookupCase{"Skin", "Skin", F::Text, "Nexos"},
        LookupCase{"SearchPage", "SearchPage", F::Text, "dxtsSearchNormal"},
        LookupCase{"SearchServer", "SearchServer", F::Text, "www.google.com"},
        LookupCase{"Proxy", "Proxy", F::Text, ""},
        LookupCase{"ShowDonations", "ShowDonations", F::Text, "yes"},
        LookupCase{"DonateVerion", "DonateVerion", F::Text, ""},
        LookupCase{"VersionInfo", "VersionInfo", F::Text, ""},
        LookupCase{"NoSuchKey", nullptr, F::Text, ""},
        LookupCase{"", nullptr, F::Text, ""}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return (name.empty() ? std::string("Empty") : name) + "_" + std::to_string(info.index);
    });

class SettingsKeyDefaults : public ::testing::Test {
protected:
    void SetUp() override { m_saved = CurrentSettingDefaultsContext(); }
    void TearDown() override { SetSettingDefaultsContext(m_saved); }
    SettingDefaultsContext m_saved;
};

TEST_F(SettingsKeyDefaults, ComputedFromTheStartUpContext)
{
    SettingDefaultsContext context;
    context.programFolder = QStringLiteral("/opt/orvex/");
    context.screenSize = QSize(1366, 769);
    context.languageFile = QStringLiteral("deu.lng");
    context.searchEncoding = 65001;
    SetSettingDefaultsContext(context);

    const std::pair<const char*, const char*> expected[] = {
        {"Left", "136"},  {"Top", "76"},
        {"Width", "1094"},  // 1366 - 2 * 136, not 1366 - 1366 / 5
        {"Height", "617"},  // 769 - 2 * 76
        {"KPSound", "/opt/orvex/kpp.wav"},
        {"LangFile", "deu.lng"},
        {"SearchEncode", "65001"},
        {"height", "617"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(SettingDefault(QString::fromLatin1(key)), QString::fromLatin1(value)) << key;

    // The typed reads use them while no store is open.
    EXPECT_EQ(ReadInt(QStringLiteral("Width")), 1094);
}

TEST(SettingsKeyTable, DefaultsMatchTheirFormAndNamesAreUnique)
{
    QSet<QString> seen;
    for (const SettingKey& key : AllSettingKeys()) {
        const QString name = QString::fromLatin1(key.name);
        EXPECT_FALSE(seen.contains(name.toLower())) << key.name;
        seen.insert(name.toLower());
        if (!key.family)
            EXPECT_EQ(FindSettingKey(name), &key) << key.name;
        if (!key.defaultValue)
            continue;
        const QString value = QString::fromLatin1(key.defaultValue);
        switch (key.form) {
        case SettingForm::Bool:
        case SettingForm::InvertedBool:
            EXPECT_TRUE(value == "yes" || value == "no") << key.name;
            break;
        case SettingForm::Int:
            EXPECT_TRUE(ParseDecimal(value, nullptr)) << key.name;
            break;
        case SettingForm::Text:
            break;
        }
    }
}

// Every key the main window's settings load reads must be in the table, or it would be stored
// with an empty default.
TEST(SettingsKeyTable, CoversEveryKeyTheMainWindowLoads)
{
    const QStringList loaded = MainWindowOptions::loadOrder();
    ASSERT_FALSE(loaded.isEmpty());
    for (const QString& key : loaded)
        EXPECT_NE(FindSettingKey(key), nullptr) << qPrintable(key);
}

}  // namespace
