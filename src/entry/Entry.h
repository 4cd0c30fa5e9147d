// The program's entry: the "-homepage" switch, the hand-over to a running instance, the
// folders, the settings, the splash and the main window, in this order.
#pragma once

#include <functional>

class TfrmOrvexBrowser;

struct EntryHooks {
    // Runs once the main window exists, before the message loop starts.
    std::function<void(TfrmOrvexBrowser&)> mainWindowCreated;
};

int BrowserMain(int argc, char** argv, const EntryHooks& hooks = {});
