// The command tables and what is built from them: one row a command, menus filled from names,
// and the hint font the windows take.
#include "app/CommandTable.h"
#include "app/FillMenu.h"
#include "app/HintFont.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/MenuCommands.h"
#include "pages/AutoRefresh.h"
#include "pages/PageCommands.h"

#include <QMenu>
#include <QSet>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

TEST(CommandTables, EveryCommandHasOneRow)
{
    // The table keeps the first row of a name, so a second row's caption and hint would be lost.
    QSet<QString> seen;
    // The set of seen names spans all four tables, so a name used in two different tables counts
    // as well. Names are collected instead of failing at the first, so one run reports them all.
    QStringList twice;
    for (std::span<const CommandRow> table :
         {MainWindowCommands(), MenuCommands(), PageCommands(), AutoRefresh::Commands()}) {
        for (const CommandRow& row : table) {
            const QString name = QString::fromLatin1(row.name);
            if (seen.contains(name))
                twice << name;
            seen.insert(name);
        }
    }
    EXPECT_TRUE(twice.isEmpty()) << twice.join(' ').toStdString();
}

TEST(CommandTables, FillMenuKeepsTheOrderAndTheSeparators)
{
    QWidget owner;
    CommandTable commands(&owner);
    // The rows stand in another order than the names given to FillMenu, which shows that the menu
    // follows the names and not the table.
    const CommandRow rows[] = {{"actOne", "One", "", "", ""}, {"actTwo", "Two", "", "", ""},
                               {"actThree", "Three", "", "", ""}};
    commands.add(rows);
    QMenu menu;
    // A null name stands for a separator, and one at the end is kept too.
    FillMenu(menu, commands, {"actTwo", nullptr, "actOne", "actThree", nullptr});
    QStringList entries;
    for (QAction* a : menu.actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(entries, QStringList({"actTwo", "-", "actOne", "actThree", "-"}));
    // The menu holds the table's own action, not a copy.
    EXPECT_EQ(menu.actions().at(0), commands["actTwo"]);
}

TEST(CommandTables, HintFontSizesAndStyles)
{
    // The tooltip font belongs to the whole application, so it is put back at the end. The checks
    // in the loop are EXPECT, which do not leave the test early and skip that.
    const QFont system = QToolTip::font();
    struct Case {
        int systemSize;
        SmallHintSize small;
        int expected;
    };
    // The two modes part only at small sizes: 6 stays 6 with Keep and becomes 8 with RaiseTo8,
    // while 14 comes down to 8 and 11 stays in both.
    const Case cases[] = {
        {14, SmallHintSize::Keep, 8},     {14, SmallHintSize::RaiseTo8, 8}, {11, SmallHintSize::Keep, 11},
        {11, SmallHintSize::RaiseTo8, 11}, {6, SmallHintSize::Keep, 6},      {6, SmallHintSize::RaiseTo8, 8},
    };
    for (const Case& c : cases) {
        QFont styled = system;
        styled.setPointSize(c.systemSize);
        styled.setBold(true);
        styled.setItalic(true);
        styled.setUnderline(true);
        styled.setStrikeOut(true);
        // HintFont is given no font and starts from the tooltip font, so this has to come before
        // the call.
        QToolTip::setFont(styled);
        const QFont f = HintFont(c.small);
        EXPECT_EQ(f.pointSize(), c.expected) << c.systemSize;
        EXPECT_FALSE(f.bold() || f.italic() || f.underline() || f.strikeOut()) << c.systemSize;
    }
    QToolTip::setFont(system);
}
