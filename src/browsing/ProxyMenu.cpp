#include "browsing/ProxyMenu.h"

#include "app/CommandTable.h"
#include "app/MessageTexts.h"
#include "app/SettingsStore.h"
#include "app/TextHelpers.h"
#include "browsing/ProxyList.h"
#include "platform/Prompts.h"
#include "platform/ProxyRouting.h"
#include "platform/SafeFile.h"

#include <QSignalBlocker>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

ProxyMenu::ProxyMenu(CommandTable& commands, QMenu* mProxy, Prompts& prompts, ProxyRouting* routing,
                     QString profileFolder, QWidget* window, QObject* parent)
    : QObject(parent),
      m_commands(commands),
      m_menu(mProxy),
      m_prompts(prompts),
      m_routing(routing),
      m_file(profileFolder + QStringLiteral("proxies.dat")),
      m_settingsFile(profileFolder + QStringLiteral("obrowser.ini")),
      m_window(window),
      m_ie(commands.action(QStringLiteral("actIEConnection"))),
      m_direct(commands.action(QStringLiteral("actCNTDirect")))
{
    // The desktop's setting, a direct connection and the listed proxies are one choice: checking
    // one clears the one checked before (kept here, so that a long list costs nothing to switch).
    for (QAction* fixed : {m_ie, m_direct})
        connect(fixed, &QAction::toggled, this, [this, fixed](bool on) { choiceToggled(fixed, on); });
    m_ie->setChecked(true);
    m_commands.onExecute("actIEConnection", [this] { actIEConnectionExecute(); });
    m_commands.onExecute("actCNTDirect", [this] { actCNTDirectExecute(); });
}

void ProxyMenu::LoadSettings()
{
    m_currentProxy = ReadSetting(QStringLiteral("Proxy"));
}

void ProxyMenu::BuildProxyMenu()
{
    if (m_currentProxy.isEmpty())
        m_ie->setChecked(true);
    else if (m_currentProxy == QLatin1String(kDirectConnection))
        m_direct->setChecked(true);

    const ProxyFileRead read = ReadProxyFile(m_file);
    if (read.status == FileStatus::Missing)
        return;
    if (!read.readable())
        ReportFileProblem(m_file, QStringLiteral("\"%1\" could not be read: %2. The Proxy menu lists no proxies.")
                                      .arg(QDir::toNativeSeparators(m_file), read.error));
    else if (read.refusedCount > 0)
        ReportFileProblem(m_file, RefusedProxyLinesText(m_file, read));

    if (m_items.contains(m_checked))
        m_checked = nullptr;
    // Last first: each goes from the end of the menu's list.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i)
        delete m_items.at(i);
    m_items.clear();

    bool checked = false;
    int number = 0;
    for (const ProxyLine& line : read.proxies) {
        // The caption doubles each "&": the address shows as it is, with no access key.
        auto* item = new QAction(ShortenForMenu(line.text, 0), m_menu);
        item->setObjectName(QStringLiteral("actProxy%1").arg(number++));
        item->setToolTip(line.text);
        item->setStatusTip(line.text);
        item->setCheckable(true);
        connect(item, &QAction::toggled, this, [this, item](bool on) { choiceToggled(item, on); });
        if (!checked && line.text == m_currentProxy) {
            item->setChecked(true);
            checked = true;
        }
        const QString text = line.text;
        connect(item, &QAction::triggered, this, [this, text] { SelectProxy(text); });
        m_items.append(item);
    }
    m_menu->addActions(m_items);
}

void ProxyMenu::choiceToggled(QAction* item, bool on)
{
    if (!on) {
        // A choice is cleared only by checking another one.
        if (item == m_checked) {
            const QSignalBlocker block(item);
            item->setChecked(true);
        }
        return;
    }
    QAction* before = m_checked;
    m_checked = item;
    if (before && before != item) {
        const QSignalBlocker block(before);
        before->setChecked(false);
    }
}

void ProxyMenu::SelectProxy(const QString& line)
{
    const QString before = m_currentProxy;
    m_currentProxy = line;
    if (!ApplyProxy()) {
        m_currentProxy = before;
        BuildProxyMenu();
    }
}

bool ProxyMenu::ApplyProxy()
{
    return apply(true);
}

bool ProxyMenu::ApplyProxyAtStart()
{
    return apply(false);
}

bool ProxyMenu::apply(bool userChose)
{
    const ProxyParse parse = ProxyRouteForSetting(m_currentProxy);
    if (!parse.route) {
        refuse(m_currentProxy, parse.problem, userChose);
        return false;
    }
    WriteSetting(QStringLiteral("Proxy"), m_currentProxy);
    // With the desktop's setting from the start nothing is changed: the process has it already.
    if (parse.route->kind == ProxyRoute::Kind::System && !m_routed)
        return true;
    if (m_routing) {
        m_routing->route(*parse.route);
        m_routed = true;
    }
    return true;
}

void ProxyMenu::refuse(const QString& value, const QString& problem, bool userChose)
{
    const QString text = MessageText("sProxyRefused").arg(value.left(ProxyLimits::kMaxLineLength), problem);
    // The stored setting at start is told as a problem of the settings file, without a box in
    // the way of the start.
    if (userChose)
        m_prompts.inform(m_window, text);
    else
        ReportFileProblem(m_settingsFile, text);
}

void ProxyMenu::actIEConnectionExecute()
{
    m_currentProxy.clear();
    // On this desktop the process can take the desktop's setting at once: no restart is needed.
    WriteSetting(QStringLiteral("Proxy"), QString());
    if (m_routing) {
        m_routing->route(ProxyRoute{ProxyRoute::Kind::System, {}, 0});
        m_routed = true;
    }
}

void ProxyMenu::actCNTDirectExecute()
{
    m_currentProxy = QString::fromLatin1(kDirectConnection);
    ApplyProxy();
}

