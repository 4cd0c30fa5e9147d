#include "platform/EngineFullScreen.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
constexpr int kNoticeMs = 3000;
}

EngineFullScreen::EngineFullScreen(QWebEnginePage* page, QWebEngineView* home)
    : QWidget(nullptr), m_page(page), m_home(home), m_view(new QWebEngineView(this)), m_notice(new QLabel(this))
{
    setObjectName("frmPageFullScreen");
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // The page's own keys come first in the view; Esc is not one the engine keeps for itself.
    auto* exit = new QAction(this);
    exit->setShortcut(Qt::Key_Escape);
    connect(exit, &QAction::triggered, this, &EngineFullScreen::leave);
    addAction(exit);

    m_notice->setObjectName("lblFullScreenNotice");
    m_notice->setText(QCoreApplication::translate("EngineFullScreen", "Press Esc to leave full screen"));
    m_notice->setStyleSheet("QLabel { background: rgba(0, 0, 0, 190); color: white; padding: 10px 16px;"
                            " border-radius: 6px; font-size: 15px; }");
    m_notice->adjustSize();
    QTimer::singleShot(kNoticeMs, m_notice, &QWidget::hide);

    m_view->setPage(m_page);
    if (home)
        setGeometry(home->window()->geometry());
    showFullScreen();
    m_notice->raise();
    m_notice->show();
    m_view->setFocus(Qt::OtherFocusReason);
}

EngineFullScreen::~EngineFullScreen()
{
    // Back into its page window before this view goes; a page in no view would be dropped.
    if (m_home)
        m_home->setPage(m_page);
}

void EngineFullScreen::leave()
{
    m_page->triggerAction(QWebEnginePage::ExitFullScreen);
}

void EngineFullScreen::closeEvent(QCloseEvent* event)
{
    // Closed by the desktop: the page leaves full screen and the engine asks for this window to go.
    event->ignore();
    leave();
}

void EngineFullScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_notice->move((width() - m_notice->width()) / 2, 40);
}
