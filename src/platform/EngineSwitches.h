// The switches the engine's processes start with. Qt WebEngine reads them once, when its first
// profile is made, from the QTWEBENGINE_CHROMIUM_FLAGS environment (the program's own arguments
// are not passed on to it): a switch added after that is not in force until the next start.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The switch with its value ("--name=value"), after those the environment gives already: the
// engine takes the last of a switch given twice, so this one is in force.
void AddEngineSwitch(QByteArrayView name, QByteArrayView value = {});

// The engine's start switches as they stand (what the environment gave and what was added).
QByteArray EngineSwitches();

// With a proxy server chosen, WebRTC connects only through it: no UDP of its own, no addresses
// of this machine's interfaces offered to peers.
inline constexpr const char* kWebRtcPolicySwitch = "--force-webrtc-ip-handling-policy";
inline constexpr const char* kWebRtcProxiedOnly = "disable_non_proxied_udp";
