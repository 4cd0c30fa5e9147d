/*
 * Answers where a widget sits by walking up its parents, and runs commands by name. The active
 * page is asked for at each call, so the answers follow a page switch. A null widget is inside
 * nothing.
 */
#include "mainwindow/InputWindow.h"

#include "app/CommandTable.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"
#include "platform/Engine.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>

bool IsInside(const QWidget* w, const QWidget* container)
{
    // isAncestorOf stops at a window's edge, so a dialog owned by the container does not count as
    // inside.
    return w && container && (w == container || container->isAncestorOf(w));
}

TfrmPage* InputWindow::activePage() const
{
    return pages.activePage();
}

bool InputWindow::inActivePage(const QWidget* w) const
{
    TfrmPage* page = activePage();
    return page && IsInside(w, page->WB());
}

bool InputWindow::inMainWindow(const QWidget* w) const
{
    return w && w->window() == &frame;
}

bool InputWindow::inTopDock(const QWidget* w) const
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p == frame.menuWidget())
            return true;
        // The nearest tool bar decides; the parents above it are not asked.
        if (auto* bar = qobject_cast<const QToolBar*>(p))
            return frame.toolBarArea(const_cast<QToolBar*>(bar)) == Qt::TopToolBarArea;
    }
    return false;
}

void InputWindow::run(const char* name) const
{
    QAction* a = commands[name];
    if (!a)
        return;  // its feature has not arrived
    // The enabled states follow the program when it is idle; a key may come before that.
    if (!a->isEnabled())
        commands.runUpdates();
    // Enabled is read again because the updates may have changed it; a command still disabled is
    // dropped silently.
    if (a->isEnabled())
        a->trigger();
}
