// What later starts of the program hand over to the running one: the window comes forward, and
// a text (an address, a file, a command line) opens. Texts that arrive while the program is still
// starting wait and open after the command line's.
#pragma once

#include <QString>
#include <functional>

struct AppContext;
class PageManager;
class QWidget;
class WindowTray;

class HandOver {
public:
    struct Services {
        QWidget* window = nullptr;
        AppContext* context = nullptr;
        PageManager* pages = nullptr;
        WindowTray* tray = nullptr;
        std::function<bool()> shuttingDown;
    };

    explicit HandOver(Services services);

    // A later start connected: the window comes forward.
    void BringForward();
    // A text handed over by a later start.
    void WMCopyData(const QString& text);
    // At start: the command line, then the texts handed over while the program was starting.
    void openHandedOverTexts();

private:
    Services m_s;
};
