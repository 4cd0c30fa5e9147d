#include "browsing/EngineOptions.h"

#include "app/CommandTable.h"
#include "platform/EngineControls.h"
#include "platform/Registry.h"
#include "platform/UserAgentToken.h"

EngineOptions::EngineOptions(CommandTable& commands, Registry* registry, EngineControls* engine,
                             std::function<void()> openEnginePage, QObject* parent)
    : QObject(parent),
      m_commands(commands),
      m_registry(registry),
      m_engine(engine),
      m_openEnginePage(std::move(openEnginePage))
{
}

void EngineOptions::registerCommands()
{
    m_commands.onExecute("actInternetOptions", [this] { actInternetOptionsExecute(); });
}

void EngineOptions::DisableScriptDebugger()
{
    if (m_registry)
        m_registry->writeString(RegistryKey::EngineMain, "Disable Script Debugger", "yes");
}

void EngineOptions::RegisterUserAgentToken()
{
    if (m_engine)
        m_engine->addUserAgentToken(QString::fromLatin1(kUserAgentToken));
}

void EngineOptions::actInternetOptionsExecute()
{
    if (m_openEnginePage)
        m_openEnginePage();
}
