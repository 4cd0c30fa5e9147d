// The engine's options the program sets on its own: the script debugger off, the program's token
// in the user agent every page sends; and "Internet Options...", which opens the options dialog at
// the page of the engine's switches.
#pragma once

#include <QObject>
#include <functional>

class CommandTable;
class EngineControls;
class Registry;

class EngineOptions : public QObject {
    Q_OBJECT
public:
    // `openEnginePage` opens the options dialog at the page that holds the engine's switches.
    EngineOptions(CommandTable& commands, Registry* registry, EngineControls* engine,
                  std::function<void()> openEnginePage, QObject* parent = nullptr);

    void registerCommands();

    // The registry value "Disable Script Debugger" = "yes". The engine's remote debugging is
    // never turned on by the program: only the user's own engine switches start it.
    void DisableScriptDebugger();
    // The program's token in the engine's user agent, once per start.
    void RegisterUserAgentToken();

    // "Internet Options...": the engine's settings on this platform are the program's own, on
    // the options dialog's page of the content switches.
    void actInternetOptionsExecute();

private:
    CommandTable& m_commands;
    Registry* m_registry;
    EngineControls* m_engine;
    std::function<void()> m_openEnginePage;
};
