// Which program the freedesktop desktop opens a file type or an address scheme with: the
// desktop entry of this program in the user's applications folder, the default handlers of the
// "mimeapps.list" files (read in the order the XDG rules give them), and the handlers a type had
// before this program took it. Changes are written by the program itself, through the
// atomic-write helper, which writes through a "mimeapps.list" that is a link (into a folder of
// dotfiles) and keeps the link; "xdg-mime" is only asked what a type opens with.
#pragma once

#include "platform/XdgFolders.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

// The program's desktop-entry ID: the name of its ".desktop" file, its icon and its metadata.
inline constexpr const char* kDesktopEntryId = "org.orvex_browser.OrvexBrowser";

// Whether a text is a desktop-entry ID this program hands to the tools or writes into a file:
// letters, digits, '_', '-' and '.', ending in ".desktop", not starting with '-' or '.'.
bool IsDesktopId(const QString& text);
// Whether a text is a MIME type or a scheme-handler type ("text/html", "x-scheme-handler/ftp").
bool IsMimeType(const QString& text);

// The desktop IDs listed for a type under [Default Applications] (the first entry of the type in
// those sections), in their order; entries that are no desktop IDs are left out.
QStringList DefaultApplicationsIn(QByteArrayView mimeApps, const QString& type);
// The file with the type's entry under [Default Applications] set to `desktopIds` (removed when
// the list is empty). Every other line stays as it was; later entries of the same type in those
// sections are dropped so that every reader finds the same one; a missing section is added.
QByteArray WithDefaultApplications(QByteArrayView mimeApps, const QString& type, const QStringList& desktopIds);

// The handlers types had before this program took them: type → desktop ID, empty for "none".
using EarlierHandlers = QMap<QString, QString>;
// The record file: "[Earlier Handlers]" and one "type=desktop ID" a line. Damaged lines are
// skipped and counted in `damaged`.
EarlierHandlers ParseEarlierHandlers(QByteArrayView text, int* damaged = nullptr);
QByteArray FormatEarlierHandlers(const EarlierHandlers& handlers);

class XdgRegistration {
public:
    // `recordFile` keeps the earlier handlers; empty puts it in the config home's program folder.
    explicit XdgRegistration(XdgFolders folders, QString recordFile = QString());

    const XdgFolders& folders() const { return m_folders; }
    // Whether "xdg-mime" is installed on the environment's PATH.
    bool toolsAvailable() const;

    // The desktop ID that opens each type now, by the "mimeapps.list" files (empty: none).
    QMap<QString, QString> defaultsFor(const QStringList& types) const;
    // What "xdg-mime" answers as the type's default, which counts what the files leave open too
    // (the desktop's caches, the only program that lists the type); empty without the tool.
    QString toolDefaultFor(const QString& type) const;
    // Makes `desktopId` the default of the type in the config home's files: the plain
    // "mimeapps.list" and the current desktops' own files that name a program for the type.
    bool setDefault(const QString& type, const QString& desktopId);
    // Puts `earlier` back as the type's default where `desktopId` is it now, or, with `earlier`
    // empty, takes `desktopId` out of the type's entries in the config home's files.
    bool restoreDefault(const QString& type, const QString& desktopId, const QString& earlier);

    // The user's own copy of a desktop entry: written when its text differs.
    QString userEntryPath(const QString& desktopId) const;
    bool installUserEntry(const QString& desktopId, const QByteArray& contents);

    QString recordFile() const { return m_recordFile; }
    // `readable` is false for a record that is there but cannot be read (it must not be written over).
    EarlierHandlers readEarlierHandlers(bool* readable = nullptr) const;
    bool writeEarlierHandlers(const EarlierHandlers& handlers);

private:
    QString tool(const QString& name) const;
    // Writes the type's entry in the config home's plain file and in its desktop-specific files
    // that hold one, as `edit` makes it from the entry there.
    bool editUserEntries(const QString& type, const std::function<QStringList(const QStringList&)>& edit);

    XdgFolders m_folders;
    QString m_recordFile;
};
