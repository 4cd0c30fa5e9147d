// The menu bar tbtMainMenu: the nine menus with every command in its place, and the invisible
// holder of the drop-down menus that toolbar buttons show. Built from the command table.
#pragma once

#include <QHash>
#include <QString>
#include <QToolBar>

class CommandTable;
class QAction;
class QMenu;
class QMenuBar;

class MenuBar : public QToolBar {
    Q_OBJECT
public:
    // Menus made elsewhere (mBack, mForward, mHome, ...) are given by name and placed in mDummies.
    MenuBar(CommandTable& commands, const QHash<QString, QMenu*>& external, QWidget* parent = nullptr);

    QMenuBar* menuBar() const { return m_bar; }
    // A menu of the tree by its objectName ("mFile", "mNew", "mTextSize", "mRecents", ...).
    QMenu* menu(const QString& name) const { return m_menus.value(name); }
    QStringList menuNames() const { return m_menus.keys(); }
    // The Tools menu holds one Mail entry: the Mail submenu while a mail program handles mail,
    // else the Mail item that opens the web-mail site.
    void setMailProgram(bool program);

private:
    QMenu* top(const char* holder, const char* name);
    QMenu* sub(QMenu* parent, const char* holder, const char* name);
    void items(QMenu* menu, std::initializer_list<const char*> names);
    void followCommand(QMenu* menu, QAction* command);

    CommandTable& m_commands;
    QHash<QString, QMenu*> m_external;
    QMenuBar* m_bar;
    QHash<QString, QMenu*> m_menus;
    QAction* m_webmail = nullptr;
};
