/*
 * Fills the main window's options by walking one table that pairs setting keys with pointers to
 * members. For each entry, load() looks up the key's form, reads the value with the reader for
 * that form and stores it if the entry has a target. loadOrder() lists the same table, so the two
 * cannot drift apart.
 */
#include "mainwindow/MainWindowOptions.h"

#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"

#include <QtGlobal>

namespace {
using O = MainWindowOptions;

// A key of the load and the option it fills; keys without one are read for the file's sake:
// their components read them again when they arrive.
struct LoadedKey {
    // An entry names at most one target; a number has to skip the flag with nullptr, as
    // StartupMode does.
    const char* key;
    bool O::*flag = nullptr;
    int O::*number = nullptr;
};

// The order and the repeats are part of the behavior, so this must not be sorted or stripped of
// duplicates. ShowPictures, for example, is read in both passes of the content switches,
// AllowFlash in the second alone.
const LoadedKey kLoadOrder[] = {
    {"ConfirmCloseAll"}, {"ConfirmCloseExcept"}, {"OButton1", &O::goButton},
    {"EnableBFGestures", &O::backForwardGestures}, {"EnableMOpen", &O::middleClickOpens},
    {"sMOpenBackG", &O::middleClickBehind}, {"StartsWithHomePage", &O::startsWithHomePage},
    {"StartsWithExtraHomePage", &O::startsWithExtraHomePage}, {"StartupMode", nullptr, &O::startupMode},
    {"StopAutoPopup"}, {"DefaultNewPage"}, {"ActionWhenExit"}, {"NewFavorite"}, {"NewHistory"},
    {"NewAddress", &O::newAddress}, {"NewSearch"}, {"PopupForeground"}, {"MClickClose"}, {"LDbClickClose"},
    {"EnableRecentPages"},
    // The content switches: read once to see what changed, then stored.
    {"WebPageAutoComplete"}, {"ShowPictures"}, {"PlayVideos"}, {"PlaySounds"}, {"EnableActiveX"},
    {"EnableScripts"}, {"EnableJavaApplets"},
    {"WebPageAutoComplete"}, {"ShowPictures"}, {"AllowFlash"}, {"PlayVideos"}, {"PlaySounds"},
    {"EnableActiveX"}, {"EnableScripts"}, {"EnableJavaApplets"},
    {"EnableTrayIcon", &O::trayIcon}, {"MinimizeToTray", &O::minimizeToTray}, {"CloseToTray", &O::closeToTray},
    {"EMailClient"}, {"ProgramEMailClient", &O::mailProgram}, {"AlwaysClearWhenExit"}, {"ClearAddress"},
    {"ClearRecent"}, {"ClearPasswords"}, {"ClearCoockies"}, {"ClearHistory"}, {"ClearTemp"},
    {"ClearSearchKeywords"}, {"OpenMax"}, {"HideSplitter"}, {"KPSound"}, {"ShowInTaskBar", &O::showInTaskBar},
    {"KPPlaySound", &O::playSound}, {"SortFA"}, {"EnableOpenIdvGroup"}, {"EnableOpenAllGroup"},
    {"EnableOpenAllFavo"}, {"EnableOpenAllRecent"}, {"EnableClearRecent"}, {"EnableOpenAllHome", &O::openAllHome},
    {"AutoHideTop", &O::autoHideTop}, {"AutoHideBottom", &O::autoHideBottom}, {"SearchServer"}, {"SearchPage"},
    // Once for each search form's check box.
    {"OpenNewforSearch"}, {"OpenNewforSearch"}, {"Proxy"},
};
}  // namespace

void MainWindowOptions::load()
{
    for (const LoadedKey& entry : kLoadOrder) {
        const QString key = QString::fromLatin1(entry.key);
        const SettingKey* known = FindSettingKey(key);
        // A key the table does not know is read as text; if its entry has a target, the assertions
        // below stop a debug build.
        const SettingForm form = known ? known->form : SettingForm::Text;
        // An option takes the type of its key's form.
        Q_ASSERT(!entry.flag || form == SettingForm::Bool || form == SettingForm::InvertedBool);
        Q_ASSERT(!entry.number || form == SettingForm::Int);
        switch (form) {
        case SettingForm::Bool:
        case SettingForm::InvertedBool: {
            // Both boolean forms share this path, and the option takes the result of ReadBool as
            // it comes, with no inversion here.
            const bool on = ReadBool(key);
            if (entry.flag)
                this->*entry.flag = on;
            break;
        }
        case SettingForm::Int: {
            const int value = ReadInt(key);
            if (entry.number)
                this->*entry.number = value;
            break;
        }
        case SettingForm::Text:
            ReadSetting(key);
            break;
        }
    }
}

QStringList MainWindowOptions::loadOrder()
{
    QStringList keys;
    for (const LoadedKey& entry : kLoadOrder)
        keys << QString::fromLatin1(entry.key);
    return keys;
}
