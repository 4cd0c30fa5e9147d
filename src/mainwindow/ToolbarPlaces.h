// The places of the bars in the two docks across starts: saved to the layout keys when the
// window hides to the tray and when it closes, restored at creation; and the lock that keeps
// the bars where they are.
#pragma once

#include "mainwindow/ToolbarLayoutRules.h"

#include <QObject>
#include <functional>
#include <optional>
#include <vector>

class CommandTable;
class QMainWindow;
class QToolBar;
class ToolbarDock;

class ToolbarPlaces : public QObject {
    Q_OBJECT
public:
    // screenWidth: the width of the screen the window is on, for the places of a first start.
    ToolbarPlaces(QMainWindow& window, ToolbarDock& top, ToolbarDock& bottom, std::function<int()> screenWidth,
                  QObject* parent = nullptr);

    void SaveToolbarLayout();
    void RestoreToolbarLayout();
    // Puts the restored places into effect again at the window's present width: at creation the
    // window does not have the width it is shown with yet.
    void applyRestoredPlaces();

    // Where every bar of the docks stands now, top row first, or nothing when the window's
    // layout could not be read.
    std::optional<std::vector<BarPlace>> currentPlaces() const;
    // Moves the bars to the places given; the bars not named keep theirs.
    void applyPlaces(const std::vector<BarPlace>& places);

    // actLockToolbars: flips the lock and writes LockToolbars; checked while it reads "yes".
    void registerCommands(CommandTable& commands);
    void actLockToolbarsExecute();

    // Locked bars cannot be dragged.
    void setLocked(bool locked);
    bool locked() const { return m_locked; }

private:
    QList<QToolBar*> bars() const;
    QToolBar* barByNumber(int number) const;
    QSet<int> visibleNumbers() const;
    ToolbarDock& dockOf(QToolBar* bar) const;

    QMainWindow& m_window;
    ToolbarDock& m_top;
    ToolbarDock& m_bottom;
    std::function<int()> m_screenWidth;
    std::vector<BarPlace> m_restored;
    CommandTable* m_commands = nullptr;
    bool m_locked = false;
};
