// The options dialog of the main window: opening it on a category (or bringing the one open
// forward), and what it reads of the window and has it do while it is open.
#pragma once

#include "options/OptionsHost.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

struct AppContext;
class AddressBar;
class DefaultBrowser;
class Favorites;
class HomeMenu;
class PageGroups;
class PageManager;
class PopupBlocker;
class PrivacyCleaner;
class ProxyMenu;
class QWidget;
class SessionFiles;
class SidePanel;
class TfrmOptions;
class WebSearch;
class WindowPlacement;
struct MainWindowOptions;

class OptionsDialogHost : public QObject, public OptionsHost {
    Q_OBJECT
public:
    struct Services {
        QWidget* window = nullptr;  // the dialog's parent
        AppContext* context = nullptr;
        const MainWindowOptions* options = nullptr;
        PrivacyCleaner* cleaner = nullptr;
        AddressBar* address = nullptr;
        PopupBlocker* popups = nullptr;
        WebSearch* search = nullptr;
        ProxyMenu* proxy = nullptr;
        PageManager* pages = nullptr;
        SidePanel* side = nullptr;
        PageGroups* groups = nullptr;
        Favorites* favorites = nullptr;
        HomeMenu* home = nullptr;
        SessionFiles* session = nullptr;
        WindowPlacement* placement = nullptr;
        // The window's settings load, and the buttons the user chose.
        std::function<void()> loadSettings;
        std::function<void()> loadButtons;
    };

    OptionsDialogHost(Services services, QObject* parent = nullptr);
    ~OptionsDialogHost() override;

    // The options dialog, opened on a category; the one open, while it is.
    void openOptions(int category);
    TfrmOptions* dialog() const { return m_dialog; }
    // The program's registration as the desktop's browser, which the dialog's "Files and
    // Protocols" page edits; without it those boxes stay disabled.
    void setDefaultBrowser(DefaultBrowser* registration) { m_defaultBrowser = registration; }

    bool goButtonShown() const override;
    QString popupSoundFile() const override;
    QString searchServer() const override;
    int searchLanguage() const override;
    int searchEncoding() const override;
    QString currentProxy() const override;
    std::optional<QString> activeDocumentAddress() const override;
    void playPopupSound(const QString& file) override;
    void applySearchParameters(int language, int encoding) override;
    void applyHideSplitter(bool on) override;
    void reloadSettings() override;
    void rebuildAfterOptions() override;

private:
    Services m_s;
    TfrmOptions* m_dialog = nullptr;
    DefaultBrowser* m_defaultBrowser = nullptr;
};
