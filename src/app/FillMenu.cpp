#include "app/FillMenu.h"

#include "app/CommandTable.h"

#include <QMenu>

void FillMenu(QMenu& menu, const CommandTable& commands, std::span<const char* const> names)
{
    for (const char* name : names) {
        if (!name)
            menu.addSeparator();
        else if (QAction* a = commands.action(QString::fromLatin1(name)))
            menu.addAction(a);
    }
}

void FillMenu(QMenu& menu, const CommandTable& commands, std::initializer_list<const char*> names)
{
    FillMenu(menu, commands, std::span<const char* const>(names.begin(), names.size()));
}
