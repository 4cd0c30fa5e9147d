// Full screen and full desktop. Full screen makes the main window cover the whole monitor it is
// on, full desktop the monitor's work area (the taskbar stays), both without caption and frame;
// at most one of the two is on. In either mode the top and the bottom dock may hide themselves
// and come back over the page while the pointer is at the window's edge. Leaving gives the
// window back the state it had before the mode; going straight from one mode to the other and
// out leaves it maximised.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <Qt>
#include <functional>

class CommandTable;
class PageStage;
class QMainWindow;
class QMouseEvent;
class ToolbarDock;
class WindowPlacement;

class FullScreen : public QObject {
    Q_OBJECT
public:
    enum class Mode { Off, Screen, Desktop };

    struct Services {
        QMainWindow* window = nullptr;
        ToolbarDock* top = nullptr;
        ToolbarDock* bottom = nullptr;
        CommandTable* commands = nullptr;
        WindowPlacement* placement = nullptr;  // none records nothing of the window anyway
        PageStage* stage = nullptr;            // without one the bars push the page aside
        std::function<bool()> shuttingDown;
        // AutoHideTop and AutoHideBottom as the last settings load read them.
        std::function<bool()> autoHideTop;
        std::function<bool()> autoHideBottom;
        // The active page's address; empty without a page.
        std::function<QString()> activeAddress;
    };

    FullScreen(Services services, QObject* parent = nullptr);
    ~FullScreen() override;

    // actFullScreen and actFullDesktop: each switches its mode on when it is now checked, else off.
    void registerCommands();
    // At start, before the window is first shown: the mode FullScreen or FullDesktop names is
    // switched on, so that the window appears in it; without one, both docks are shown.
    void RestoreAtStartup();

    Mode mode() const { return m_mode; }
    void actFullScreenExecute();
    void actFullDesktopExecute();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void switchMode(Mode mode, bool on);
    void enter(Mode mode);
    void leave();
    void applyDocks();
    void mouseMoved(QWidget* receiver, const QPoint& globalPos);
    // The dock a widget belongs to: a bar of it, a widget on one, or a list or menu dropped down
    // from one. Qt::NoToolBarArea for any other.
    Qt::ToolBarArea dockOf(const QWidget* w) const;

    Services m_s;
    Mode m_mode = Mode::Off;
    // How the window stood when the mode came on: restored when it goes.
    Qt::WindowStates m_savedState = Qt::WindowNoState;
    bool m_wasFrameless = false;
    // Whether each dock hides itself in the mode on now, taken when it was switched on.
    bool m_topAutoHides = false;
    bool m_bottomAutoHides = false;
};
