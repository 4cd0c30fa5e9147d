// The table of the main window's commands. Each row becomes a QAction named after the command;
// menus, toolbars and pop-up menus are built from those actions. Update handlers run when the
// event loop goes idle, coalesced, so enabled and checked states are always current.
#pragma once

#include <QAction>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <span>

struct CommandRow {
    const char* name;      // objectName of the action
    const char* caption;
    const char* hint;
    const char* shortcut;  // QKeySequence text, or ""
    const char* image;     // icon name of the desktop theme, or ""
    int tag = 0;
    int group = 0;
    bool autoCheck = false;  // the check mark flips before the handler runs
};

class CommandTable : public QObject {
    Q_OBJECT
public:
    // Actions are owned by and added to the owner, so their shortcuts work in its window.
    explicit CommandTable(QWidget* owner);

    void add(std::span<const CommandRow> rows);
    // The action of a command the tables hold; an unknown name asserts in debug builds.
    QAction* action(const QString& name) const;
    QAction* operator[](const char* name) const { return action(QString::fromLatin1(name)); }
    QList<QAction*> actions() const { return m_ordered; }

    // A command without an execute handler stays disabled: its feature has not arrived.
    void onExecute(const char* name, std::function<void()> handler);
    void onUpdate(const char* name, std::function<void(QAction&)> handler);

    // Runs the update handlers at the next idle moment; many requests make one run.
    void requestUpdate();
    void runUpdates();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_owner;
    QHash<QString, QAction*> m_byName;
    QList<QAction*> m_ordered;
    QHash<QAction*, std::function<void(QAction&)>> m_updates;
    QSet<QAction*> m_executable;
    bool m_updatePending = false;
};
