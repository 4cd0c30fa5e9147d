#include "app/BrowserApplication.h"

#include "app/Icons.h"
#include "app/Version.h"
#include "platform/XdgRegistration.h"

BrowserApplication::BrowserApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QString::fromLatin1(kProductName));
    setApplicationVersion(QString::fromLatin1(kVersionText));
    // The desktop finds the program's entry and icon by this name.
    setDesktopFileName(QString::fromLatin1(kDesktopEntryId));
    // The window may live on in the tray; the close sequence ends the program itself.
    setQuitOnLastWindowClosed(false);
    FollowDesktopIconTheme();
}

bool BrowserApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        return false;
    }
}
