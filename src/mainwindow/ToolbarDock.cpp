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
    if (newRow && !m_bars.isEmpty())
        m_window->addToolBarBreak(m_area);
    m_window->addToolBar(m_area, bar);
    bar->setProperty(kWanted, true);
    m_bars << bar;
    apply(bar);
}

void ToolbarDock::setBarVisible(QToolBar* bar, bool visible)
{
    bar->setProperty(kWanted, visible);
    apply(bar);
}

bool ToolbarDock::barVisible(const QToolBar* bar) const
{
    return bar->property(kWanted).toBool();
}

void ToolbarDock::setShown(bool shown)
{
    m_shown = shown;
    for (QToolBar* bar : std::as_const(m_bars))
        apply(bar);
}

void ToolbarDock::apply(QToolBar* bar)
{
    bar->setVisible(m_shown && barVisible(bar));
}
