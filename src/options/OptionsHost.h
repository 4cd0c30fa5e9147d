// What the options dialog needs of the main window: the values it shows that only the window
// holds, the few changes that act at once, and the re-reading and rebuilding after OK or Apply.
#pragma once

#include <QString>
#include <optional>

class OptionsHost {
public:
    virtual ~OptionsHost() = default;

    // The values shown that the settings file does not hold as the window uses them.
    virtual bool goButtonShown() const = 0;
    virtual QString popupSoundFile() const = 0;
    virtual QString searchServer() const = 0;
    virtual int searchLanguage() const = 0;
    virtual int searchEncoding() const = 0;
    virtual QString currentProxy() const = 0;
    // The active page's address when a page is open and shows a document.
    virtual std::optional<QString> activeDocumentAddress() const = 0;

    // Acting at once.
    virtual void playPopupSound(const QString& file) = 0;
    virtual void applySearchParameters(int language, int encoding) = 0;
    // With the side panel closed, hides (on) or shows the splitter.
    virtual void applyHideSplitter(bool on) = 0;

    // After the keys were written: the window's settings load, the groups menu and the favorites.
    virtual void reloadSettings() = 0;
    // After the dialog reloaded itself: the buttons, the proxy menu and its route, the Home and
    // recent menus, the pages' fit and the favorites' order.
    virtual void rebuildAfterOptions() = 0;
};
