/*
 * Supplies the window-wide commands, from showing the window to leaving the program, as a constant
 * table that a caller reads through a span. No behaviour lives here: a row carries only a
 * command's name, texts, shortcut, image, numbers and auto-check flag. The values are positional
 * and the first five are all strings, so two of them swapped would still compile.
 */
#include "mainwindow/MainCommands.h"

namespace {
// name, caption, hint, shortcut, image, tag, group, auto-check
const CommandRow kRows[] = {
    {"actShowHide", "Show / Hide Orvex Browser", "Show or hide the Orvex Browser window", "", "", 0, 0, false},
    {"actCloseAll", "Close All", "Close All Windows", "Ctrl+Shift+F4", "window-close", 0, 0, false},
    {"actRefreshAll", "Refresh All", "Refresh all pages", "Shift+F5", "view-refresh", 0, 0, false},
    {"actOffline", "Work Offline", "Work offline", "", "network-offline", 0, 0, false},
    {"actBlock", "Block Unwanted Pop-up Pages", "Block pop-up pages that no click asked for", "", "action-unavailable", 0, 1511, true},
    {"actKPPlaySound", "Play Sound When Pop-up Page is Blocked", "Play a sound when a pop-up page is blocked", "", "", 0, 0, true},
    {"actPopupForeground", "Open New Pages in the Foreground", "Show the pages that links open in front", "", "", 0, 0, true},
    {"actAllowPictures", "Allow Pictures", "Download the pictures of pages", "", "image-x-generic", 0, 0, true},
    {"actAllowFlash", "Allow Flash Animations", "Allow Flash animations", "", "application-x-shockwave-flash", 0, 0, true},
    {"actAllowSounds", "Allow Sounds", "Play the background sounds of pages", "", "audio-x-generic", 0, 0, true},
    {"actAllowVideos", "Allow Videos", "Play the videos of pages", "", "video-x-generic", 0, 0, true},
    {"actOBrowserOptions", "Orvex Browser Options...", "Change the options of Orvex Browser", "", "preferences-system", 0, 0, false},
    {"actCustomizeTrayIcon", "Customize Tray Icon...", "Change the options of the tray icon", "", "", 7, 0, false},
    {"actAbout", "About Orvex Browser...", "Show the version of Orvex Browser", "", "help-about", 0, 0, false},
    {"actSaveExit", "Save All Opened Pages and Exit", "Save the open pages and exit", "", "", 0, 0, false},
    {"actExit", "Exit", "Exit Orvex Browser", "", "application-exit", 0, 0, false},
};
}  // namespace

// Takes its length from the array, so a row added above reaches the caller with no count to
// change.
std::span<const CommandRow> MainWindowCommands()
{
    // The array has static storage, so the span stays valid after the return.
    return kRows;
}
