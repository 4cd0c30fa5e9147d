// The page's markup for the user: the engine's own source view, and the HTML editors installed
// on the desktop (the programs its MIME database offers for text/html), listed in the editors
// menu, which open a saved copy of the page, or the page's own file when it is one.
#pragma once

#include "platform/DesktopEntries.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class CommandTable;
class Engine;
class PageManager;
class Prompts;
class QMenu;
class QTemporaryDir;
class ShellOpener;

struct HtmlEditor {
    QString caption;
    QString program;     // the executable's full path
    QStringList exec;    // the entry's Exec split, with its field codes
    DesktopEntry entry;
};

// The editors among the programs for text/html: applications that are not web browsers, are
// shown in menus, and whose program (and TryExec, when given) is found by `findProgram`.
QList<HtmlEditor> EditorsFromEntries(const QList<DesktopEntry>& entries,
                                     const std::function<QString(const QString&)>& findProgram);

// Every space, backslash, slash, colon, asterisk, question mark, double quote, less-than,
// greater-than or vertical bar becomes "-".
QString SafeFileName(const QString& text);
// The file a web page is saved to for editing: the first 8 characters of the title made safe,
// with "[1]", "[2]", ... added while a file of that name exists in the folder.
QString EditCopyPath(const QString& folder, const QString& title, const std::function<bool(const QString&)>& exists);
// The local file a page's address names, when it is a file: address of an existing file.
QString LocalPathOfURL(const QString& address);

class HtmlEditors : public QObject {
    Q_OBJECT
public:
    struct Services {
        CommandTable* commands = nullptr;
        PageManager* pages = nullptr;
        ShellOpener* shell = nullptr;
        Prompts* prompts = nullptr;  // tells a copy that could not be saved
        QMenu* menu = nullptr;       // mEditors
        // Where copies of web pages are saved; none: a folder of this run, private to the user.
        QString copyFolder;
    };
    explicit HtmlEditors(Services services, QObject* parent = nullptr);
    ~HtmlEditors() override;

    // Binds actSource and actEditors.
    void registerCommands();
    // Fills mEditors from the desktop's programs for text/html (the XDG folders of the
    // environment under the home folder); built once per start.
    void BuildEditorsMenu();
    void BuildEditorsMenu(const QList<DesktopEntry>& programsForHtml);
    const QList<HtmlEditor>& editors() const { return m_editors; }

    // Opens the active page in the editor: its own file, or a copy saved once it has loaded.
    void EditPage(int editor);
    void actSourceExecute();

signals:
    // An editor was started on the file (tests wait on it).
    void editorStarted(const QString& path);

private:
    bool activeHasDocument() const;
    void saveWhenLoaded(QPointer<Engine> engine, int editor);
    void saveAndOpen(QPointer<Engine> engine, int editor);
    void openInEditor(int editor, const QString& path);
    QString copyFolder();
    void tell(const char* key);

    Services m_services;
    QList<HtmlEditor> m_editors;
    std::unique_ptr<QTemporaryDir> m_ownFolder;
};
