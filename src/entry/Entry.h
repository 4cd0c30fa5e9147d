// The program's entry: the "-homepage" switch, the hand-over to a running instance, the
// folders, the settings, the splash and the main window, in this order.
#pragma once

#include <QString>
#include <functional>

class TfrmOrvexBrowser;

struct EntryHooks {
    // Runs for a first instance once it listens for later starts, before its main window exists.
    std::function<void()> listening;
    // Runs once the main window exists, before the message loop starts.
    std::function<void(TfrmOrvexBrowser&)> mainWindowCreated;
    // Shows what the user must know about this start (no hand-over to a running instance, or a
    // running instance that does not answer); without it, a message box shows it.
    std::function<void(const QString&)> startNotice;
    // Whether the start-up may open the tips and the donation reminder by itself.
    bool startupWindows = true;
};

int BrowserMain(int argc, char** argv, const EntryHooks& hooks = {});
