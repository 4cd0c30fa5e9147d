// The table of every settings key with its form and default, in one place.
#pragma once

#include <QSize>
#include <QString>
#include <QStringView>
#include <span>

enum class SettingForm {
    Bool,          // only the exact "yes" is on
    InvertedBool,  // only the exact "no" is off
    Int,           // decimal integer text
    Text,
};

struct SettingKey {
    const char* name;      // for families (Button0, Button1, ...) the prefix
    SettingForm form;
    const char* defaultValue;  // nullptr when the default is computed at run time
    bool family = false;   // the name is a prefix followed by a decimal index
};

// The values the computed defaults depend on; set once at start-up.
struct SettingDefaultsContext {
    QString programFolder;   // with a trailing slash
    QSize screenSize{1024, 768};
    QString languageFile{"eng.lng"};
    int searchEncoding = 6;
};
void SetSettingDefaultsContext(const SettingDefaultsContext& context);
const SettingDefaultsContext& CurrentSettingDefaultsContext();

// The key's entry (case-insensitive, families by prefix and index), or nullptr for unknown keys.
const SettingKey* FindSettingKey(QStringView name);
// The key's default as text; empty for unknown keys and keys that are only written.
QString SettingDefault(QStringView name);
// Every entry of the table, families once each.
std::span<const SettingKey> AllSettingKeys();

// Names of the keys, so that code refers to them by constant.
namespace Key {
inline constexpr const char* ShowInTaskBar = "ShowInTaskBar";
inline constexpr const char* ShowSplash = "ShowSplash";
inline constexpr const char* CheckDefault = "CheckDefault";
inline constexpr const char* LangFile = "LangFile";
inline constexpr const char* ProperlyClosed = "ProperlyClosed";
inline constexpr const char* VersionInfo = "VersionInfo";
inline constexpr const char* Left = "Left";
inline constexpr const char* Top = "Top";
inline constexpr const char* Width = "Width";
inline constexpr const char* Height = "Height";
inline constexpr const char* Maximized = "Maximized";
inline constexpr const char* SideWidth = "SideWidth";
inline constexpr const char* EnableTrayIcon = "EnableTrayIcon";
inline constexpr const char* MinimizeToTray = "MinimizeToTray";
inline constexpr const char* CloseToTray = "CloseToTray";
inline constexpr const char* HideSplitter = "HideSplitter";
inline constexpr const char* ShowTips = "ShowTips";
inline constexpr const char* TipVersion = "TipVersion";
// Working offline, kept from one run to the next.
inline constexpr const char* WorkOffline = "WorkOffline";
}  // namespace Key
