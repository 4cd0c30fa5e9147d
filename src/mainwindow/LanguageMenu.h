// The Tools menu's Interface Language submenu: one command per language, listed while its file
// is in the program's language folder (English always), and the switch of the main window's
// language when one is picked.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class CommandTable;
class QAction;
class QMenu;
class QWidget;

class LanguageMenu : public QObject {
    Q_OBJECT
public:
    // window: translated again when the language changes. changed: told the new file name.
    LanguageMenu(CommandTable& commands, QMenu* menu, QWidget* window, std::function<void(const QString&)> changed,
                 QObject* parent = nullptr);

    // Adds the language commands with their handlers.
    void registerCommands();
    // Lists the languages whose files are in the folder, and the files no command names.
    void RebuildLanguageMenu();

    // The current language becomes the command's (its hint is the file name): stored as
    // LangFile, and the main window translated from that file at once.
    void actInterfaceLanguageExecute(QAction* sender);
    // Checked exactly while its file is the current one.
    void actInterfaceLanguageUpdate(QAction& command);

private:
    CommandTable& m_commands;
    QMenu* m_menu;
    QWidget* m_window;
    std::function<void(const QString&)> m_changed;
    // The items of files without a command, made by the last rebuild.
    QList<QAction*> m_fileItems;
    QAction* m_croatianItem = nullptr;
};
