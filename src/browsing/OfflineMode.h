// "Work Offline": the program's own offline state, kept in memory and in the settings file
// (WorkOffline) so that a new start begins as the last run ended. While offline no page request
// goes to the network; pages already shown stay, and going online again reloads nothing. The
// command's check mark and the status bar's picture follow the state.
#pragma once

#include <QObject>
#include <functional>

class CommandTable;
class EngineControls;

class OfflineMode : public QObject {
    Q_OBJECT
public:
    // showOffline: the status bar's picture (ImgOffline when true, ImgOnline when false).
    OfflineMode(CommandTable& commands, EngineControls* engine, std::function<void(bool)> showOffline,
                QObject* parent = nullptr);

    void registerCommands();
    // The state of the last run, given to the engine; then actOfflineUpdate.
    void restoreState();

    bool IsWorkingOffline() const { return m_offline; }
    void SetWorkingOffline(bool offline);

    void actOfflineExecute();
    // The check mark of actOffline and the status bar's picture follow the state.
    void actOfflineUpdate();

private:
    CommandTable& m_commands;
    EngineControls* m_engine;
    std::function<void(bool)> m_showOffline;
    bool m_offline = false;
};
