#include "browsing/EngineOptions.h"

#include "app/CommandTable.h"
#include "app/MessageTexts.h"
#include "platform/EngineControls.h"
#include "platform/Prompts.h"
#include "platform/Registry.h"
#include "platform/UserAgentToken.h"

EngineOptions::EngineOptions(CommandTable& commands, Registry* registry, EngineControls* engine, Prompts& prompts,
                             QWidget* window, QObject* parent)
    : QObject(parent), m_commands(commands), m_registry(registry), m_engine(engine), m_prompts(prompts), m_window(window)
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
    if (m_openEnginePages) {
        m_openEnginePages();
        return;
    }
    m_prompts.inform(m_window, MessageText("sEngineOptionsLater"));
}
