// The window a page fills when it asks for full screen (a video's full-screen button): the page
// moves into a view of its own on the whole screen and back to its page window when it leaves.
// Esc leaves; a short notice says so, so that a page cannot pass itself off as the desktop.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QWebEnginePage;
class QWebEngineView;

class EngineFullScreen : public QWidget {
    Q_OBJECT
public:
    // The page leaves `home` for this window until the window goes.
    EngineFullScreen(QWebEnginePage* page, QWebEngineView* home);
    ~EngineFullScreen() override;

    QWebEngineView* view() const { return m_view; }
    QLabel* notice() const { return m_notice; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void leave();

    QWebEnginePage* m_page;
    QPointer<QWebEngineView> m_home;
    QWebEngineView* m_view;
    QLabel* m_notice;
};
