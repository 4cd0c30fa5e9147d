#include "app/MessageTexts.h"

#include <QHash>

namespace {
QHash<QString, QString>& texts()
{
    static QHash<QString, QString> table{
        {"COAH", "Open All Home Pages"},
        // The rest of the interface's message table, and the dialogs' own messages.
        {"scfmClearHomePages", "Are you sure you want to clear extra homepage list?"},
        {"sUCmoreHided", "UCmore toolbar is hidden. To show UCmore toolbar again, please click View -> UCmore Toolbar."},
        {"COAL", "Open All Links in This Folder"},
        {"sCaptionOK", "OK"},
        {"sCaptionNo", "No"},
        {"sCaptionClose", "Close"},
        {"sMail", "Mail"},
        {"sHEditor", "HTML Editor"},
        {"sScript", "Script"},
        {"sNoURL", "No URL selected."},
        {"sCheckingNew", "Checking for new version..."},
        {"sLatestVersion", "You are using the latest version of Orvex Browser."},
        {"sFailDLVer", "Failed to download information of the new version."},
        {"scfmCloseAll", "Are you sure you want to close all browser windows?"},
        {"scfmCloseAllExceptS", "Are you sure you want to close all browser windows except the window you selected?"},
        {"scfmCloseAllExcept", "Are you sure you want to close all browser windows except the current window?"},
        {"scfmPasswordCleared", "Auto-Complete passwords have been cleared."},
        {"scfmUseIEProxy", "To use Internet Explorer proxy setting, please restart Orvex Browser."},
        {"scfmSetDefault", "Orvex Browser has been set as your default web browser."},
        {"scfmClearAllChecked", "Are you sure you want to clear all checked items?"},
        {"scfmAllCheckedCleared", "All checked items have been cleared."},
        {"sGroupNameMissing", "Please enter a name for the group."},
        {"sOrganizeLinks", "Organize Links"},
        {"sEmpty", "[Empty]"},
        // The favorites' own messages.
        {"sFavoriteNotOpened", "The favorite \"%1\" could not be opened: %2."},
        {"scfmOpenAllFavorites", "The folder \"%1\" holds %2 favorites. Open all of them?"},
        {"sFavoriteNotAdded", "The favorite could not be added: %1."},
        {"sLinksFolderNotMade", "The Links folder could not be made: %1."},
        {"sFolderNotMade", "The folder could not be made: %1."},
        {"sFavoriteNotRenamed", "\"%1\" could not be renamed to \"%2\": %3."},
        {"scfmTrashFolder", "Move the folder \"%1\" and everything in it to the trash?"},
        {"scfmTrashFavorite", "Move the favorite \"%1\" to the trash?"},
        {"sFavoriteNotTrashed", "\"%1\" could not be moved to the trash: %2."},
        {"sFavoriteNotCopied", "\"%1\" could not be copied: %2."},
        {"sFavoriteNotMoved", "\"%1\" could not be moved: %2."},
        {"sBookmarksNotRead", "The bookmarks of \"%1\" could not be read: %2."},
        {"sFavoritesNotExported", "The favorites could not be exported to \"%1\": %2."},
        {"sNoOtherBrowsers", "No bookmarks of other browsers were found in your home folder."},
        {"sFavorites", "Favorites"},
        {"sGroupNameTaken", "A group named \"%1\" exists already. The group keeps its name \"%2\"."},
        {"scfmRecover",
         "Orvex Browser did not shutdown properly last time. Do you want to recover all opened pages?"},
        {"sSecureSite40", "You are browsing a 40 bit SSL secured web site."},
        {"sSecureSite56", "You are browsing a 56 bit SSL secured web site."},
        {"sSecureSite128", "You are browsing a 128 bit SSL secured web site."},
        {"sSecureSite", "You are browsing a secure web site."},
        {"sOpenAllRecents", "Open All Recently Opened Pages"},
        {"sClearAllRecents", "Clear Recently Opened Page List"},
        {"scfmClearRecent", "Are you sure you want to clear recently opened page list?"},
        // Find and highlight on the page
        {"sFinishedSearch", "Orvex Browser has finished searching the page."},
        {"sNoKeywords", "No keywords were found on the current page."},
        // Web search
        {"scfmClearPasswords", "Are you sure you want to clear all the typed keywords?"},
        {"sSearchTooLong", "The search text is %1 characters long. At most %2 characters can be searched: "
                           "shorten the text and search again."},
        // The favorites.
        {"COAF", "Open All Favorites in This Folder"},
        {"sNewFolder", "New Folder"},
        // Page groups
        {"COAG", "Open All Links in This Group"},
        {"sGroup", "Group"},
        {"sHasAdded", "has been added to"},
        {"sLinkForGroup", "You must select at least one link to create the group."},
        {"scfmGroupNameExists", "The group name you have entered already exists. Would you like to overwrite it?"},
        {"scfmDeleteGroup", "Are you sure you want to delete the selected group?"},
        // Proxy switching and privacy cleaning
        {"sProxyRefused", "\"%1\" is not a proxy Orvex Browser can use: %2. The connection is left as it was."},
        {"scfmClearTypeAdr", "Are you sure you want to clear all typed addresses?"},
        {"scfmClearPassword", "Are you sure you want to clear all auto-complete passwords?"},
        {"scfmClearCookies", "Are you sure you want to clear all cookies?"},
        {"scfmClearHistory", "Are you sure you want to clear the history of visited web sites?"},
        {"scfmClearTemp", "Are you sure you want to delete all temporary internet files?"},
        {"scfmClearAll", "Are you sure you want to clear all records?"},
        {"sTempCleared", "All temporary internet files have been deleted."},
        {"sAllCleared", "All records have been cleared."},
        {"sRecordsNotCleared", "These records could not be cleared: %1."},
        {"sProxyNotAdded", "\"%1\" is not added: %2."},
        {"scfmClearProxies", "Are you sure you want to clear proxy list?"},
        // The options dialog
        {"scfmClearHomePages", "Are you sure you want to clear extra homepage list?"},
        {"scfmPasswordCleared", "Auto-Complete passwords have been cleared."},
        {"scfmSetDefault", "Orvex Browser has been set as your default web browser."},
        {"sHandlersNotRecorded",
         "Orvex Browser could not record in \"%1\" which programs opened web pages and addresses until now, "
         "so it has left them with those programs: without that record they could not be given back later."},
        {"scfmClearAllChecked", "Are you sure you want to clear all checked items?"},
        {"scfmAllCheckedCleared", "All checked items have been cleared."},
        // Internet Options, until the options dialog has the engine's pages.
        // Mail, HTML editors and the check for a new version.
        {"sEditorNoCopy", "The page could not be saved for the HTML editor."},
        {"sEditorNotStarted", "The HTML editor could not be started."},
        {"sMailNoCopy", "The page could not be saved to send it by mail."},
        {"sEditorNotLoaded",
         "The page did not finish loading within %1 seconds, so it could not be saved for the HTML editor."},
        {"sMailNotLoaded",
         "The page did not finish loading within %1 seconds, so it could not be saved to send it by mail."},
        {"sCheckingNew", "Checking for new version..."},
        {"sLatestVersion", "You are using the latest version of Orvex Browser."},
        {"sFailDLVer", "Failed to download information of the new version."},
        {"sCaptionOK", "OK"},
        {"sCaptionNo", "No"},
        {"sCaptionClose", "Close"},
        {"sVersionNoAnswer", "The version page did not answer within %1 seconds."},
        {"sVersionHttpError", "The version page answered with the error %1."},
        {"sVersionUnreachable", "The version page could not be reached: %1"},
        {"sVersionNoNumber", "The version page does not hold a version number."},
        {"sVersionTooLarge", "The version number on the version page is too large to be read."},
        // Skins
        {"sSkinRefused", "The skin file \"%1\" cannot be used: %2. The look stays as it was."},
        {"sSkinReplaced", "The skin file \"%1\" cannot be used: %2. The skin \"%3\" is used instead."},
        {"sSkinDefaultDamaged",
         "The skin file \"%1\" cannot be used: %2. The skins that come with the program change only the "
         "theme until it is repaired."},
    };
    return table;
}
}  // namespace

namespace {
// The texts shown now: the English defaults above until a language file replaces them.
QHash<QString, QString>& current()
{
    static QHash<QString, QString> table = texts();
    return table;
}
}  // namespace

QString MessageText(const char* key)
{
    return current().value(QString::fromLatin1(key));
}

void SetMessageText(const QString& key, const QString& text)
{
    current().insert(key, text);
}

QStringList MessageKeys()
{
    QStringList keys = texts().keys();
    keys.sort(Qt::CaseInsensitive);
    return keys;
}

QString DefaultMessageText(const QString& key)
{
    return texts().value(key);
}

void RestoreDefaultMessageTexts()
{
    current() = texts();
}
