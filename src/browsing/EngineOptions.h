// The engine's options the program sets on its own: the script debugger off, the program's token
// in the user agent every page sends; and "Internet Options...", which opens the engine's pages of
// the options dialog.
#pragma once

#include <QObject>
#include <functional>

class CommandTable;
class EngineControls;
class Prompts;
class QWidget;
class Registry;

class EngineOptions : public QObject {
    Q_OBJECT
public:
    EngineOptions(CommandTable& commands, Registry* registry, EngineControls* engine, Prompts& prompts,
                  QWidget* window, QObject* parent = nullptr);

    void registerCommands();

    // The registry value "Disable Script Debugger" = "yes". The engine's remote debugging is
    // never turned on by the program: only the user's own engine switches start it.
    void DisableScriptDebugger();
    // The program's token in the engine's user agent, once per start.
    void RegisterUserAgentToken();

    // Opens the engine's pages of the options dialog; until one is given the command says
    // where the engine's settings will be.
    void setEnginePagesOpener(std::function<void()> opener) { m_openEnginePages = std::move(opener); }
    void actInternetOptionsExecute();

private:
    CommandTable& m_commands;
    Registry* m_registry;
    EngineControls* m_engine;
    Prompts& m_prompts;
    QWidget* m_window;
    std::function<void()> m_openEnginePages;
};
