/*
 * Holds the fixed descriptions of the page commands as plain data; no behaviour is attached here.
 * The command table takes the rows, and classes such as PageArrangement and PageCloser then attach
 * their execute and update handlers by the name in the first column. A renamed row therefore has
 * to be renamed in those calls as well. Captions are no key: three rows read "Close" and two read
 * "Print", and only the names tell them apart. The tag is 0 in every row, unlike in the automatic
 * refresh rows, where it carries an interval.
 */
#include "pages/PageCommands.h"

namespace {
// name, caption, hint, shortcut, image, tag, group, auto-check
const CommandRow kRows[] = {
    {"actNew", "New", "Open a new page", "Ctrl+N", "window-new", 0, 1511, false},
    {"actNewBlank", "Blank Page", "Open a blank page", "", "document-new", 0, 0, false},
    {"actNewCurrent", "Current Page", "Open the current page again in a new page", "", "", 0, 0, false},
    {"actNewHomepage", "Home Page", "Open the home page in a new page", "", "go-home", 0, 0, false},
    {"actNewClipboard", "From Clipboard", "Open the address on the clipboard in a new page", "", "edit-paste", 0, 0, false},
    {"actOpen", "Open Files...", "Open files in new pages", "Ctrl+O", "document-open", 0, 0, false},
    {"actBack", "Back", "Go back", "Alt+Left", "go-previous", 0, 1511, false},
    {"actForward", "Forward", "Go forward", "Alt+Right", "go-next", 0, 0, false},
    {"actHome", "Home", "Go to the home page", "Alt+Home", "go-home", 0, 0, false},
    {"actStop", "Stop", "Stop loading the page", "Esc", "process-stop", 0, 0, false},
    {"actRefresh", "Refresh", "Load the page again", "F5", "view-refresh", 0, 0, false},
    {"actStopAll", "Stop All", "Stop loading every page", "Shift+Esc", "process-stop", 0, 0, false},
    {"actSave", "Save...", "Save the page", "Ctrl+S", "document-save-as", 0, 0, false},
    {"actProperties", "Properties", "Show the properties of the page", "", "document-properties", 0, 0, false},
    {"actPrintDlg", "Print", "Print the page", "Ctrl+P", "document-print", 0, 0, false},
    {"actPrint", "Print", "Print the page at once", "", "document-print", 0, 0, false},
    {"actPageSetup", "Page Setup...", "Set up the printed page", "", "document-page-setup", 0, 0, false},
    {"actPrintPreview", "Print Preview...", "Preview the printed page", "", "document-print-preview", 0, 0, false},
    {"actFind", "Find on This Page...", "Find text on this page", "Ctrl+F", "edit-find", 0, 0, false},
    {"actCut", "Cut", "Cut the selection", "Ctrl+X", "edit-cut", 0, 0, false},
    {"actCopy", "Copy", "Copy the selection", "Ctrl+C", "edit-copy", 0, 0, false},
    {"actPaste", "Paste", "Paste", "Ctrl+V", "edit-paste", 0, 0, false},
    {"actSelectAll", "Select All", "Select the whole page", "Ctrl+A", "edit-select-all", 0, 0, false},
    {"actPreviousPage", "Previous Window", "Switch to the previous page", "Ctrl+Up", "go-up", 0, 0, false},
    {"actNextPage", "Next Window", "Switch to the next page", "Ctrl+Down", "go-down", 0, 0, false},
    {"actCascade", "Cascade", "Cascade the pages", "", "window-cascade", 0, 0, false},
    {"actTileHorizontally", "Tile Horizontally", "Tile the pages one above the other", "", "view-split-top-bottom", 0, 0, false},
    {"actTileVertically", "Tile Vertically", "Tile the pages side by side", "", "view-split-left-right", 0, 0, false},
    {"actArrangeIcons", "Arrange Icons", "Arrange the minimised pages", "", "", 0, 0, false},
    {"actMaximizeAll", "Maximize All", "Maximise every page", "", "window-maximize", 0, 0, false},
    {"actMinimizeAll", "Minimize All", "Minimise every page", "", "", 0, 0, false},
    {"actRestoreAll", "Restore All", "Restore every page", "", "", 0, 0, false},
    {"actSysMinimize", "Minimize", "Minimise the maximised page", "", "window-minimize", 0, 0, false},
    {"actSysRestore", "Restore", "Restore the maximised page", "", "window-restore", 0, 0, false},
    {"actSysClose", "Close", "Close the maximised page", "", "window-close", 0, 0, false},
    {"actClose", "Close", "Close the page", "Ctrl+F4", "window-close", 0, 0, false},
    {"actCloseExcept", "Close All Except the Current", "Close every page but the current one", "", "tab-close-other", 0, 0, false},
    {"actCloseChecked", "Close Checked...", "Choose the pages to close", "", "", 0, 0, false},
    {"actCMaximize", "Maximize", "Maximise this page", "", "", 0, 0, false},
    {"actCMinimize", "Minimize", "Minimise this page", "", "", 0, 0, false},
    {"actCRestore", "Restore", "Restore this page", "", "", 0, 0, false},
    {"actCClose", "Close", "Close this page", "", "window-close", 0, 0, false},
    {"actCRefresh", "Refresh", "Load this page again", "", "view-refresh", 0, 0, false},
    {"actCDuplicate", "Duplicate", "Open this page again in a new page", "", "", 0, 0, false},
    {"actCCloseExcept", "Close All Except This Window", "Close every page but this one", "", "", 0, 0, false},
};
}  // namespace

// Hands out a view of the rows, not a copy. The array lives as long as the program, so the span
// may be kept, and since it is constant nobody can change a row through it. The rows come in the
// order written above. The array sits in an unnamed namespace, so the kRows in the automatic
// refresh code does not clash with it.
std::span<const CommandRow> PageCommands()
{
    // The span takes its length from the array, so a new row needs no count to be adjusted.
    return kRows;
}
