/*
 * Shows or hides each toolbar from two facts: the wish stored on the bar itself as a dynamic
 * property, and the shown state of the dock whose area it stands in. The window is asked for that
 * area every time, so a dragged bar needs no bookkeeping here. A change of either fact ends in
 * apply, which sets the visibility.
 */
#include "mainwindow/ToolbarDock.h"

#include <QMainWindow>
#include <QToolBar>

namespace {
constexpr const char* kWanted = "orvexBarWanted";
}

ToolbarDock::ToolbarDock(QMainWindow* window, Qt::ToolBarArea area, QString name)
    : m_window(window), m_area(area), m_name(std::move(name))
{
}

void ToolbarDock::addBar(QToolBar* bar, bool newRow)
{
    // The bars live in the two docks only.
    bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    if (m_rowStarts.isEmpty()) {
        m_window->addToolBar(m_area, bar);
        m_rowStarts << bar;
    } else if (m_area == Qt::BottomToolBarArea && newRow) {
        // The bottom area counts its lines from the window's edge, while the dock's rows go
        // from top to bottom: a new last row becomes the line at the edge.
        QToolBar* edgeRow = m_rowStarts.last();
        m_window->insertToolBar(edgeRow, bar);
        m_window->insertToolBarBreak(edgeRow);
        m_rowStarts << bar;
    } else if (m_area == Qt::BottomToolBarArea) {
        m_window->insertToolBar(m_rowStarts.last(), bar);
    } else {
        if (newRow) {
            m_window->addToolBarBreak(m_area);
            m_rowStarts << bar;
        }
        m_window->addToolBar(m_area, bar);
    }
    // The property must be set before apply reads it; it also marks the bar as one that bars()
    // lists. A bar added while the dock is not shown stays hidden.
    bar->setProperty(kWanted, true);
    apply(bar);
}

bool ToolbarDock::holds(const QToolBar* bar) const
{
    return m_window->toolBarArea(const_cast<QToolBar*>(bar)) == m_area;
}

QList<QToolBar*> ToolbarDock::bars() const
{
    QList<QToolBar*> bars;
    for (QToolBar* bar : m_window->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (bar->property(kWanted).isValid() && holds(bar))
            bars << bar;
    return bars;
}

void ToolbarDock::setBarVisible(QToolBar* bar, bool visible)
{
    bar->setProperty(kWanted, visible);
    refresh(bar);
}

bool ToolbarDock::barVisible(const QToolBar* bar) const
{
    return bar->property(kWanted).toBool();
}

void ToolbarDock::setShown(bool shown)
{
    m_shown = shown;
    for (QToolBar* bar : bars())
        apply(bar);
}

void ToolbarDock::refresh(QToolBar* bar)
{
    // If the bottom dock is hidden, a wanted bar dragged there stays hidden even when the top dock
    // gets the call.
    if (m_partner && !holds(bar) && m_partner->holds(bar))
        m_partner->apply(bar);
    else
        apply(bar);
}

void ToolbarDock::apply(QToolBar* bar)
{
    bar->setVisible(m_shown && barVisible(bar));
}
