#include "browsing/EngineAtStart.h"

#include "app/SettingsStore.h"
#include "browsing/ContentSwitches.h"
#include "browsing/ProxyList.h"
#include "platform/EngineControls.h"
#include "platform/EngineSwitches.h"
#include "platform/ProxyRouting.h"
#include "platform/UserAgentToken.h"

namespace {
std::optional<ProxyRoute> StoredRoute()
{
    return ProxyRouteForSetting(ReadSetting(QStringLiteral("Proxy"))).route;
}
}  // namespace

namespace EngineAtStart {
void addStartSwitches()
{
    const std::optional<ProxyRoute> route = StoredRoute();
    if (route && route->kind == ProxyRoute::Kind::Server)
        AddEngineSwitch(kWebRtcPolicySwitch, kWebRtcProxiedOnly);
}

void apply(EngineControls& engine, ProxyRouting* routing)
{
    engine.addUserAgentToken(QString::fromLatin1(kUserAgentToken));
    // The desktop's setting is the process's own from the start.
    const std::optional<ProxyRoute> route = StoredRoute();
    if (routing && route && route->kind != ProxyRoute::Kind::System)
        routing->route(*route);
    if (StoredContentSwitches().allowFlash)
        engine.UnregisterFlashFilter();
    else
        engine.RegisterFlashFilter();
}

int downloadControl()
{
    return DownloadControlMask(StoredContentSwitches());
}
}  // namespace EngineAtStart
