#include "browsing/OfflineMode.h"

#include "app/CommandTable.h"
#include "app/SettingsKeys.h"
#include "app/SettingsStore.h"
#include "platform/EngineControls.h"

OfflineMode::OfflineMode(CommandTable& commands, EngineControls* engine, std::function<void(bool)> showOffline,
                         QObject* parent)
    : QObject(parent), m_commands(commands), m_engine(engine), m_showOffline(std::move(showOffline))
{
    // The mark shows the state; the command does not flip it by itself.
    m_commands["actOffline"]->setCheckable(true);
}

void OfflineMode::registerCommands()
{
    m_commands.onExecute("actOffline", [this] { actOfflineExecute(); });
    m_commands.onUpdate("actOffline", [this](QAction&) { actOfflineUpdate(); });
}

void OfflineMode::restoreState()
{
    m_offline = ReadBool(Key::WorkOffline);
    if (m_engine)
        m_engine->setWorkingOffline(m_offline);
    actOfflineUpdate();
}

void OfflineMode::SetWorkingOffline(bool offline)
{
    m_offline = offline;
    if (m_engine)
        m_engine->setWorkingOffline(offline);
    WriteSetting(Key::WorkOffline, YesNo(offline));
}

void OfflineMode::actOfflineExecute()
{
    SetWorkingOffline(!IsWorkingOffline());
    actOfflineUpdate();
}

void OfflineMode::actOfflineUpdate()
{
    m_commands["actOffline"]->setChecked(m_offline);
    if (m_showOffline)
        m_showOffline(m_offline);
}
