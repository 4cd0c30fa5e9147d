// Where the page area lies in the main window. The window's central widget is a stand-in that
// takes the room the docks leave; the page area lies on it, or, under a dock that hides itself
// in full screen and full desktop, reaches to the window's edge, so that the bars coming back at
// that edge cover the page instead of pushing it away.
#pragma once

#include <QObject>

class QMainWindow;
class QWidget;

class PageStage : public QObject {
    Q_OBJECT
public:
    // pageArea becomes a child of the window, beneath the docks' bars.
    PageStage(QMainWindow& window, QWidget& pageArea);

    // Whether the page area reaches under the top dock and under the bottom dock.
    void setUnderDocks(bool top, bool bottom);
    bool underTop() const { return m_underTop; }
    bool underBottom() const { return m_underBottom; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QMainWindow& m_window;
    QWidget& m_page;
    QWidget* m_room = nullptr;
    bool m_underTop = false;
    bool m_underBottom = false;
};
