#include "app/SettingsKeys.h"

#include <array>

namespace {

using F = SettingForm;
constexpr const char* kComputed = nullptr;
constexpr bool kFamily = true;

// Keys that are only written (version markers and the like) have an empty default.
constexpr std::array kKeys{
    // Application core and pages
    SettingKey{"ShowInTaskBar", F::Bool, "yes"},
    SettingKey{"ShowSplash", F::Bool, "yes"},
    SettingKey{"CheckDefault", F::Bool, "yes"},
    SettingKey{"LangFile", F::Text, kComputed},
    SettingKey{"PopupForeground", F::Bool, "yes"},
    SettingKey{"DefaultNewPage", F::Int, "1"},
    SettingKey{"OpenMax", F::Bool, "yes"},
    SettingKey{"ConfirmCloseAll", F::Bool, "yes"},
    SettingKey{"ConfirmCloseExcept", F::Bool, "yes"},
    SettingKey{"MClickClose", F::Bool, "yes"},
    SettingKey{"LDbClickClose", F::Bool, "yes"},
    SettingKey{"TabsBar", F::Bool, "yes"},
    SettingKey{"StopAutoPopup", F::Bool, "yes"},
    SettingKey{"KPPlaySound", F::Bool, "yes"},
    SettingKey{"KPSound", F::Text, kComputed},
    SettingKey{"ProperlyClosed", F::InvertedBool, "yes"},
    SettingKey{"ActionWhenExit", F::Int, "0"},
    SettingKey{"EnableRecentPages", F::Bool, "yes"},
    SettingKey{"EnableOpenAllRecent", F::Bool, "yes"},
    SettingKey{"EnableClearRecent", F::Bool, "yes"},

    // Main window, input, toolbars, appearance
    SettingKey{"Left", F::Int, kComputed},
    SettingKey{"Top", F::Int, kComputed},
    SettingKey{"Width", F::Int, kComputed},
    SettingKey{"Height", F::Int, kComputed},
    SettingKey{"Maximized", F::Bool, "yes"},
    SettingKey{"SideWidth", F::Int, "200"},
    SettingKey{"SideBar", F::Bool, "no"},
    SettingKey{"SearchBand", F::Bool, "no"},
    SettingKey{"FavoritesBand", F::Bool, "no"},
    SettingKey{"HistoryBand", F::Bool, "no"},
    SettingKey{"HideSplitter", F::Bool, "yes"},
    SettingKey{"EnableTrayIcon", F::Bool, "yes"},
    SettingKey{"MinimizeToTray", F::Bool, "no"},
    SettingKey{"CloseToTray", F::Bool, "yes"},
    SettingKey{"StartsWithHomePage", F::Bool, "yes"},
    SettingKey{"StartsWithExtraHomePage", F::Bool, "no"},
    SettingKey{"StartupMode", F::Int, "0"},
    SettingKey{"EnableOpenAllHome", F::Bool, "yes"},
    SettingKey{"VersionInfo", F::Text, ""},
    SettingKey{"EnableBFGestures", F::Bool, "yes"},
    SettingKey{"EnableMOpen", F::Bool, "yes"},
    SettingKey{"sMOpenBackG", F::Bool, "yes"},
    SettingKey{"ButtonsBar", F::Bool, "yes"},
    SettingKey{"AddressBar", F::Bool, "yes"},
    SettingKey{"SearchBar", F::Bool, "yes"},
    SettingKey{"StatusBar", F::Bool, "yes"},
    SettingKey{"Linksbar", F::Bool, "no"},
    SettingKey{"LockToolbars", F::Bool, "no"},
    SettingKey{"BtnText", F::Int, "1"},
    SettingKey{"BtnIcon", F::Int, "1"},
    SettingKey{"OBtnText", F::Int, "0"},
    SettingKey{"Button", F::Int, "-1", kFamily},
    SettingKey{"ButtonV", F::Bool, "yes", kFamily},
    SettingKey{"OButton", F::Bool, "yes", kFamily},
    SettingKey{"BtnsVersion", F::Text, ""},
    SettingKey{"OBtnsVersion", F::Text, ""},
    SettingKey{"BandVersion", F::Text, ""},
    SettingKey{"TTBTAG", F::Int, "-1", kFamily},
    SettingKey{"TTBROW", F::Int, "0", kFamily},
    SettingKey{"TTBPOS", F::Int, "0", kFamily},
    SettingKey{"BTBTAG", F::Int, "-1", kFamily},
    SettingKey{"BTBROW", F::Int, "0", kFamily},
    SettingKey{"BTBPOS", F::Int, "0", kFamily},
    SettingKey{"FullScreen", F::Bool, "no"},
    SettingKey{"FullDesktop", F::Bool, "no"},
    SettingKey{"AutoHideTop", F::Bool, "yes"},
    SettingKey{"AutoHideBottom", F::Bool, "yes"},
    SettingKey{"Skin", F::Text, "Nexos"},
    SettingKey{"GoogleBar", F::Bool, "no"},
    SettingKey{"YahooBar", F::Bool, "no"},
    // The form filler cannot run on this platform: its bar, which offers only the download, is
    // shown when the user asks for it.
    SettingKey{"RoboFormBar", F::Bool, "no"},
    SettingKey{"UCmoreToolBar", F::Bool, "no"},

    // Finding pages, browsing controls, options and integration
    SettingKey{"NewAddress", F::Bool, "no"},
    SettingKey{"SearchServer", F::Text, "www.google.com"},
    SettingKey{"SearchPage", F::Text, "dxtsSearchNormal"},
    SettingKey{"OpenNewforSearch", F::Bool, "yes"},
    SettingKey{"NewSearch", F::Bool, "no"},
    SettingKey{"SearchLang", F::Int, "18"},
    SettingKey{"SearchEncode", F::Int, kComputed},
    SettingKey{"NewFavorite", F::Bool, "no"},
    SettingKey{"SortFA", F::Bool, "no"},
    SettingKey{"EnableOpenAllFavo", F::Bool, "yes"},
    SettingKey{"NewHistory", F::Bool, "no"},
    SettingKey{"HistoryView", F::Int, "0"},
    // The days of history kept besides today; older visits go at start-up.
    SettingKey{"HistoryDays", F::Int, "20"},
    SettingKey{"EnableOpenIdvGroup", F::Bool, "yes"},
    SettingKey{"EnableOpenAllGroup", F::Bool, "yes"},
    SettingKey{"ShowPictures", F::Bool, "yes"},
    SettingKey{"PlayVideos", F::Bool, "yes"},
    SettingKey{"PlaySounds", F::Bool, "yes"},
    SettingKey{"EnableActiveX", F::Bool, "yes"},
    SettingKey{"EnableScripts", F::Bool, "yes"},
    SettingKey{"EnableJavaApplets", F::Bool, "yes"},
    SettingKey{"WebPageAutoComplete", F::Bool, "yes"},
    // Pages left unused in the background for long are frozen, then discarded, as the engine
    // recommends; they load again when shown.
    SettingKey{"DiscardUnusedPages", F::Bool, "no"},
    SettingKey{"AllowFlash", F::Bool, "yes"},
    SettingKey{"Proxy", F::Text, ""},
    SettingKey{"AlwaysClearWhenExit", F::Bool, "no"},
    SettingKey{"ClearAddress", F::Bool, "no"},
    SettingKey{"ClearRecent", F::Bool, "no"},
    SettingKey{"ClearPasswords", F::Bool, "no"},
    SettingKey{"ClearCoockies", F::Bool, "no"},
    SettingKey{"ClearHistory", F::Bool, "no"},
    SettingKey{"ClearTemp", F::Bool, "no"},
    SettingKey{"ClearSearchKeywords", F::Bool, "no"},
    SettingKey{"EMailClient", F::Text, "msimn.exe"},
    SettingKey{"ProgramEMailClient", F::Bool, "yes"},
    SettingKey{"ShowTips", F::Bool, "yes"},
    SettingKey{"TipVersion", F::Text, ""},
    SettingKey{"LastTip", F::Int, "-1"},
    SettingKey{"ShowDonations", F::Text, "yes"},
    SettingKey{"DFlag", F::Text, ""},
    SettingKey{"DonateVerion", F::Text, ""},
    // The favorites: the name of the Favorites subfolder the links bar shows.
    SettingKey{"LinksFolderName", F::Text, "Links"},
    // Working offline: the program's own state, read at creation.
    SettingKey{"WorkOffline", F::Bool, "no"},
    // The check for a new version: the page on the maker's site that holds the newest version's number.
    SettingKey{"VersionPage", F::Text, "https://orvex-browser.org/update/version.htm"},
};

SettingDefaultsContext& context()
{
    static SettingDefaultsContext value;
    return value;
}

bool allDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString computedDefault(QStringView name)
{
    const SettingDefaultsContext& c = context();
    const int w = c.screenSize.width();
    const int h = c.screenSize.height();
    auto is = [name](const char* key) {
        return name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0;
    };
    if (is("Left"))
        return QString::number(w / 10);
    if (is("Top"))
        return QString::number(h / 10);
    if (is("Width"))
        return QString::number(w - 2 * (w / 10));
    if (is("Height"))
        return QString::number(h - 2 * (h / 10));
    if (is("KPSound"))
        return c.programFolder + QStringLiteral("kpp.wav");
    if (is("LangFile"))
        return c.languageFile;
    if (is("SearchEncode"))
        return QString::number(c.searchEncoding);
    return QStringLiteral("");
}

}  // namespace

void SetSettingDefaultsContext(const SettingDefaultsContext& value) { context() = value; }

const SettingDefaultsContext& CurrentSettingDefaultsContext() { return context(); }

std::span<const SettingKey> AllSettingKeys() { return kKeys; }

const SettingKey* FindSettingKey(QStringView name)
{
    for (const SettingKey& key : kKeys) {
        const QLatin1String keyName(key.name);
        if (!key.family) {
            if (name.compare(keyName, Qt::CaseInsensitive) == 0)
                return &key;
            continue;
        }
        // A family member is the prefix and a decimal index, nothing else: "ButtonV3" is not
        // a member of "Button".
        if (name.size() > keyName.size() && name.startsWith(keyName, Qt::CaseInsensitive)
            && allDigits(name.mid(keyName.size())))
            return &key;
    }
    return nullptr;
}

QString SettingDefault(QStringView name)
{
    const SettingKey* key = FindSettingKey(name);
    if (!key)
        return QStringLiteral("");
    if (!key->defaultValue)
        return computedDefault(QString::fromLatin1(key->name));
    return QString::fromLatin1(key->defaultValue);
}
