// The desktop's lists of programs: desktop entries (".desktop" files) and the associations of
// file types with them (mimeapps.list), as the freedesktop standards lay them out. The
// files are outside data: read bounded, a damaged file or line is passed over.
#pragma once

#include "platform/XdgFolders.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct DesktopEntry {
    QString id;    // the desktop-file id: the path below "applications/" with "/" as "-"
    QString path;  // the file it was read from
    QString type;  // "Application", "Link", ...
    QString name;  // in the first of the locale names that has one, else the plain Name
    QString icon;
    QString exec;     // unescaped, still with its quoting and field codes
    QString tryExec;
    QStringList mimeTypes;
    QStringList categories;
    bool hidden = false;     // the entry counts as deleted
    bool noDisplay = false;  // not shown in menus
};

// Limits of the readers: what a desktop entry or a mimeapps.list can be, and how many entries
// one folder of applications is searched for.
namespace DesktopLimits {
inline constexpr qint64 kMaxFileBytes = 256 * 1024;
inline constexpr int kMaxEntriesPerFolder = 8192;
inline constexpr int kMaxArguments = 256;
}  // namespace DesktopLimits

// The group [Desktop Entry] of a desktop entry's text; nothing when the text has none. The first
// of a repeated key counts. `localeNames` are tried in order for the localised Name ("de_DE", "de").
std::optional<DesktopEntry> ParseDesktopEntry(QByteArrayView text, const QStringList& localeNames = {});

// An Exec value split into the program and its arguments by the desktop entry's quoting rules
// (double quotes, in which \" \` \$ \\ stand for the character); field codes are left in. Nothing
// when the value is empty, a quote is not closed or the line has too many arguments.
std::optional<QStringList> SplitExecLine(const QString& exec);

// The program and arguments that open one local file: %f and %F become the path, %u and %U its
// file: URL, %i the icon option, %c the name, %k the entry's file, %% a percent sign; the
// deprecated codes go. An Exec without a code for files gets the path as its last argument.
QStringList ExecArguments(const QStringList& split, const DesktopEntry& entry, const QString& filePath);

// One mimeapps.list, for one type: its default programs, added and removed associations, each a
// list of desktop-file ids in the file's order.
struct MimeAssociations {
    QStringList defaults;
    QStringList added;
    QStringList removed;
};
MimeAssociations ParseMimeAppsList(QByteArrayView text, const QString& mimeType);

// The desktop entries that open the type: the defaults first, then the added associations, then
// every other entry whose MimeType lists it, with those removed by a mimeapps.list left out.
// Entries that are deleted (Hidden) are left out; the caller judges the rest.
QList<DesktopEntry> ApplicationsForMimeType(const XdgFolders& folders, const QString& mimeType,
                                            const QStringList& localeNames = {});
