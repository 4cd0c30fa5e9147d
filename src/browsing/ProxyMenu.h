// The Proxy menu mProxy and its choice for the whole process: the desktop's setting ("Internet
// Explorer Setting"), a direct connection, or one of the proxies listed in "proxies.dat". The
// choice is the Proxy setting, held here as CurrentProxy, and takes effect for the next page load.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class CommandTable;
class Prompts;
class ProxyRouting;
class QAction;
class QMenu;
class QWidget;

class ProxyMenu : public QObject {
    Q_OBJECT
public:
    // The menu holds the fixed items already; the listed proxies are added after them. Without a
    // routing the choice is only stored.
    ProxyMenu(CommandTable& commands, QMenu* mProxy, Prompts& prompts, ProxyRouting* routing, QString profileFolder,
              QWidget* window, QObject* parent = nullptr);

    QString file() const { return m_file; }
    // CurrentProxy from the Proxy setting.
    void LoadSettings();
    QString currentProxy() const { return m_currentProxy; }

    // Fills the proxy part of the menu from the file and sets the check marks.
    void BuildProxyMenu();
    // Stores CurrentProxy and applies it to the process. A value that names no proxy is refused
    // with a message and leaves the route as it was; false then.
    bool ApplyProxy();
    // The same once at start-up: a stored value that names no proxy is told without a box.
    bool ApplyProxyAtStart();
    // A listed proxy's item: that line becomes the choice.
    void SelectProxy(const QString& line);
    void actIEConnectionExecute();
    void actCNTDirectExecute();

    // The listed proxies' items, in menu order.
    QList<QAction*> proxyItems() const { return m_items; }

private:
    bool apply(bool userChose);
    void choiceToggled(QAction* item, bool on);
    void refuse(const QString& value, const QString& problem, bool userChose);

    CommandTable& m_commands;
    QMenu* m_menu;
    Prompts& m_prompts;
    ProxyRouting* m_routing;
    QString m_file;
    QString m_settingsFile;
    QWidget* m_window;
    QAction* m_ie;
    QAction* m_direct;
    QAction* m_checked = nullptr;
    QList<QAction*> m_items;
    QString m_currentProxy;
    // The route was set in this run: going back to the desktop's setting must be applied too.
    bool m_routed = false;
};
