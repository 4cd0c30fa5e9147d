// The main window's settings as the last settings load read them, typed by the key table.
#pragma once

#include <QStringList>

struct MainWindowOptions {
    bool goButton = false;                 // OButton1: the address bar's Go button
    bool backForwardGestures = false;      // EnableBFGestures
    bool middleClickOpens = false;         // EnableMOpen
    bool middleClickBehind = false;        // sMOpenBackG: a middle click opens behind the page
    bool startsWithHomePage = false;
    bool startsWithExtraHomePage = false;
    int startupMode = 0;                   // 0 as they open, 1 and 2 tiled, 3 cascaded
    bool newAddress = false;               // NewAddress: typed addresses open in a new page
    bool trayIcon = false;                 // EnableTrayIcon
    bool minimizeToTray = false;
    bool closeToTray = false;
    bool mailProgram = false;              // ProgramEMailClient
    bool showInTaskBar = false;
    bool playSound = false;                // KPPlaySound
    bool openAllHome = false;              // EnableOpenAllHome
    // Full screen and full desktop: the docks that hide themselves.
    bool autoHideTop = false;              // AutoHideTop
    bool autoHideBottom = false;           // AutoHideBottom

    // Reads every key of the load order with the form and default of the key table; the keys
    // missing from the file are written back in this order.
    void load();
    // The keys the load reads, in its order; a key read twice stands twice.
    static QStringList loadOrder();
};
