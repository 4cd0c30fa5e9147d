// The bars that host the toolbars of other makers in the top dock: tbtGoogle, tbtYahoo,
// tbtRoboForm and tbtUCmore, with their commands and settings. The start-up check asks which
// toolbars are installed; one that is not stays unavailable for the run: Google, Yahoo and
// UCmore are hidden with their commands, the RoboForm bar shows only the button that offers
// the download. A page becoming active binds nothing to a toolbar that is not there.
#pragma once

#include "platform/HostedToolbars.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class CommandTable;
class PageManager;
class QTimer;
class QToolBar;
class ToolbarDock;

class HostedBars : public QObject {
    Q_OBJECT
public:
    // The download page of the RoboForm form filler's maker.
    static constexpr const char* kRoboFormDownload = "https://www.roboform.com/download";

    struct Services {
        CommandTable* commands = nullptr;
        PageManager* pages = nullptr;
        ToolbarDock* top = nullptr;  // the dock the bars are placed in
        const HostedToolbars* detection = nullptr;
        std::function<bool()> shuttingDown;
    };

    // The bars are made with `window` as their parent; the window places them in its top dock.
    HostedBars(Services services, QWidget* window, QObject* parent = nullptr);

    // In their dock order: tbtRoboForm, tbtUCmore, tbtGoogle, tbtYahoo.
    QList<QToolBar*> bars() const;
    QToolBar* bar(HostedToolbar toolbar) const;

    void registerCommands();
    // tmrPageActive: its tick binds the bars to the active page and stops it.
    void attachPageActiveTimer(QTimer* timer);
    // The start-up check of creation: which toolbars are there, and which bars are shown.
    void StartupCheck();
    bool available(HostedToolbar toolbar) const;

    // The tick of tmrPageActive, 300 ms after a page became active.
    void BindBandsToActivePage();
    // The page the bars were last bound to; cleared when the window comes back from the tray.
    QWidget* bandPage() const { return m_bandPage; }
    void forgetBandPage() { m_bandPage = nullptr; }

    void actDLRoboFormExecute();

private:
    struct Host {
        HostedToolbar toolbar;
        const char* bar;
        const char* title;
        const char* command;
        const char* key;
        int minimumWidth;
    };
    static const Host kHosts[4];
    const Host& hostOf(HostedToolbar toolbar) const;
    void setUnavailable(HostedToolbar toolbar);
    void showBar(HostedToolbar toolbar, bool shown);

    Services m_s;
    QList<QToolBar*> m_bars;  // in the order of kHosts
    bool m_unavailable[4] = {false, false, false, false};
    QPointer<QWidget> m_bandPage;
    QTimer* m_pageActiveTimer = nullptr;
};
