#include "mainwindow/HostedBars.h"

#include "app/CommandTable.h"
#include "app/SettingsStore.h"
#include "mainwindow/ToolbarDock.h"
#include "pages/PageManager.h"
#include "pages/TfrmPage.h"

#include <QAction>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

const HostedBars::Host HostedBars::kHosts[4] = {
    {HostedToolbar::RoboForm, "tbtRoboForm", "RoboForm Toolbar", "actRoboFormBar", "RoboFormBar", 260},
    {HostedToolbar::UCmore, "tbtUCmore", "UCMore Toolbar", "actUCmore", "UCmoreToolBar", 0},
    {HostedToolbar::Google, "tbtGoogle", "Google", "actGoogle", "GoogleBar", 60},
    {HostedToolbar::Yahoo, "tbtYahoo", "Yahoo", "actYahoo", "YahooBar", 70},
};

HostedBars::HostedBars(Services services, QWidget* window, QObject* parent)
    : QObject(parent), m_s(std::move(services))
{
    for (const Host& host : kHosts) {
        auto* bar = new QToolBar(tr(host.title), window);
        bar->setObjectName(QString::fromLatin1(host.bar));
        if (host.minimumWidth > 0)
            bar->setMinimumWidth(host.minimumWidth);
        m_bars << bar;
    }
    // The RoboForm bar's host holds the button that offers the download while the form filler
    // is not installed.
    auto* download = new QToolButton(bar(HostedToolbar::RoboForm));
    download->setObjectName("btnDLRoboForm");
    download->setDefaultAction((*m_s.commands)["actDLRoboForm"]);
    download->setToolButtonStyle(Qt::ToolButtonTextOnly);
    download->setFixedHeight(21);
    bar(HostedToolbar::RoboForm)->addWidget(download);
}

void HostedBars::attachPageActiveTimer(QTimer* timer)
{
    m_pageActiveTimer = timer;
    connect(timer, &QTimer::timeout, this, &HostedBars::BindBandsToActivePage);
}

QList<QToolBar*> HostedBars::bars() const
{
    return m_bars;
}

const HostedBars::Host& HostedBars::hostOf(HostedToolbar toolbar) const
{
    for (const Host& host : kHosts)
        if (host.toolbar == toolbar)
            return host;
    return kHosts[0];
}

QToolBar* HostedBars::bar(HostedToolbar toolbar) const
{
    return m_bars.at(int(&hostOf(toolbar) - kHosts));
}

bool HostedBars::available(HostedToolbar toolbar) const
{
    return !m_unavailable[&hostOf(toolbar) - kHosts];
}

void HostedBars::showBar(HostedToolbar toolbar, bool shown)
{
    m_s.top->setBarVisible(bar(toolbar), shown);
}

void HostedBars::registerCommands()
{
    for (const Host& host : kHosts) {
        const HostedToolbar toolbar = host.toolbar;
        const QString key = QString::fromLatin1(host.key);
        const char* command = host.command;
        m_s.commands->onExecute(command, [this, toolbar, key, command] {
            // The check mark has already flipped: it is the bar's new state. A toolbar that is
            // not installed has nothing to bind to the page.
            const bool shown = (*m_s.commands)[command]->isChecked();
            showBar(toolbar, shown);
            WriteSetting(key, YesNo(shown));
        });
        m_s.commands->onUpdate(command, [this, toolbar](QAction& a) {
            a.setChecked(m_s.top->barVisible(bar(toolbar)));
        });
    }
    m_s.commands->onExecute("actDLRoboForm", [this] { actDLRoboFormExecute(); });
}

void HostedBars::StartupCheck()
{
    const auto installed = [this](HostedToolbar toolbar) {
        return m_s.detection && m_s.detection->installed(toolbar);
    };
    for (HostedToolbar toolbar : {HostedToolbar::UCmore, HostedToolbar::RoboForm, HostedToolbar::Google,
                                  HostedToolbar::Yahoo}) {
        const Host& host = hostOf(toolbar);
        // The RoboForm bar follows its key either way: without the form filler it offers the
        // download. The others are shown only when installed.
        const bool there = installed(toolbar);
        if (toolbar == HostedToolbar::RoboForm || there)
            showBar(toolbar, ReadBool(QString::fromLatin1(host.key)));
        else
            showBar(toolbar, false);
        if (!there)
            setUnavailable(toolbar);
    }
}

void HostedBars::setUnavailable(HostedToolbar toolbar)
{
    m_unavailable[&hostOf(toolbar) - kHosts] = true;
    if (toolbar == HostedToolbar::RoboForm) {
        (*m_s.commands)["actDLRoboForm"]->setVisible(true);
        return;
    }
    // The command goes from the View menu and the bars' menu with its bar.
    (*m_s.commands)[hostOf(toolbar).command]->setVisible(false);
    showBar(toolbar, false);
}

void HostedBars::BindBandsToActivePage()
{
    if (m_s.shuttingDown && m_s.shuttingDown())
        return;
    if (m_pageActiveTimer)
        m_pageActiveTimer->stop();
    TfrmPage* page = m_s.pages->activePage();
    if (!page || page == m_bandPage)
        return;
    m_bandPage = page;
    // Each available toolbar whose bar is shown would be bound to the page here. None can be
    // installed on this platform, so the start-up check left every one unavailable.
}

void HostedBars::actDLRoboFormExecute()
{
    m_s.pages->CreatePage(false, true)->NavigatePage(QString::fromLatin1(kRoboFormDownload));
}
