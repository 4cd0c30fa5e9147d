// Where the main window stands: the stored bounds and state taken at creation, the state
// changes written to the settings, the normal bounds saved within their limits, and the
// maximised pages fitted to the page area whenever it changes size.
#pragma once

#include <QObject>
#include <QRect>
#include <functional>

class PageManager;
class QMainWindow;

class WindowPlacement : public QObject {
    Q_OBJECT
public:
    // pageArea: the widget the maximised pages fill.
    WindowPlacement(QMainWindow& window, QWidget& pageArea, PageManager& pages,
                    std::function<bool()> shuttingDown);

    // The stored bounds, each within its limits or its default, then the stored maximised state.
    void RestoreStoredBounds();
    // The bounds of a normal window are written; a maximised or minimised one writes none.
    void SaveWindowBounds();
    void FitPagesToClientArea();
    // While full screen or full desktop holds the window, its state and bounds are the mode's,
    // not the user's: nothing is recorded or saved. Holding first saves the bounds of a normal
    // window (the next start restores them); letting go takes the state as it then is.
    void holdForDisplayMode(bool held);

signals:
    // The user minimised the window.
    void minimized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stateChanged(Qt::WindowStates oldState);
    void saveBoundsFrom(const QRect& normalRect);

    QMainWindow& m_window;
    QWidget& m_pageArea;
    PageManager& m_pages;
    std::function<bool()> m_shuttingDown;
    QRect m_normalGeometry;
    Qt::WindowStates m_lastState = Qt::WindowNoState;
    bool m_held = false;
};
