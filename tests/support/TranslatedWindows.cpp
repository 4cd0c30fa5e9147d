#include "support/TranslatedWindows.h"

#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "finding/Favorites.h"
#include "finding/PageGroups.h"
#include "finding/TfrmAddFavorite.h"
#include "finding/TfrmCreateGroup.h"
#include "finding/TfrmOrganizeFavorites.h"
#include "finding/TfrmOrganizeGroups.h"
#include "app/InterfaceLanguage.h"
#include "mainwindow/ButtonChoices.h"
#include "mainwindow/TfrmCustomizeButtons.h"
#include "mainwindow/TfrmOrvexBrowser.h"
#include "options/DefaultBrowser.h"
#include "options/TfrmAbout.h"
#include "options/TfrmCheckNew.h"
#include "options/TfrmDonate.h"
#include "options/TfrmOpenLink.h"
#include "options/TfrmOptions.h"
#include "options/TfrmSetDefault.h"
#include "options/TfrmTips.h"
#include "platform/XdgRegistration.h"
#include "pages/TfrmCloseChecked.h"
#include "pages/TfrmExit.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

namespace {
// The customize dialog's lists are filled from the bars after the window is made: none here.
class NoButtons : public ButtonsHost {
public:
    QList<ButtonRow> standardButtons() const override { return {}; }
    QList<ButtonRow> otherButtons() const override { return {}; }
    void LoadStandardButtons() override {}
    void LoadOtherButtons() override {}
};
}  // namespace

TranslationHost::TranslationHost()
{
    fillContext([] { return false; });
    QDir().mkpath(ctx.programFolder);
    OpenSettings(profile.settingsFile());
}

TranslationHost::~TranslationHost()
{
    m_window.reset();
    m_defaultBrowser.reset();
    m_xdg.reset();
    CloseSettings();
}

QString TranslationHost::languageFolder()
{
    const QString folder = ctx.programFolder + "Lang/";
    QDir().mkpath(folder);
    return folder;
}

TfrmOrvexBrowser& TranslationHost::mainWindow()
{
    if (!m_window)
        m_window = std::make_unique<TfrmOrvexBrowser>(ctx);
    return *m_window;
}

DefaultBrowser& TranslationHost::defaultBrowser()
{
    if (!m_defaultBrowser) {
        // The desktop's folders inside the temporary profile: nothing of the machine's is read.
        XdgFolders folders;
        folders.configHome = profile.root() + "/xdg/config";
        folders.dataHome = profile.root() + "/xdg/data";
        folders.environment.insert("PATH", profile.root() + "/xdg/bin");
        m_xdg = std::make_unique<XdgRegistration>(folders);
        m_defaultBrowser = std::make_unique<DefaultBrowser>(*m_xdg, ctx.programFolder + "orvex");
    }
    return *m_defaultBrowser;
}

const std::vector<TranslatedWindow>& TranslatedWindows()
{
    static const std::vector<TranslatedWindow> windows = {
        {"TfrmOrvexBrowser", [](TranslationHost& host) { return std::make_unique<TfrmOrvexBrowser>(host.ctx); }},
        {"TfrmAbout", [](TranslationHost&) { return std::make_unique<TfrmAbout>(); }},
        {"TfrmExit", [](TranslationHost&) { return std::make_unique<TfrmExit>(); }},
        {"TfrmCloseChecked", [](TranslationHost&) { return std::make_unique<TfrmCloseChecked>(QList<TfrmPage*>()); }},
        {"TfrmCreateGroup",
         [](TranslationHost& host) {
             return std::make_unique<TfrmCreateGroup>(host.mainWindow().groups().store(), host.prompts,
                                                      QList<TfrmCreateGroup::Page>());
         }},
        {"TfrmOrganizeGroups",
         [](TranslationHost& host) {
             return std::make_unique<TfrmOrganizeGroups>(host.mainWindow().groups().store(), host.prompts,
                                                         host.dialogs, [] { return false; }, QStringList());
         }},
        {"TfrmAddFavorite",
         [](TranslationHost& host) {
             return std::make_unique<TfrmAddFavorite>(host.profile.folder() + "Favorites", QString(),
                                                      host.profile.folder() + "Favorites", &host.dialogs);
         }},
        {"TfrmOrganizeFavorites",
         [](TranslationHost& host) {
             return std::make_unique<TfrmOrganizeFavorites>(host.mainWindow().favorites(), nullptr);
         }},
        {"TfrmOptions",
         [](TranslationHost& host) -> std::unique_ptr<QWidget> {
             TfrmOptions::Services services;
             services.host = &host.mainWindow();
             services.prompts = &host.prompts;
             services.dialogs = &host.dialogs;
             services.registry = host.registry.get();
             services.profileFolder = host.ctx.profileFolder;
             services.translate = [](QWidget& dialog) { TranslateForm(&dialog, false); };
             auto dialog = std::make_unique<TfrmOptions>(services);
             // The dialog translates itself as it first shows.
             dialog->show();
             return dialog;
         }},
        {"TfrmCustomizeButtons",
         [](TranslationHost&) {
             static NoButtons buttons;
             return std::make_unique<TfrmCustomizeButtons>(buttons);
         }},
        {"TfrmSetDefault", [](TranslationHost& host) { return std::make_unique<TfrmSetDefault>(host.defaultBrowser()); }},
        {"TfrmTips", [](TranslationHost& host) { return std::make_unique<TfrmTips>(host.ctx.languageFile); }},
        {"TfrmCheckNew",
         [](TranslationHost&) {
             // A page no one answers on: the window is walked while it still checks.
             return std::make_unique<TfrmCheckNew>("http://127.0.0.1:9/version.htm", [](const QString&) {});
         }},
        {"TfrmOpenLink",
         [](TranslationHost& host) {
             TfrmOpenLink::Services services;
             services.dialogs = &host.dialogs;
             return std::make_unique<TfrmOpenLink>(services);
         }},
        {"TfrmDonate", [](TranslationHost&) { return std::make_unique<TfrmDonate>([](const QString&) {}); }},
    };
    return windows;
}
