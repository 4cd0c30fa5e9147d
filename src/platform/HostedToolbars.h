// The toolbars that other makers built for the old engine's browser: the Google and Yahoo
// toolbars, the RoboForm form filler and the UCmore search toolbar. None of them exists for
// this engine and this platform can host none; what the program asks is whether each is
// installed.
#pragma once

enum class HostedToolbar { Google, Yahoo, RoboForm, UCmore };

class HostedToolbars {
public:
    virtual ~HostedToolbars() = default;
    virtual bool installed(HostedToolbar toolbar) const = 0;
};

// This platform's answer: none is installed.
class NoHostedToolbars : public HostedToolbars {
public:
    bool installed(HostedToolbar toolbar) const override;
};
