// A dock of the main window: the toolbars of its top or bottom area, shown or hidden as a whole
// while each bar keeps its own visibility. A bar belongs to the dock whose area it stands in at
// the moment, so a bar the user dragged to the other dock goes with that one.
#pragma once

#include <QList>
#include <QString>
#include <Qt>

class QMainWindow;
class QToolBar;

class ToolbarDock {
public:
    ToolbarDock(QMainWindow* window, Qt::ToolBarArea area, QString name);
    // The other dock of the window, which takes the bars dragged into its area.
    void setPartner(ToolbarDock* other) { m_partner = other; }

    // Adds the bar on a new row when newRow is set.
    void addBar(QToolBar* bar, bool newRow);
    void setBarVisible(QToolBar* bar, bool visible);
    // Whether the user wants the bar, whatever the dock's own state.
    bool barVisible(const QToolBar* bar) const;
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    const QString& name() const { return m_name; }
    Qt::ToolBarArea area() const { return m_area; }
    // The bars standing in the dock's area now.
    QList<QToolBar*> bars() const;
    // Gives the bar the visibility of the dock it stands in now.
    void refresh(QToolBar* bar);

private:
    void apply(QToolBar* bar);
    bool holds(const QToolBar* bar) const;

    QMainWindow* m_window;
    Qt::ToolBarArea m_area;
    QString m_name;
    QList<QToolBar*> m_rowStarts;  // the first bar of each row added, top row first
    ToolbarDock* m_partner = nullptr;
    bool m_shown = false;
};
