// A dock of the main window: the toolbars of its top or bottom area, shown or hidden as a whole
// while each bar keeps its own visibility.
#pragma once

#include <QList>
#include <QString>
#include <Qt>

class QMainWindow;
class QToolBar;

class ToolbarDock {
public:
    ToolbarDock(QMainWindow* window, Qt::ToolBarArea area, QString name);

    // Adds the bar on a new row when newRow is set.
    void addBar(QToolBar* bar, bool newRow);
    void setBarVisible(QToolBar* bar, bool visible);
    bool barVisible(const QToolBar* bar) const;
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    const QString& name() const { return m_name; }
    QList<QToolBar*> bars() const { return m_bars; }

private:
    void apply(QToolBar* bar);

    QMainWindow* m_window;
    Qt::ToolBarArea m_area;
    QString m_name;
    QList<QToolBar*> m_bars;
    QList<QToolBar*> m_rowStarts;  // the first bar of each row, top row first
    bool m_shown = false;
};
