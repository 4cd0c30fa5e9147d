#include "platform/HostedToolbars.h"

bool NoHostedToolbars::installed(HostedToolbar) const
{
    return false;
}
