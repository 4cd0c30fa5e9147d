#include "support/TranslatedWindows.h"

#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "finding/Favorites.h"
#include "finding/PageGroups.h"
#include "finding/TfrmAddFavorite.h"
#include "finding/TfrmCreateGroup.h"
#include "finding/TfrmOrganizeFavorites.h"
#include "finding/TfrmOrganizeGroups.h"
#include "mainwindow/TfrmOrvexBrowser.h"
#include "options/TfrmAbout.h"
#include "pages/TfrmCloseChecked.h"
#include "pages/TfrmExit.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

TranslationHost::TranslationHost()
{
    registry = std::make_unique<FileRegistry>(profile.registryFile());
    ctx.programFolder = profile.root() + "/program/";
    ctx.profileFolder = profile.folder();
    ctx.registry = registry.get();
    ctx.prompts = &prompts;
    ctx.dialogs = &dialogs;
    ctx.engines = &engines;
    ctx.shell = &shell;
    ctx.trayAvailable = [] { return false; };
    SettingDefaultsContext defaults;
    defaults.programFolder = ctx.programFolder;
    defaults.screenSize = QGuiApplication::primaryScreen()->size();
    SetSettingDefaultsContext(defaults);
    QDir().mkpath(ctx.programFolder);
    OpenSettings(profile.settingsFile());
}

TranslationHost::~TranslationHost()
{
    m_window.reset();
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
    };
    return windows;
}
