// The parts of the main window the input components work with, and the places they ask about:
// whether a widget is inside the active page, the window, the top dock or the side panel.
#pragma once

class AddressBar;
class CommandTable;
class MainWindowView;
class PageManager;
class QMainWindow;
class QWidget;
class TfrmPage;

// `w` is `container` or lies inside it.
bool IsInside(const QWidget* w, const QWidget* container);

struct InputWindow {
    QMainWindow& frame;
    MainWindowView& view;
    PageManager& pages;
    CommandTable& commands;
    AddressBar& address;
    QWidget* side = nullptr;

    TfrmPage* activePage() const;
    // Inside the active page's engine.
    bool inActivePage(const QWidget* w) const;
    bool inMainWindow(const QWidget* w) const;
    // On the menu bar or a bar of the top dock.
    bool inTopDock(const QWidget* w) const;
    // Runs the named command when it exists and may run now.
    void run(const char* command) const;
};
