// The commands of the menus that belong to no other component: the bar switches, text size,
// encoding, and the Help menu's help file and web commands.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class CommandTable;
class PageManager;
class QToolBar;
class ShellOpener;
class ToolbarDock;

// The product's own addresses, fixed in the program.
namespace ProductSite {
inline constexpr const char* Main = "https://orvex-browser.org/";
inline constexpr const char* Chinese = "https://orvex-browser.org/zh/";
inline constexpr const char* Comments = "mailto:comments@orvex-browser.org?SUBJECT=COMMENTS";
inline constexpr const char* HelpFile = "orvex.html";
}  // namespace ProductSite

class ViewCommands : public QObject {
    Q_OBJECT
public:
    struct Bars {
        ToolbarDock* top = nullptr;
        ToolbarDock* bottom = nullptr;
        QHash<QString, QToolBar*> byName;  // tbtButtons, tbtAddressBar, tbtTabs, tbtStatus, ...
    };

    ViewCommands(CommandTable& commands, PageManager& pages, Bars bars, ShellOpener* shell, QString programFolder,
                 std::function<QString()> languageFile, QObject* parent = nullptr);

    void actZoomExecute(int level);
    void actEncodingExecute(int number);
    void actHelpExecute();
    void actOBrowserHOMEExecute();
    void actCommentsExecute();

private:
    void bindBar(const char* command, const char* bar, const char* key);
    bool activeHasDocument() const;

    CommandTable& m_commands;
    PageManager& m_pages;
    Bars m_bars;
    ShellOpener* m_shell;
    QString m_programFolder;
    std::function<QString()> m_languageFile;
};
