#include "pages/TabMenu.h"

#include "app/CommandTable.h"
#include "app/FillMenu.h"
#include "pages/PageCloser.h"
#include "pages/PageManager.h"
#include "pages/TabButton.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"
#include "app/MessageTexts.h"

#include <QAction>
#include <QMenu>

TabMenu::TabMenu(PageManager& pages, QObject* parent) : QObject(parent), m_pages(pages), m_menu(new QMenu)
{
    m_menu->setObjectName("tbxTabMenu");
    // The menu never acts on a page that has gone.
    connect(&m_pages, &PageManager::pageCreated, this, [this](TfrmPage* page) {
        connect(page, &TfrmPage::pageClosed, this, [this](TfrmPage* closed) {
            if (m_target == closed)
                m_target = nullptr;
        });
    });
}

TabMenu::~TabMenu()
{
    delete m_menu;
}

void TabMenu::build(CommandTable& commands, QMenu* autoRefresh)
{
    m_commands = &commands;
    m_menu->clear();
    const char* const items[] = {"actCloseAll", "actCCloseExcept", "actCloseChecked", nullptr, "actCDuplicate",
                                 "actCRefresh", nullptr, "actCRestore", "actCMinimize", "actCMaximize", nullptr,
                                 "actCClose"};
    FillMenu(*m_menu, commands, items);
    if (autoRefresh)
        m_menu->insertMenu(commands.action("actCRefresh"), autoRefresh);
    placeAddToGroup();
}

void TabMenu::setAddToGroupMenu(QMenu* menu)
{
    m_addToGroup = menu;
    placeAddToGroup();
}

void TabMenu::placeAddToGroup()
{
    if (!m_addToGroup || m_menu->actions().contains(m_addToGroup->menuAction()))
        return;
    // Behind the items that add the page to the favorites, before the separator above Close All.
    const QList<QAction*> items = m_menu->actions();
    qsizetype closeAll = 0;
    while (closeAll < items.size() && items.at(closeAll)->objectName() != QLatin1String("actCloseAll"))
        ++closeAll;
    if (closeAll == items.size())
        closeAll = 0;
    if (closeAll > 0 && items.at(closeAll - 1)->isSeparator()) {
        m_menu->insertMenu(items.at(closeAll - 1), m_addToGroup);
        return;
    }
    QAction* before = items.value(closeAll, nullptr);
    m_menu->insertMenu(before, m_addToGroup);
    m_menu->insertSeparator(before);
}

void TabMenu::showFor(TTabButton* tab, const QPoint& at)
{
    TfrmPage* page = m_pages.pageOfTab(tab);
    if (!page)
        return;
    m_target = page;
    const bool wasDown = tab->isChecked();
    if (m_commands)
        m_commands->runUpdates();
    m_menu->exec(at);
    if (!m_target)
        return;
    if (wasDown) {
        tab->setChecked(true);
        m_target->bringToFront();
    }
    tab->update();
}

void TabMenu::registerCommands(CommandTable& commands, PageCloser& closer)
{
    auto onTarget = [this](auto action) {
        return [this, action] {
            if (TfrmPage* t = m_target)
                action(t);
        };
    };
    commands.onExecute("actCMaximize", onTarget([](TfrmPage* t) { t->WMSysCommand(TfrmPage::SysCommand::Maximize); }));
    commands.onUpdate("actCMaximize", [this](QAction& a) {
        TfrmPage* t = m_target;
        a.setEnabled(t && (t->isMinimized() || !t->maximised()));
    });
    commands.onExecute("actCMinimize", onTarget([](TfrmPage* t) { t->WMSysCommand(TfrmPage::SysCommand::Minimize); }));
    commands.onUpdate("actCMinimize", [this](QAction& a) {
        TfrmPage* t = m_target;
        a.setEnabled(t && !t->isMinimized());
    });
    commands.onExecute("actCRestore", onTarget([](TfrmPage* t) { t->WMSysCommand(TfrmPage::SysCommand::Restore); }));
    commands.onUpdate("actCRestore", [this](QAction& a) {
        TfrmPage* t = m_target;
        a.setEnabled(t && (t->isMinimized() || t->maximised()));
    });
    commands.onExecute("actCClose", onTarget([this](TfrmPage* t) { m_pages.postClose(t); }));
    commands.onExecute("actCRefresh", onTarget([](TfrmPage* t) {
        if (!t->WB()->locationUrl().isEmpty())
            t->WB()->refresh();
    }));
    commands.onExecute("actCDuplicate", onTarget([this](TfrmPage* t) {
        const QString address = t->address();
        m_pages.CreatePage(false, true)->NavigatePage(address);
    }));
    commands.onExecute("actCCloseExcept", onTarget([this, &closer](TfrmPage* t) {
        if (m_pages.pageCount() >= 2)
            closer.closeAllExcept(
                t, MessageText("scfmCloseAllExceptS"));
    }));
    for (const char* name : {"actCClose", "actCRefresh", "actCDuplicate"})
        commands.onUpdate(name, [this](QAction& a) { a.setEnabled(m_target != nullptr); });
    commands.onUpdate("actCCloseExcept", [this](QAction& a) { a.setEnabled(m_target && m_pages.pageCount() >= 2); });
}
