#include "mainwindow/HandOver.h"

#include "app/AppContext.h"
#include "mainwindow/WindowTray.h"
#include "pages/PageManager.h"

#include <QWidget>

HandOver::HandOver(Services services) : m_s(std::move(services)) {}

void HandOver::BringForward()
{
    if (m_s.shuttingDown() || m_s.tray->inTray())
        return;
    QWidget* window = m_s.window;
    if (window->windowState() & Qt::WindowMinimized)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    if (window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
}

void HandOver::WMCopyData(const QString& text)
{
    if (m_s.shuttingDown())
        return;
    if (m_s.tray->inTray())
        m_s.tray->RestoreFromTray();
    if (text.isEmpty())
        return;
    AppContext& ctx = *m_s.context;
    if (ctx.startupInProgress) {
        try {
            if (!ctx.pendingUrls)
                ctx.pendingUrls.emplace();
            ctx.pendingUrls->append(text);
        } catch (...) {
        }
        return;
    }
    m_s.pages->OpenText(text, PageManager::TextSource::HandOver);
}

void HandOver::openHandedOverTexts()
{
    AppContext& ctx = *m_s.context;
    if (ctx.commandLine.hasParameters())
        m_s.pages->OpenText(ctx.commandLine.text(), PageManager::TextSource::CommandLine);
    ctx.startupInProgress = false;
    if (ctx.pendingUrls) {
        const QStringList pending = *ctx.pendingUrls;
        ctx.pendingUrls.reset();
        for (const QString& text : pending)
            m_s.pages->OpenText(text, PageManager::TextSource::HandOver);
    }
}
