// Working offline: while it is on, no request of any page goes to the network. What the engine
// has without one (files, data, about:blank, the program's own schemes) still loads, and pages
// already shown stay as they are.
#pragma once

#include "platform/RequestInterceptor.h"

#include <QString>

// The schemes whose requests go to the network.
bool IsNetworkScheme(const QString& scheme);

class OfflineFilter : public RequestFilter {
public:
    bool refuses(const WebRequest& request) const override { return IsNetworkScheme(request.url.scheme()); }
};
