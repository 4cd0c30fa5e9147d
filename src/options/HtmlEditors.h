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

class CommandTable;
class Engine;
class PageCopies;
class PageManager;
class Prompts;
class QMenu;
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

class HtmlEditors : public QObject {
    Q_OBJECT
public:
    struct Services {
        CommandTable* commands = nullptr;
        PageManager* pages = nullptr;
        ShellOpener* shell = nullptr;
        Prompts* prompts = nullptr;  // tells a copy that could not be saved
        QMenu* menu = nullptr;       // mEditors
        PageCopies* copies = nullptr;  // saves web pages for the editor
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

    // Opens the active page in the editor: its own file, or a copy saved once it has loaded. A
    // page that does not finish loading in the copies' wait is told; one closed meanwhile is not.
    void EditPage(int editor);
    void actSourceExecute();

signals:
    // An editor was started on the file (tests wait on it).
    void editorStarted(const QString& path);

private:
    bool activeHasDocument() const;
    void saveWhenLoaded(QPointer<Engine> engine, int editor);
    void openInEditor(int editor, const QString& path);
    void tell(const char* key);
    void tell(const QString& text);

    Services m_services;
    QList<HtmlEditor> m_editors;
};
