// The pop-up blocker: decides whether a page may open the new window its engine asks for. While
// the blocker is on, a window opens only right after the user clicked or pressed Enter in the
// active page (one action, one window) or while the page's context menu is open. Refused
// windows are counted in the status bar, which flashes, and a sound may play.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <functional>

class CommandTable;
class Engine;
class PageManager;
class QSoundEffect;
class QTimer;
class StatusView;
class TfrmPage;
struct NewWindowRequest;

class PopupBlocker : public QObject {
    Q_OBJECT
public:
    // What a middle click in the active page asks of the window it may cause.
    enum class MiddleClick {
        None,    // the request did not follow a middle click
        Open,    // open it like any allowed window
        Behind,  // open it behind the current page
        Ignore,  // middle clicks do not open links: drop the engine's own request
    };

    // The user's recent actions, kept by the application-wide input hook.
    class UserActions {
    public:
        virtual ~UserActions() = default;
        virtual bool userClick() const = 0;
        virtual bool contextMenuOpen() const = 0;
        virtual void ClearUserAction() = 0;
        // Ends the wait of a middle click for the window it asks for; what it asked.
        virtual MiddleClick takeMiddleClick() = 0;
    };

    // What the decision reads.
    struct Situation {
        bool pageClosing = false;
        bool stopAutoPopup = true;
        bool userClick = false;
        bool contextMenu = false;
    };
    static bool Allows(const Situation& s)
    {
        return !s.pageClosing && (!s.stopAutoPopup || s.userClick || s.contextMenu);
    }

    // The font colour of the blocked count at each flash step, 1 to 9 (index 0 is never shown).
    static QColor FlashColour(int step);

    PopupBlocker(PageManager& pages, UserActions& actions, StatusView& status, QTimer* timerPopup,
                 QObject* parent = nullptr);
    ~PopupBlocker() override;

    // A page's engine asks for a new window: the engine of the page made for it, or nullptr.
    Engine* WBNewWindow2(TfrmPage* page, const NewWindowRequest& request);

    // Reads KPPlaySound and KPSound (part of the main window's settings load).
    void LoadSettings();
    void registerCommands(CommandTable& commands);

    int blockedCount() const;
    bool playSound() const { return m_playSound; }
    QString soundFile() const { return m_soundFile; }
    int flashStep() const { return m_flashStep; }
    // The player with the current file, made on first use: the sound system is set up only when
    // a sound is played (a start that plays nothing leaves it alone).
    QSoundEffect* WavPlayer();
    bool hasWavPlayer() const { return m_player != nullptr; }
    // How a refusal sounds; tests listen here instead of on a speaker.
    void setSoundOutput(std::function<void()> play) { m_play = std::move(play); }
    void StopSound();
    // The options dialog's Play: the player takes the file and plays it at once.
    void playSoundFile(const QString& file);

    void actBlockExecute(bool on);
    void actKPPlaySoundExecute(bool on);
    void actPopupForegroundExecute(bool on);
    void TimerPopupTimer();

private:
    void setSoundFile(const QString& file);
    void refuse();
    void playRefusalSound();

    PageManager& m_pages;
    UserActions& m_actions;
    StatusView& m_status;
    QTimer* m_timerPopup;
    QSoundEffect* m_player = nullptr;
    std::function<void()> m_play;
    QString m_soundFile;
    bool m_playSound = true;
    int m_flashStep = 0;
};
