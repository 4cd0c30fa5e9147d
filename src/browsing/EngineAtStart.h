// What the engine has in force before a start's first page asks for anything: the program's token
// in the user agent, the stored proxy, the Flash filter and the content switches. Any of them
// coming later would let that first request leave without it (a user agent that changes makes
// the engine load the page again; a proxy applied late lets it connect directly). The main window
// applies the same settings again at its start-up; what is in force already changes nothing then.
#pragma once

class EngineControls;
class ProxyRouting;

namespace EngineAtStart {
// Before the engine starts (before the first engine profile is made), with the settings open:
// with a proxy server stored, WebRTC may use proxied connections only.
void addStartSwitches();
// Before the first page is made: the token, the stored proxy (a value naming no proxy is left to
// the main window, which tells it) and the Flash filter.
void apply(EngineControls& engine, ProxyRouting* routing);
// The download-control mask a page made now is given.
int downloadControl();
}  // namespace EngineAtStart
