// The content switches: pictures, videos, background sounds, ActiveX, scripts and Java applets
// make the download-control mask every page is given; forms auto-complete is a flag of each
// page; Flash registers or removes the Flash filter. They are kept in the settings file, switched
// by their commands in the Tools menu, the tray menu and the toolbar, and read again at every
// settings load.
#pragma once

#include <QObject>

class CommandTable;
class EngineControls;
class PageManager;

struct ContentSwitchState {
    bool showPictures = true;         // ShowPictures
    bool playVideos = true;           // PlayVideos
    bool playSounds = true;           // PlaySounds
    bool enableActiveX = true;        // EnableActiveX
    bool enableScripts = true;        // EnableScripts
    bool enableJavaApplets = true;    // EnableJavaApplets
    bool webPageAutoComplete = true;  // WebPageAutoComplete
    bool allowFlash = true;           // AllowFlash
};

// The mask of the six download switches: 0x70 with every switch on, 0x40000780 with every one off.
int DownloadControlMask(const ContentSwitchState& state);
// The switches as the settings store holds them.
ContentSwitchState StoredContentSwitches();

class ContentSwitches : public QObject {
    Q_OBJECT
public:
    // Without engine controls the Flash commands change only the setting.
    ContentSwitches(PageManager& pages, CommandTable& commands, EngineControls* engine, QObject* parent = nullptr);

    // The seven commands' handlers.
    void registerCommands();

    // The content-switch section of the main window's settings load: reads the keys, sets the
    // check marks, registers or removes the Flash filter, hands the mask and the auto-complete
    // flag to every page, and refreshes the pages that have an address when one of the seven
    // switches other than Flash changed since the last load.
    void LoadSettings();

    const ContentSwitchState& state() const { return m_state; }
    int DownloadControlFlags() const { return m_mask; }

    // At shutdown: the filter goes with the window.
    bool UnregisterFlashFilter();

private:
    // The command of the mask switch at this place of the switch table.
    void execute(int index);
    void setFlash(bool allowed);

    PageManager& m_pages;
    CommandTable& m_commands;
    EngineControls* m_engine;
    ContentSwitchState m_state;
    int m_mask = 0;
};
