#include "mainwindow/OptionsDialogHost.h"

#include "app/AppContext.h"
#include "app/InterfaceLanguage.h"
#include "browsing/ProxyMenu.h"
#include "finding/AddressBar.h"
#include "finding/Favorites.h"
#include "finding/PageGroups.h"
#include "finding/WebSearch.h"
#include "mainwindow/HomeMenu.h"
#include "mainwindow/MainWindowOptions.h"
#include "mainwindow/SidePanel.h"
#include "mainwindow/WindowPlacement.h"
#include "options/DefaultBrowser.h"
#include "options/TfrmOptions.h"
#include "pages/PageManager.h"
#include "pages/PopupBlocker.h"
#include "pages/RecentPages.h"
#include "pages/SessionFiles.h"
#include "pages/TfrmPage.h"

OptionsDialogHost::OptionsDialogHost(Services services, QObject* parent) : QObject(parent), m_s(std::move(services)) {}

OptionsDialogHost::~OptionsDialogHost() = default;

void OptionsDialogHost::openOptions(int category)
{
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    AppContext& ctx = *m_s.context;
    TfrmOptions::Services services;
    services.host = this;
    services.prompts = ctx.prompts;
    services.dialogs = ctx.dialogs;
    services.registry = ctx.registry;
    services.cleaner = m_s.cleaner;
    services.profileFolder = ctx.profileFolder;
    if (DefaultBrowser* registration = m_defaultBrowser) {
        // The dialog's six boxes are the registration's six groups.
        auto groupOf = [](WebFileGroup group) {
            switch (group) {
            case WebFileGroup::WebArchives: return BrowserTypes::WebArchives;
            case WebFileGroup::WebPages: return BrowserTypes::WebPages;
            case WebFileGroup::Shortcuts: return BrowserTypes::Shortcuts;
            case WebFileGroup::Http: return BrowserTypes::Http;
            case WebFileGroup::Https: return BrowserTypes::Https;
            case WebFileGroup::Ftp: break;
            }
            return BrowserTypes::Ftp;
        };
        services.ownsGroup = [registration, groupOf](WebFileGroup group) { return registration->OwnsGroup(groupOf(group)); };
        services.registerGroup = [registration, groupOf](WebFileGroup group) { registration->RegisterGroup(groupOf(group)); };
        services.handBackGroup = [registration, groupOf](WebFileGroup group) { registration->HandBackGroup(groupOf(group)); };
        services.registerAll = [registration] { registration->Register(); };
        services.registrationProblem = [registration] { return registration->problem(); };
    }
    // The dialog in the interface language, translated once as it first shows.
    services.translate = [](QWidget& dialog) { TranslateForm(&dialog, false); };
    // Modal over the program without holding its event loop: the dialog goes when it closes.
    m_dialog = new TfrmOptions(services, m_s.window);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->StartCategory = category;
    connect(m_dialog, &QDialog::finished, this, [this] {
        m_dialog = nullptr;
        // The "Clear Records" page may have changed the typed addresses.
        m_s.address->reloadTypedAddresses();
    });
    m_dialog->show();
}

bool OptionsDialogHost::goButtonShown() const
{
    return m_s.options->goButton;
}

QString OptionsDialogHost::popupSoundFile() const
{
    return m_s.popups->soundFile();
}

QString OptionsDialogHost::searchServer() const
{
    return m_s.search->parameters().server;
}

int OptionsDialogHost::searchLanguage() const
{
    return m_s.search->parameters().language;
}

int OptionsDialogHost::searchEncoding() const
{
    return m_s.search->parameters().encoding;
}

QString OptionsDialogHost::currentProxy() const
{
    return m_s.proxy->currentProxy();
}

std::optional<QString> OptionsDialogHost::activeDocumentAddress() const
{
    const TfrmPage* page = m_s.pages->activePage();
    if (!page || page->address().isEmpty())
        return std::nullopt;
    return page->address();
}

void OptionsDialogHost::playPopupSound(const QString& file)
{
    m_s.popups->playSoundFile(file);
}

void OptionsDialogHost::applySearchParameters(int, int)
{
    // The dialog has written both keys; the searches take them as the start-up does.
    m_s.search->ReadSearchParameters();
}

void OptionsDialogHost::applyHideSplitter(bool on)
{
    m_s.side->HideSplitterChanged(on);
}

void OptionsDialogHost::reloadSettings()
{
    m_s.loadSettings();
    m_s.groups->BuildGroupsMenu();
    m_s.favorites->RebuildFavorites();
}

void OptionsDialogHost::rebuildAfterOptions()
{
    m_s.loadButtons();
    m_s.proxy->BuildProxyMenu();
    m_s.proxy->ApplyProxy();
    m_s.home->RebuildHomeMenu(m_s.options->openAllHome);
    m_s.session->recent().RebuildRecentMenu(m_s.session->recent().enabled(), false);
    m_s.placement->FitPagesToClientArea();
}
