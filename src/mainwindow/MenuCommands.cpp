/*
 * Holds the menu and toolbar commands as constant rows, together with the character sets that the
 * encoding rows point into. The two are tied by number: the tag of an encoding row is a position
 * in the list that EncodingCharsets returns, so neither can be renumbered alone. Other sections
 * use the same tag column differently, as the text sizes do for the zoom level, so a tag has
 * meaning only together with its command. Both functions hand out views of data that lives as long
 * as the program, and neither changes anything.
 */
#include "mainwindow/MenuCommands.h"

namespace {
// name, caption, hint, shortcut, image, tag, group, auto-check
const CommandRow kRows[] = {
    // Menu holders: enabled, they do nothing themselves.
    {"actMFile", "&File", "", "", "", 0, 0, false},
    {"actMEdit", "&Edit", "", "", "", 0, 0, false},
    {"actMView", "&View", "", "", "", 0, 0, false},
    {"actMNavigation", "&Navigation", "", "", "", 0, 0, false},
    {"actMGroups", "&Groups", "", "", "", 0, 0, false},
    {"actMFavorites", "F&avorites", "", "", "", 0, 0, false},
    {"actMTools", "&Tools", "", "", "", 0, 0, false},
    {"actMWindows", "&Windows", "", "", "", 0, 0, false},
    {"actMHelp", "&Help", "", "", "", 0, 0, false},
    {"actDummyNew", "New", "", "", "window-new", 0, 0, false},
    {"actRecents", "Open Recent", "", "", "document-open-recent", 0, 0, false},
    {"actDummyImportExport", "Import and Export", "", "", "", 0, 0, false},
    {"actTextSize", "Text Size", "Change the size of the text", "", "zoom-in", 0, 0, false},
    {"actEncoding", "Encoding Language", "Decode the page in another character set", "", "preferences-desktop-locale", 0, 0, false},
    {"actDummyARC", "Auto Refresh the Current", "", "", "", 0, 0, false},
    {"actDummyARA", "Auto Refresh All Windows", "", "", "", 0, 0, false},
    {"actAddToGroup", "Add the Current to", "", "", "", 0, 0, false},
    {"actMailMenu", "Mail", "", "", "mail-message-new", 0, 0, false},
    {"actClearRecords", "Clear Records", "Clear the records of browsing", "", "edit-clear", 0, 1510, false},
    {"actDummyProxy", "Proxy", "Choose the proxy", "", "network-server", 0, 1510, false},
    {"actDummyInterfaceLanguage", "Interface Language", "", "", "", 0, 0, false},
    {"actDummySkins", "Skins", "", "", "", 0, 0, false},

    // File
    {"actOpenLink", "Open a Link...", "Open a link you type", "Ctrl+L", "", 0, 0, false},
    {"actSendLink", "Send a Link...", "Send the address of the page by mail", "", "", 0, 0, false},
    {"actImportFavorites", "Import Favorites...", "", "", "", 0, 0, false},
    {"actImportGroups", "Import Groups...", "", "", "", 0, 0, false},
    {"actExportFavorites", "Export Favorites...", "", "", "", 0, 0, false},

    // View: the bars
    {"actStandardButtons", "Standard Buttons", "Show or hide the standard buttons", "", "", 0, 0, true},
    {"actAddressBar", "Address Bar", "Show or hide the address bar", "", "", 0, 0, true},
    {"actSearchBar", "Search Bar", "Show or hide the search bar", "", "", 0, 0, true},
    {"actLinksBar", "Links Bar", "Show or hide the links bar", "", "", 0, 0, true},
    {"actRoboFormBar", "RoboForm", "", "", "", 0, 0, true},
    {"actGoogle", "Google", "", "", "", 0, 0, true},
    {"actYahoo", "Yahoo", "", "", "", 0, 0, true},
    {"actUCmore", "UCmore Toolbar", "", "", "", 0, 0, true},
    {"actTabsBar", "Window Tabs", "Show or hide the window tabs", "", "", 0, 0, true},
    {"actStatusBar", "Status Bar", "Show or hide the status bar", "", "", 0, 0, true},
    {"actLockToolbars", "Lock the Toolbars", "Keep the toolbars in their places", "", "", 0, 0, false},
    {"actCustomizeBtn", "Customize Buttons...", "Choose the buttons of the toolbars", "", "", 0, 0, false},
    {"actSearchBand", "Search", "Show the search panel", "", "edit-find", 0, 0, true},
    {"actFavoritesBand", "Favorites", "Show the favorites panel", "", "bookmarks", 0, 0, true},
    {"actHistoryBand", "History", "Show the history panel", "", "document-open-recent", 0, 0, true},
    {"actSource", "Source", "Show the source of the page", "", "text-html", 0, 0, false},
    {"actFullScreen", "Full Screen", "Show the page on the whole screen", "F11", "view-fullscreen", 0, 0, true},
    {"actFullDesktop", "Full Desktop", "Show the window on the whole desktop", "F12", "", 0, 0, true},

    // Text size: the number is the engine's zoom level.
    {"actTSLargest", "Largest", "", "", "", 4, 5, true},
    {"actTSLarger", "Larger", "", "", "", 3, 5, true},
    {"actTSMedium", "Medium", "", "", "", 2, 5, true},
    {"actTSSmaller", "Smaller", "", "", "", 1, 5, true},
    {"actTSSmallest", "Smallest", "", "", "", 0, 5, true},

    // Encoding: the number indexes the character sets.
    {"actLEnglish", "English (Unicode)", "", "", "", 6, 0, false},
    {"actLCentralEuropean", "Central European", "", "", "", 2, 0, false},
    {"actLWesternEuropean", "Western European", "", "", "", 14, 0, false},
    {"actLChineseSimplified", "Chinese Simplified", "", "", "", 3, 0, false},
    {"actLChineseTraditional", "Chinese Traditional", "", "", "", 4, 0, false},
    {"actLJapanese", "Japanese", "", "", "", 9, 0, false},
    {"actLKorean", "Korean", "", "", "", 10, 0, false},
    {"actLThai", "Thai", "", "", "", 11, 0, false},
    {"actLArabic", "Arabic", "", "", "", 0, 0, false},
    {"actLBaltic", "Baltic", "", "", "", 1, 0, false},
    {"actLCyrillic", "Cyrillic", "", "", "", 5, 0, false},
    {"actLGreek", "Greek", "", "", "", 7, 0, false},
    {"actLHebrew", "Hebrew", "", "", "", 8, 0, false},
    {"actLTurkish", "Turkish", "", "", "", 12, 0, false},
    {"actLVietnamese", "Vietnamese", "", "", "", 13, 0, false},

    // Navigation, favorites, groups
    {"actUpDir", "Up", "Up one level on the current site", "", "go-up", 0, 0, false},
    {"actGO", "Go", "Go to the address in the address bar", "", "go-jump", 0, 0, false},
    {"actOpenAddress", "Open", "Open the address in the address bar", "", "", 0, 0, false},
    {"actOpenAddressNew", "Open in a New Window", "Open the address in the address bar in a new page", "", "window-new", 0, 0, false},
    {"actQuickSearch", "Quick Search", "Search the web for the text in the address bar", "Ctrl+Q", "edit-find", 0, 0, false},
    {"actGoFromClipboard", "From Clipboard", "Open the address on the clipboard", "", "edit-paste", 0, 0, false},
    {"actCreateGroups", "Create New Group...", "", "", "", 0, 0, false},
    {"actOrganizeGroups", "Organize Groups...", "", "", "", 0, 0, false},
    {"actAddFavorites", "Add to Favorites...", "Add the page to the favorites", "Ctrl+D", "bookmark-new", 0, 0, false},
    {"actOrganizeFavorites", "Organize Favorites...", "", "", "bookmarks", 0, 0, false},

    // Tools
    {"actMail", "Mail", "Read and write mail", "", "mail-message-new", 0, 0, false},
    {"actReadMail", "Read Mail", "", "", "", 0, 0, false},
    {"actClearTypedAddress", "Clear Typed Address", "", "", "", 0, 0, false},
    {"actClearRecents", "Clear Recent Pages", "", "", "", 0, 0, false},
    {"actClearACPW", "Clear Auto-Complete Passwords", "", "", "", 0, 0, false},
    {"actClearCookies", "Clear Cookies", "", "", "", 0, 0, false},
    {"actClearHistory", "Clear History of Visited Web Sites", "", "", "edit-clear-all", 0, 0, false},
    {"actClearTemp", "Clear Temporary Internet Files", "", "", "", 0, 0, false},
    {"actClearSearchKeywords", "Clear Search Keywords", "", "", "edit-clear-all", 0, 0, false},
    {"actClearAll", "Clear All Records", "", "", "", 0, 0, false},
    {"actCustomizeProxy", "Customize...", "", "", "", 0, 0, false},
    // The proxy choices form one radio group with the listed proxies.
    {"actIEConnection", "Internet Explorer Setting", "Use the desktop's proxy setting", "", "", 0, 1502, true},
    {"actCNTDirect", "Connect Directly", "Connect without a proxy", "", "", 0, 1502, true},
    {"actEnableActiveX", "Enable ActiveX", "", "", "", 0, 0, true},
    {"actEnableScripts", "Enable Scripts", "", "", "", 0, 0, true},
    {"actEnableJavaApplets", "Enable Java Applets", "", "", "", 0, 0, true},
    {"actInternetOptions", "Internet Options...", "", "", "", 0, 0, false},
    {"actEditors", "HTML Editor", "HTML Editor", "", "accessories-text-editor", 0, 0, false},
    // Mail: a new message with the desktop's mail program.
    {"actNewMessage", "New Message...", "Write a new mail message", "", "mail-message-new", 0, 0, false},
    {"actSendPage", "Send Page...", "Send the page by mail", "", "", 0, 0, false},

    // Help
    {"actHelp", "Help", "Read the help", "F1", "help-contents", 0, 0, false},
    {"actTips", "Most Useful Tips", "", "", "", 0, 0, false},
    {"actDonate", "Donate to Orvex Browser", "", "", "", 0, 0, false},
    {"actCheckNew", "Check for New Version", "", "", "", 0, 0, false},
    {"actDLRoboForm", "Download RoboForm Form Filler Plug-in...", "", "", "", 0, 0, false},
    {"actOBrowserHOME", "Orvex Browser Home Page", "Visit the home page of Orvex Browser", "", "", 0, 0, false},
    {"actComments", "Send Comments to the Developer", "", "", "", 0, 0, false},
};
}  // namespace

// Returns the rows in the order they are written, holders first, as a read-only view. The name in
// a row is the key by which other parts refer to the command, for example InputWindow::run, which
// runs a command only when it exists; a name changed here must therefore change there too, since
// the compiler cannot notice a string that no longer matches. An ampersand in a holder's caption
// marks its access key in Qt: "&File" takes F, so "F&avorites" takes A, and the nine top menus
// keep nine different letters.
std::span<const CommandRow> MenuCommands()
{
    // The span is made from the whole array, so its size follows the rows and no terminator or
    // count has to be kept. Nothing is copied, and the pointer inside stays good because kRows is
    // not a local. A shortcut added to a row should be free in both command tables: Qt treats a
    // key shared by two enabled actions of one window as ambiguous and triggers neither.
    return kRows;
}

// Turns the tag of an encoding command into the name of a character set. Tags run from 0 to 14,
// one for each entry: actLEnglish has 6 and gets "utf-8", actLJapanese has 9 and gets "euc-jp",
// actLWesternEuropean has 14 and gets the last entry. Only the tags of the encoding rows may be
// used as an index. Zero is a real position, that of actLArabic and "windows-1256", while most
// other commands carry 0 merely because they have no number, so a zero tag does not tell that a
// command lacks a character set.
const QStringList& EncodingCharsets()
{
    // Order is what matters here, and it differs from the order of the menu rows, which begin with
    // tag 6. An entry put in the middle would shift the ones after it: a new one before "big5"
    // would move that from 4 to 5, and actLChineseTraditional, still tagged 4, would select the
    // newcomer. A new set therefore goes at the end, where it gets 15, with a row carrying that
    // tag. The list is built once, on the first call, and C++ makes that safe even when threads
    // arrive together.
    static const QStringList charsets{"windows-1256", "windows-1257", "windows-1250", "gb2312",  "big5",
                                      "windows-1251", "utf-8",        "windows-1253", "windows-1255",
                                      "euc-jp",       "euc-kr",       "windows-874",  "windows-1254",
                                      "windows-1258", "Windows-1252"};
    // The reference is to the one static list, so it may be kept after the call and repeated calls
    // build nothing. An index should be checked against the size first, as QList does not check
    // its range in release builds.
    return charsets;
}
